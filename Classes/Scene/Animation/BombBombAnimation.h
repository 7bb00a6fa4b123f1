#pragma once

#include <string>

#include "Classes/Scene/Animation/BaseAnimation.h"

namespace engine {
class Animate;
class Sprite;
}  // namespace engine

// One explosion: the frames "bomb<id>NNNN.png" of "bomb/bomb/<id>.plist" at 0.04 s each, with
// the sound "bgm/bomb/<voice>.mp3". When the frames have run it tells its listener (0, true)
// and removes itself; an explosion without frames does so at once.
class BombBombAnimation : public BaseAnimation {
 public:
  BombBombAnimation(int explodeId, const std::string& voice);
  ~BombBombAnimation() override;

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  void Remove() override;

  virtual engine::Sprite* getBombSprite() { return m_bombSprite; }
  virtual void setBombSprite(engine::Sprite* sprite) { m_bombSprite = sprite; }

  const std::string& getVoicePath() const { return m_voicePath; }
  engine::Animate* getAnimate() const { return m_animate; }

 private:
  void OnBombBombed();

  engine::Sprite* m_bombSprite = nullptr;  // a child
  engine::Animate* m_animate = nullptr;    // retained
  std::string m_voicePath;
};
