#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action of no duration: its first step runs execute() and finishes, using no time.
class ActionInstant : public FiniteTimeAction {
 public:
  double step(double dt) override;

 protected:
  ActionInstant() : FiniteTimeAction(0.0f) {}
  // May remove the target or stop this action (see Action).
  virtual void execute() = 0;
};

}  // namespace engine
