/*
 * Moves between the position read at the start and a fixed end, computing each position afresh
 * from these two.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position) {
  auto* action = new MoveTo(duration, position);
  action->autorelease();
  return action;
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

void MoveTo::update(float progress) {
  if (progress >= 1.0f) {
    // Set directly, since start + (end - start) can miss the end by rounding.
    m_target->setPosition(m_end);
    return;
  }
  m_target->setPosition(m_start + (m_end - m_start) * progress);
}

}  // namespace engine
