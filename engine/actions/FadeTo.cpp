/*
 * Fades from the opacity read at each start, so a second run begins at the value the node has
 * then.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo(duration, opacity);
  action->autorelease();
  return action;
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_end); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getOpacity();
}

void FadeTo::update(float progress) {
  // From 200 to 100 at progress 0.25: 200 - 100 * 0.25 = 175.
  const float value = m_start + (float(m_end) - float(m_start)) * progress;
  m_target->setOpacity(static_cast<uint8_t>(value));
}

}  // namespace engine
