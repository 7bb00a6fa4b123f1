/*
 * Runs execute() once; m_done is set first, so a nested step cannot repeat it.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

double ActionInstant::step(double dt) {
  if (m_done || !m_target) return dt;
  m_done = true;
  execute();
  return dt;
}

}  // namespace engine
