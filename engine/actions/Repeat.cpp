/*
 * Runs the inner action a fixed number of times in start, step, stop cycles, handing the time left
 * by one run to the next. m_innerStarted makes sure that stop reaches the inner action only
 * between its start and its end.
 */
#include "engine/actions/Repeat.h"

#include "engine/actions/ActionTime.h"
#include "engine/log/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  if (!action) {
    log("Repeat: no action to repeat");
    return nullptr;
  }
  auto* repeat = new Repeat(action, times);
  repeat->autorelease();
  return repeat;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : FiniteTimeAction(static_cast<float>(double(action->getDuration()) * times)),
      m_inner(action),
      m_times(times) {
  m_inner->retain();
}

Repeat::~Repeat() { m_inner->release(); }

Repeat* Repeat::clone() const {
  return create(static_cast<FiniteTimeAction*>(m_inner->clone()), m_times);
}

void Repeat::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_count = 0;
  m_innerStarted = false;
}

void Repeat::stop() {
  if (m_innerStarted) m_inner->stop();
  m_innerStarted = false;
  FiniteTimeAction::stop();
}

double Repeat::step(double dt) {
  if (m_done || !m_target) return dt;
  double left = dt;
  // Two runs of a 1 s interval stepped by 2.5 s both end here, and 0.5 s goes back to the caller.
  // With 0 times the loop is skipped and all of dt is returned.
  for (unsigned int runs = 0; m_count < m_times; ++runs) {
    if (runs >= kMaxRepeatsPerStep) {
      log("Repeat: %u runs in one step; the rest go on in the next step", runs);
      // The time left is dropped, but m_count keeps its place.
      return 0;
    }
    if (!m_innerStarted) {
      m_inner->startWithTarget(m_target);
      m_innerStarted = true;
    }
    left = m_inner->step(left);
    if (!m_target) return 0;  // stopped from inside the repeated action
    if (!m_inner->isDone()) return 0;
    m_inner->stop();
    m_innerStarted = false;
    ++m_count;
  }
  m_done = true;
  return left;
}

}  // namespace engine
