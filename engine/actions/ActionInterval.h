#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that changes its target gradually over its duration: every step hands update() the
// progress, from 0 at the start to exactly 1 at the end. With a duration of 0 the first step
// applies the end at once.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  // Seconds run so far.
  double getElapsed() const { return m_elapsed; }

  // The state at a progress from 0 to 1, for wrappers that reshape time (eases).
  void applyProgress(float progress) { update(progress); }

 protected:
  explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
  // progress in [0, 1].
  virtual void update(float progress) = 0;

  double m_elapsed = 0;
};

}  // namespace engine
