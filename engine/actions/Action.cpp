/*
 * Binds an action to its target at the start and forgets it on stop.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  m_target = target;
  m_done = false;
}

void Action::stop() { m_target = nullptr; }

}  // namespace engine
