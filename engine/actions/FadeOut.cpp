/*
 * Sets opacity from the progress still to go, without reading the old value: 0.25 gives 191, cut
 * from 191.25.
 */
#include "engine/actions/FadeOut.h"

#include "engine/scene/Node.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut(duration);
  action->autorelease();
  return action;
}

FadeOut* FadeOut::clone() const { return create(m_duration); }

void FadeOut::update(float progress) {
  m_target->setOpacity(static_cast<uint8_t>(255 * (1.0f - progress)));
}

}  // namespace engine
