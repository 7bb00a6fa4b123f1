/*
 * Turns elapsed seconds into progress for update() and hands back the time past the end.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/actions/ActionTime.h"

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_elapsed = 0;
}

double ActionInterval::step(double dt) {
  if (m_done || !m_target) return dt;
  m_elapsed += dt;
  const double duration = m_duration;
  // A zero duration always ends here, so the division below never meets it. With 0.6 s elapsed of
  // 0.5, 0.1 is returned.
  if (m_elapsed + kActionTimeEpsilon >= duration) {
    m_done = true;
    update(1.0f);
    return std::max(0.0, m_elapsed - duration);
  }
  update(static_cast<float>(m_elapsed / duration));
  return 0;
}

}  // namespace engine
