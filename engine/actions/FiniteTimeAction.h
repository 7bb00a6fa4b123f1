#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a duration in seconds (0 or more).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return m_duration; }

 protected:
  explicit FiniteTimeAction(float duration) : m_duration(duration > 0 ? duration : 0.0f) {}

  float m_duration;
};

}  // namespace engine
