#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an interval action with its progress bent: progress p becomes p^(1 / rate), so that with
// a rate below 1 the action starts slowly and ends fast, and with a rate above 1 the reverse.
class EaseOut : public ActionInterval {
 public:
  // Null for a null action or a rate that is not above 0.
  static EaseOut* create(ActionInterval* action, float rate);
  ~EaseOut() override;
  EaseOut* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  float getRate() const { return m_rate; }

 protected:
  EaseOut(ActionInterval* action, float rate);
  void update(float progress) override;

  ActionInterval* m_inner;  // retained
  float m_rate;
};

}  // namespace engine
