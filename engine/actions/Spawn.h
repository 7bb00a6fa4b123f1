#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class Array;

// Runs its actions together: all start at once, and the group lasts as long as its longest
// member.
class Spawn : public FiniteTimeAction {
 public:
  // Null members are left out (with a log line).
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  // An array of actions; anything else in it is left out (with a log line).
  static Spawn* create(Array* actions);
  ~Spawn() override;

  Spawn* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) override;

 protected:
  explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

  std::vector<FiniteTimeAction*> m_actions;  // retained
  std::vector<bool> m_running;
};

}  // namespace engine
