/*
 * Sets opacity straight from progress without reading the old value; the cast drops the fraction,
 * so 0.5 gives 127.
 */
#include "engine/actions/FadeIn.h"

#include "engine/scene/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn(duration);
  action->autorelease();
  return action;
}

FadeIn* FadeIn::clone() const { return create(m_duration); }

void FadeIn::update(float progress) { m_target->setOpacity(static_cast<uint8_t>(255 * progress)); }

}  // namespace engine
