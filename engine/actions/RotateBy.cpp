/*
 * Sets the rotation to the value read at the start plus a share of the angle; the sum is not
 * wrapped, so 350 turned by 20 ends at 370.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy(duration, degrees);
  action->autorelease();
  return action;
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_angle); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getRotation();
}

void RotateBy::update(float progress) { m_target->setRotation(m_start + m_angle * progress); }

}  // namespace engine
