/*
 * Scales each axis on its own from the factor read at the start to its end factor; the create with
 * one factor uses it for both.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo(duration, scaleX, scaleY);
  action->autorelease();
  return action;
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
}

void ScaleTo::update(float progress) {
  if (progress >= 1.0f) {
    // The end factors are set directly, so rounding cannot leave the node slightly off.
    m_target->setScaleX(m_endX);
    m_target->setScaleY(m_endY);
    return;
  }
  // From 1 to 3 at progress 0.25: 1 + 2 * 0.25 = 1.5.
  m_target->setScaleX(m_startX + (m_endX - m_startX) * progress);
  m_target->setScaleY(m_startY + (m_endY - m_startY) * progress);
}

}  // namespace engine
