/*
 * Turns from the rotation read at the start straight to the end value, without looking for the
 * shorter way: 350 to 10 goes back through 340 degrees.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo(duration, degrees);
  action->autorelease();
  return action;
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getRotation();
}

void RotateTo::update(float progress) {
  if (progress >= 1.0f) {
    // Set directly to avoid rounding.
    m_target->setRotation(m_end);
    return;
  }
  m_target->setRotation(m_start + (m_end - m_start) * progress);
}

}  // namespace engine
