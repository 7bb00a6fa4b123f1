#pragma once

#include <string>
#include <vector>

#include "Classes/Scene/Animation/BaseAnimation.h"

class Avatar;
namespace engine {
class FiniteTimeAction;
}

// One timed step of an actor of the special-skill interlude.
struct AnimAction {
  int m_tag;         // the actor's child tag (99 to 102)
  float m_duration;  // seconds
  int m_kind;        // 0 rotate to m_value1, 1 scale to (m_value1, m_value2), 2 move to the point,
                     // 3 fade to opacity m_value1
  float m_value1;
  float m_value2;
  float m_endFlag;  // non-zero: the closing step
};

// The full-screen interlude of a special skill: the skill's pictures sweep, stretch and fade, the
// fighter's avatar flies in enlarged and, in layout 1, a coloured magic circle spins behind them.
// At the end the listener and the script function are told once and the interlude removes
// itself. Its sprite frames and pictures leave the caches when it is destroyed.
class NirvanaAnimation : public BaseAnimation {
 public:
  enum Tag {
    kColourTag = 99,
    kFirstPictureTag = 100,
    kSecondPictureTag = 101,
    kAvatarTag = 102,
    kCircleTag = 104,
    kSecondAvatarTag = 98765,
  };

  static NirvanaAnimation* create(int picture, int layout, bool isLeft);
  NirvanaAnimation();
  ~NirvanaAnimation() override;
  virtual bool init(int picture, int layout, bool isLeft);
  using engine::Node::init;

  // Shows the avatar (moved here when it has a parent already); a second one gets tag 98765.
  // Null is logged and changes nothing.
  void setAvatar(Avatar* avatar);

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  void Remove() override;

  virtual int getScriptHandle() const { return m_scriptHandle; }
  // The script function to call at the end (a Lua engine handler id, 0: none); a replaced one is
  // removed from the Lua engine.
  virtual void setScriptHandle(int handle);

  // "nirvana<layout>_<picture>_<part>.png".
  static std::string getPath(int picture, int layout, int part);
  std::vector<AnimAction> getActionListOne() const;
  std::vector<AnimAction> getActionListTwo() const;
  // The steps of one actor as one sequence (null when the actor has none).
  engine::FiniteTimeAction* getActions(const std::vector<AnimAction>& list, int tag);
  engine::FiniteTimeAction* getActionByTimePoint(const AnimAction& step);

  void playBombAnimation();
  void layer3Callback();
  void playBombAnimationOver(engine::Node* node);
  void onActionOver(engine::Node* node);

  bool getIsLeft() const { return m_isLeft; }
  int getLayout() const { return m_layout; }
  int getPictureId() const { return m_pictureId; }
  Avatar* getAvatar() const { return m_avatar; }

 private:
  int m_scriptHandle = 0;
  bool m_isLeft = true;
  Avatar* m_avatar = nullptr;
  int m_layout = 0;
  int m_pictureId = 0;
};
