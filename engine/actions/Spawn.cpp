#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/CompositeMembers.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* action = new Spawn(membersOf(actions, "Spawn"));
  action->autorelease();
  return action;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::create(Array* actions) {
  auto* action = new Spawn(membersOf(actions, "Spawn"));
  action->autorelease();
  return action;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : FiniteTimeAction(0.0f), m_actions(actions), m_running(actions.size(), false) {
  float longest = 0.0f;
  for (FiniteTimeAction* member : m_actions) {
    member->retain();
    longest = std::max(longest, member->getDuration());
  }
  m_duration = longest;
}

Spawn::~Spawn() {
  for (FiniteTimeAction* member : m_actions) member->release();
}

Spawn* Spawn::clone() const { return create(clonesOf(m_actions)); }

void Spawn::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  for (size_t i = 0; i < m_actions.size(); ++i) {
    m_actions[i]->startWithTarget(target);
    m_running[i] = true;
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (m_running[i]) m_actions[i]->stop();
    m_running[i] = false;
  }
  FiniteTimeAction::stop();
}

double Spawn::step(double dt) {
  if (m_done || !m_target) return dt;
  // The group ends with its last member: what that member did not need is left over.
  double left = dt;
  bool allDone = true;
  for (size_t i = 0; i < m_actions.size(); ++i) {
    if (!m_running[i]) continue;
    FiniteTimeAction* member = m_actions[i];
    const double memberLeft = member->step(dt);
    if (!m_target) return 0;  // stopped from inside a member
    if (member->isDone()) {
      member->stop();
      m_running[i] = false;
      left = std::min(left, memberLeft);
    } else {
      allDone = false;
    }
  }
  if (!allDone) return 0;
  m_done = true;
  return left;
}

}  // namespace engine
