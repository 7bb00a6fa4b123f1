#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class Array;

// Runs its actions one after the other. When one finishes inside a step, the time it did not
// need goes to the next one in the same step, and actions of zero duration run at once; the
// sequence lasts the sum of its members.
class Sequence : public FiniteTimeAction {
 public:
  // Null members are left out (with a log line).
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  // An array of actions; anything else in it is left out (with a log line).
  static Sequence* create(Array* actions);
  ~Sequence() override;

  Sequence* clone() const override;
  // The steps in order.
  const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;

 protected:
  explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

  std::vector<FiniteTimeAction*> m_actions;  // retained
  size_t m_index = 0;
  bool m_currentStarted = false;
};

}  // namespace engine
