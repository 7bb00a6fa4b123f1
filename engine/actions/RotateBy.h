#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise) from its rotation at the start.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  RotateBy* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  RotateBy(float duration, float degrees) : ActionInterval(duration), m_angle(degrees) {}
  void update(float progress) override;

  float m_angle;
  float m_start = 0.0f;
};

}  // namespace engine
