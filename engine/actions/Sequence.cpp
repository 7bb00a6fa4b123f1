#include "engine/actions/Sequence.h"

#include "engine/actions/CompositeMembers.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* action = new Sequence(membersOf(actions, "Sequence"));
  action->autorelease();
  return action;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(Array* actions) {
  auto* action = new Sequence(membersOf(actions, "Sequence"));
  action->autorelease();
  return action;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : FiniteTimeAction(0.0f), m_actions(actions) {
  double total = 0;
  for (FiniteTimeAction* member : m_actions) {
    member->retain();
    total += member->getDuration();
  }
  m_duration = static_cast<float>(total);
}

Sequence::~Sequence() {
  for (FiniteTimeAction* member : m_actions) member->release();
}

Sequence* Sequence::clone() const { return create(clonesOf(m_actions)); }

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_index = 0;
  m_currentStarted = false;
}

void Sequence::stop() {
  if (m_currentStarted && m_index < m_actions.size()) m_actions[m_index]->stop();
  m_currentStarted = false;
  FiniteTimeAction::stop();
}

double Sequence::step(double dt) {
  if (m_done || !m_target) return dt;
  double left = dt;
  // Each turn finishes one member or returns: bounded by the number of members.
  while (m_index < m_actions.size()) {
    FiniteTimeAction* current = m_actions[m_index];
    if (!m_currentStarted) {
      current->startWithTarget(m_target);
      m_currentStarted = true;
    }
    left = current->step(left);
    if (!m_target) return 0;  // stopped from inside the member (its node removed, say)
    if (!current->isDone()) return 0;
    current->stop();
    m_currentStarted = false;
    ++m_index;
  }
  m_done = true;
  return left;
}

}  // namespace engine
