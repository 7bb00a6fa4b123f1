#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction;

// Runs an action again and again; it never finishes by itself. The time left over at the end of
// a run goes to the next run. An action of (almost) no duration runs once per step.
class RepeatForever : public Action {
 public:
  // Null for a null action.
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;

  RepeatForever* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;

 protected:
  explicit RepeatForever(FiniteTimeAction* action);

  FiniteTimeAction* m_inner;  // retained
  bool m_innerStarted = false;
};

}  // namespace engine
