#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class Sprite;

// Shows the frames of an animation on a sprite, each for the animation's delay; the sprite keeps
// the last frame. Its duration is the animation's at the time it was made: an animation without
// frames takes no time and shows nothing. On a node that is not a sprite it only takes its time
// (logged at the start).
class Animate : public ActionInterval {
 public:
  // Null (logged) for a null animation.
  static Animate* create(Animation* animation);
  ~Animate() override;
  Animate* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;

  Animation* getAnimation() const { return m_animation; }

 protected:
  explicit Animate(Animation* animation);
  void update(float progress) override;

  Animation* m_animation;
  Sprite* m_sprite = nullptr;  // the target, when it is a sprite
  int m_shown = -1;            // index of the frame shown last
};

}  // namespace engine
