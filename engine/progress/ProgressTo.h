#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves a progress timer's percentage from where it is at the start to a value. On a target
// that is not a progress timer it does nothing.
class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percentage);
  ProgressTo* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  ProgressTo(float duration, float percentage) : ActionInterval(duration), m_to(percentage) {}
  void update(float progress) override;

  float m_to;
  float m_from = 0;
};

}  // namespace engine
