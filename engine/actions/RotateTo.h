#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target from its rotation at the start to an angle (degrees, clockwise), through
// every degree between them: from 0 to 720 it turns twice.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {}
  void update(float progress) override;

  float m_end;
  float m_start = 0.0f;
};

}  // namespace engine
