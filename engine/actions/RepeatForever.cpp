/*
 * Restarts the inner action whenever it finishes and never marks itself done. A step ends when the
 * inner action is still running, when this action has been stopped, after one run of an instant
 * action, or at the cap on runs.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionTime.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/log/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    log("RepeatForever: no action to repeat");
    return nullptr;
  }
  auto* repeat = new RepeatForever(action);
  repeat->autorelease();
  return repeat;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_inner(action) { m_inner->retain(); }

RepeatForever::~RepeatForever() { m_inner->release(); }

RepeatForever* RepeatForever::clone() const {
  return create(static_cast<FiniteTimeAction*>(m_inner->clone()));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_innerStarted = false;
}

void RepeatForever::stop() {
  if (m_innerStarted) m_inner->stop();
  m_innerStarted = false;
  Action::stop();
}

double RepeatForever::step(double dt) {
  if (!m_target) return 0;
  // An action without duration uses up no time, so without this flag the loop would spin up to the
  // cap on every step.
  const bool instant = m_inner->getDuration() <= kActionTimeEpsilon;
  double left = dt;
  for (unsigned int runs = 0;; ++runs) {
    if (runs >= kMaxRepeatsPerStep) {
      log("RepeatForever: %u runs in one step; the rest go on in the next step", runs);
      return 0;
    }
    if (!m_innerStarted) {
      m_inner->startWithTarget(m_target);
      m_innerStarted = true;
    }
    // For a 1 s interval and a step of 2.5 s, two runs end and the third is left at 0.5 s.
    left = m_inner->step(left);
    if (!m_target) return 0;  // stopped from inside the repeated action
    if (!m_inner->isDone()) return 0;
    m_inner->stop();
    m_innerStarted = false;
    if (instant) return 0;
  }
}

}  // namespace engine
