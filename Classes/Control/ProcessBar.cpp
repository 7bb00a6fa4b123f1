/*
 * Shows a value as a share of a maximum, with a foreground picture that is revealed from the left
 * over a background. BarWithImage builds the node; setValue and reset then store new numbers and
 * start an action that moves the bar to the new percentage. Both work on the progress timer that
 * initWithImage creates, so they need a bar that was built successfully.
 */
#include "Classes/Control/ProcessBar.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/progress/ProgressFromTo.h"
#include "engine/progress/ProgressTimer.h"
#include "engine/progress/ProgressTo.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

using engine::Point;

ProcessBar* ProcessBar::BarWithImage(int value, int maximum, const std::string& foreFrame,
                                     const std::string& backFrame) {
  auto* bar = new ProcessBar();
  if (!bar->initWithImage(value, maximum, foreFrame, backFrame)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

// 30 of 120 gives 25, and a maximum of 0 gives 0 instead of a division by zero. The result is not
// capped, so callers limit it to 100 themselves.
float ProcessBar::percentOf(int value) const {
  if (m_maximum == 0) return 0.0f;
  return static_cast<float>(value) * 100.0f / static_cast<float>(m_maximum);
}

bool ProcessBar::initWithImage(int value, int maximum, const std::string& foreFrame,
                               const std::string& backFrame) {
  if (!Node::init()) return false;
  m_value = value;
  m_maximum = maximum;
  float percent = std::min(percentOf(value), 100.0f);
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  // Both names are looked up before a sprite is made, so an unknown one is logged and makes
  // BarWithImage return null.
  if (!frames->spriteFrameByName(backFrame) || !frames->spriteFrameByName(foreFrame)) {
    engine::log("ProcessBar: no sprite frame \"%s\" or \"%s\"", foreFrame.c_str(),
                backFrame.c_str());
    return false;
  }
  engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(backFrame);
  engine::Sprite* fore = engine::Sprite::createWithSpriteFrameName(foreFrame);
  if (!back || !fore) return false;
  fore->setTag(kForegroundTag);
  back->setAnchorPoint(Point(0, 0));
  back->setPosition(0, 0);
  addChild(back, 2);
  setContentSize(back->getContentSize());
  m_bar = engine::ProgressTimer::create(fore);
  m_bar->setType(engine::ProgressTimer::Type::Bar);
  // The midpoint at the left edge and a change rate of 1 in x and 0 in y make the bar grow to the
  // right at full height.
  m_bar->setMidpoint(Point(0, 0));
  m_bar->setBarChangeRate(Point(1, 0));
  m_bar->setAnchorPoint(Point(0, 0));
  m_bar->setPosition(0, 0);
  // The bar is a child of the background, so both share the lower-left corner and move together.
  back->addChild(m_bar, 3);
  m_bar->runAction(engine::ProgressTo::create(0.01f, percent));
  // Sets the percentage at once, so the bar is right even before the action has run.
  m_bar->setPercentage(percent);
  return true;
}

void ProcessBar::setValue(int value) {
  const int old = m_value;
  m_value = std::min(value, m_maximum);
  // Moves from the old share to the new one in half a second: going from 20 to 60 of 80 runs from
  // 25 to 75. The target is computed from the uncapped argument and therefore needs its own limit.
  m_bar->runAction(engine::ProgressFromTo::create(0.5f, percentOf(old),
                                                  std::min(percentOf(value), 100.0f)));
}

void ProcessBar::reset(int value, int maximum) {
  m_value = value;
  m_maximum = maximum;
  int percent = 0;
  if (maximum != 0) {
    // The product is formed in 64 bits, since 30000000 * 100 would not fit an int. The division
    // drops the fraction, so 1 of 3 gives 33.
    const long long scaled = static_cast<long long>(value) * 100 / maximum;
    percent = static_cast<int>(std::min<long long>(scaled, 100));
  }
  m_bar->runAction(engine::ProgressTo::create(0.1f, static_cast<float>(percent)));
}

void ProcessBar::setForeImage(const std::string& frameName) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
  // An unknown frame name leaves the present picture in place.
  if (!frame || !m_bar || !m_bar->getSprite()) return;
  m_bar->getSprite()->setDisplayFrame(frame);
}
