/*
 * Makes autoreleased waits; a clone needs only the duration, as there is no other state.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime(duration);
  action->autorelease();
  return action;
}

DelayTime* DelayTime::clone() const { return create(m_duration); }

}  // namespace engine
