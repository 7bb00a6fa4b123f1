/*
 * Provides an interval action that takes up its duration and leaves the target unchanged, because
 * update does nothing.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;

 protected:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
  void update(float) override {}
};

}  // namespace engine
