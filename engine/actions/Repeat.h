#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Runs an action a number of times, one run after the other (0 times: finishes at once). The
// time left over at the end of a run goes to the next run.
class Repeat : public FiniteTimeAction {
 public:
  // Null for a null action.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  ~Repeat() override;

  Repeat* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;

 protected:
  Repeat(FiniteTimeAction* action, unsigned int times);

  FiniteTimeAction* m_inner;  // retained
  unsigned int m_times;
  unsigned int m_count = 0;
  bool m_innerStarted = false;
};

}  // namespace engine
