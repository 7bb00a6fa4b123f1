#include "engine/progress/ProgressFromTo.h"

#include "engine/progress/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
  auto* action = new ProgressFromTo(duration, from, to);
  action->autorelease();
  return action;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }

void ProgressFromTo::update(float progress) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) {
    timer->setPercentage(progress >= 1.0f ? m_to : m_from + (m_to - m_from) * progress);
  }
}

}  // namespace engine
