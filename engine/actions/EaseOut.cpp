/*
 * Wraps an interval action of the same duration: start and stop are forwarded, and update drives
 * the inner action by bent progress instead of by time.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  // Written as !(rate > 0) so that NaN is refused too.
  if (!action || !(rate > 0)) {
    log("EaseOut: no action or a rate not above 0");
    return nullptr;
  }
  auto* ease = new EaseOut(action, rate);
  ease->autorelease();
  return ease;
}

EaseOut::EaseOut(ActionInterval* action, float rate)
    : ActionInterval(action->getDuration()), m_inner(action), m_rate(rate) {
  m_inner->retain();
}

EaseOut::~EaseOut() { m_inner->release(); }

EaseOut* EaseOut::clone() const {
  return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate);
}

void EaseOut::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void EaseOut::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

void EaseOut::update(float progress) {
  // With rate 2, progress 0.25 becomes 0.25^(1/2) = 0.5.
  m_inner->applyProgress(progress >= 1.0f ? 1.0f : std::pow(progress, 1.0f / m_rate));
}

}  // namespace engine
