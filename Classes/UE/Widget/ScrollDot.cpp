/*
 * Builds a row of page dots as child sprites and swaps their frames to mark the current page. The
 * array and the node's children are the same sprites, so a frame set through the array shows
 * directly.
 */
#include "Classes/UE/Widget/ScrollDot.h"

#include "engine/base/Array.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

ScrollDot* ScrollDot::create(int count) {
  auto* dots = new ScrollDot();
  if (!dots->initWithCount(count)) {
    delete dots;
    return nullptr;
  }
  dots->autorelease();
  return dots;
}

ScrollDot::~ScrollDot() {
  if (m_dots) m_dots->release();
}

bool ScrollDot::initWithCount(int count) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0), 550, 50)) return false;
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("avatar/dots.plist");
  if (count < 0) count = 0;
  m_dots = engine::Array::createWithCapacity(static_cast<unsigned int>(count));
  m_dots->retain();
  for (int i = 0; i < count; ++i) {
    engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("dot.png");
    // A missing frame still gives a sprite, so array positions keep matching page indices.
    if (!dot) dot = engine::Sprite::create();
    // With count 3 the dots stand at x = 245, 275 and 305, the middle one on the centre.
    dot->setPosition(290.0f - 15.0f * count + 30.0f * i, 25);
    m_dots->addObject(dot);
    addChild(dot);
  }
  if (count == 1) setVisible(false);
  return true;
}

void ScrollDot::setIndex(int index) {
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  for (unsigned int i = 0; i < m_dots->count(); ++i) {
    auto* dot = static_cast<engine::Sprite*>(m_dots->objectAtIndex(i));
    engine::SpriteFrame* frame =
        frames->spriteFrameByName(static_cast<int>(i) == index ? "dot_down.png" : "dot.png");
    if (frame) dot->setDisplayFrame(frame);
  }
}
