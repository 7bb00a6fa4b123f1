#include "engine/progress/ProgressTo.h"

#include "engine/progress/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
  auto* action = new ProgressTo(duration, percentage);
  action->autorelease();
  return action;
}

ProgressTo* ProgressTo::clone() const { return create(m_duration, m_to); }

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  m_from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float progress) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) {
    timer->setPercentage(progress >= 1.0f ? m_to : m_from + (m_to - m_from) * progress);
  }
}

}  // namespace engine
