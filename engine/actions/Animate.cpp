/*
 * Derives a frame index from the elapsed time and passes that frame to the target sprite when the
 * index changes. The animation is retained for the action's whole life, and clone() shares it.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/actions/ActionTime.h"
#include "engine/actions/Animation.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    log("Animate: no animation");
    return nullptr;
  }
  auto* action = new Animate(animation);
  action->autorelease();
  return action;
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration()), m_animation(animation) {
  m_animation->retain();
}

Animate::~Animate() { m_animation->release(); }

Animate* Animate::clone() const { return create(m_animation); }

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_sprite = dynamic_cast<Sprite*>(target);
  if (!m_sprite) log("Animate: the target is not a sprite; no frame is shown");
  // No index equals -1, so the first update sets a frame even when it is frame 0.
  m_shown = -1;
}

void Animate::stop() {
  m_sprite = nullptr;
  ActionInterval::stop();
}

void Animate::update(float progress) {
  const auto& frames = m_animation->getFrames();
  if (!m_sprite || frames.empty()) return;
  const int last = static_cast<int>(frames.size()) - 1;
  // The frame follows the clock, not the rounded progress: frame i shows from i delays on.
  int index = last;
  const double delay = m_animation->getDelayPerUnit();
  if (progress < 1.0f && delay > 0) {
    // With a delay of 0.1 s, 0.25 s elapsed gives index 2. The epsilon lets a sum just short of a
    // boundary count as reaching it. The comparison with last is made before the cast, so a huge
    // quotient cannot overflow the int.
    const double reached = std::floor((m_elapsed + kActionTimeEpsilon) / delay);
    index = reached < last ? static_cast<int>(reached) : last;
  }
  if (index == m_shown) return;
  m_shown = index;
  m_sprite->setDisplayFrame(frames[static_cast<size_t>(index)]);
}

}  // namespace engine
