/*
 * Slides one banner of a stack in from the left, holds it and slides it out again. The constructor
 * builds the sprite with an optional digit; Play() works out the row and the timing from m_count
 * and m_total. Both must therefore be set before Play().
 */
#include "Classes/Scene/Animation/DamageBonusAnimation.h"

#include <cstdio>

#include "Classes/Control/VisibleRect.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"

namespace {
// The time unit in seconds: 5 ticks are 0.15 s.
constexpr float kTick = 0.03f;
}

DamageBonusAnimation::DamageBonusAnimation(int kind, int number) {
  init();
  char name[64];
  std::snprintf(name, sizeof(name), "effect_show_%d.png", kind);
  m_sprite = engine::Sprite::createWithSpriteFrameName(name);
  if (m_sprite == nullptr) {
    engine::log("DamageBonusAnimation: no frame \"%s\", the banner is empty", name);
    m_sprite = engine::Sprite::create();
  }
  // Anchored at its right edge, the banner lies just outside the visible area when Play() puts it
  // at the left corner.
  m_sprite->setAnchorPoint(engine::Point{1, 0});
  // Any other number shows the banner without a digit.
  if (number >= 1 && number <= 9) {
    std::snprintf(name, sizeof(name), "effect_show_num_%d.png", number);
    engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(name);
    if (digit != nullptr) {
      digit->setPosition(48, 45);
      m_sprite->addChild(digit);
    }
  }
  addChild(m_sprite);
}

void DamageBonusAnimation::Play() {
  // Half of 50 points a banner is taken off 300: a total of 4 gives 200. Banner 2, if 60 high,
  // then sits 200 + 120 above the corner.
  const int base = static_cast<int>(300 - (m_total * 50) * 0.5);
  const engine::Point corner = VisibleRect::leftBottom();
  const engine::Size size = m_sprite->getContentSize();
  const float y = corner.y + static_cast<float>(base) + static_cast<float>(m_count) * size.height;
  m_sprite->setPosition(corner.x, y);
  const float count = static_cast<float>(m_count);
  // Banner 0 starts at once and leaves after 0.3 + 0.9 = 1.2 s. Banner 2 starts at 0.3 s and
  // leaves at 0.3 + 0.3 + 0.72 = 1.32 s, so the stack arrives spread out and leaves closer
  // together. The wait shrinks to 0 at count 10.
  m_sprite->runAction(engine::Sequence::create(
      {engine::DelayTime::create(count * (5 * kTick)),
       engine::Spawn::createWithTwoActions(engine::MoveBy::create(5 * kTick, engine::Point{size.width, 0}),
                                           engine::FadeIn::create(10 * kTick)),
       engine::DelayTime::create(0.9f - count * (3 * kTick)),
       engine::Spawn::createWithTwoActions(engine::MoveTo::create(5 * kTick, engine::Point{-10, y}),
                                           engine::FadeOut::create(3 * kTick))}));
}

void DamageBonusAnimation::Remove() { removeFromParentAndCleanup(true); }
