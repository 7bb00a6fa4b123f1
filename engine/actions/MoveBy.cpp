/*
 * Sets the position to the recorded start plus a share of the offset, so rounding does not pile up
 * and other moves made meanwhile are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& offset) {
  auto* action = new MoveBy(duration, offset);
  action->autorelease();
  return action;
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_offset); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

void MoveBy::update(float progress) { m_target->setPosition(m_start + m_offset * progress); }

}  // namespace engine
