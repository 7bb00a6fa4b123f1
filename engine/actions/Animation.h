#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Array;
class SpriteFrame;

// The frames of a frame animation, in the order they show, and the time each shows (seconds).
// The frames are retained.
class Animation : public Ref {
 public:
  static Animation* create();
  // The sprite frames of the array; other objects are left out with a log line.
  static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit);
  ~Animation() override;

  void addSpriteFrame(SpriteFrame* frame);
  const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
  float getDelayPerUnit() const { return m_delayPerUnit; }
  void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds > 0 ? seconds : 0.0f; }
  // Frames times the delay: 0 without frames.
  float getDuration() const;

 private:
  Animation() = default;

  std::vector<SpriteFrame*> m_frames;
  float m_delayPerUnit = 0;
};

}  // namespace engine
