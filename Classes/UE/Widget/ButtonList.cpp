/*
 * Stacks picture items vertically around the list's origin and reports a choice by tag.
 * addButtonItem creates an item with an optional hidden highlight and lays the whole column out
 * again. While a finger is down, follow shows the highlight under it, or reports -1 when the
 * finger is off the background or there is no background. On release, touchEnded reports the tag
 * of the item under the finger and hides its highlight.
 */
#include "Classes/UE/Widget/ButtonList.h"

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Point;

ButtonList* ButtonList::createButtonList(const char* background) {
  auto* list = new ButtonList();
  if (!list->initWithBackground(background)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

bool ButtonList::initWithBackground(const char* background) {
  if (!engine::Layer::init()) return false;
  m_background = nullptr;
  m_itemCount = 0;
  m_itemPitch = 0;
  m_padding = 0;
  setTouchEnabled(true);
  m_touchPriority = -128;
  m_swallowsTouches = true;
  if (background) {
    m_background = engine::Sprite::createWithSpriteFrameName(background);
    if (m_background) addChild(m_background);
  }
  return true;
}

void ButtonList::setChoiceCallback(engine::Ref* target, SEL_ButtonListChoice callback) {
  m_choiceTarget = target;
  m_choiceCallback = callback;
}

void ButtonList::addButtonItem(const char* itemFrame, const char* highlightFrame, int tag) {
  if (!itemFrame || !*itemFrame) return;
  engine::Sprite* item = engine::Sprite::createWithSpriteFrameName(itemFrame);
  if (!item) return;
  ++m_itemCount;
  // A negative tag becomes the running count, so the third item gets 3.
  if (tag < 0) tag = m_itemCount;
  m_itemTags.push_back(tag);
  addChild(item, 1, tag);
  m_itemPitch = item->boundingBox().size.height + m_padding;
  if (highlightFrame && *highlightFrame) {
    if (engine::Sprite* highlight = engine::Sprite::createWithSpriteFrameName(highlightFrame)) {
      highlight->setVisible(false);
      // The highlight is found again as tag + 100, so item tags must not lie 100 apart: an item
      // 101 would clash with the highlight of item 1.
      addChild(highlight, 1, tag + 100);
    }
  }
  const int n = static_cast<int>(m_itemTags.size());
  for (int i = 0; i < n; ++i) {
    // Three items with a pitch of 40 land at y 40, 0 and -40, the first on top; the pitch is that
    // of the newest item.
    const Point place(0, static_cast<float>(n - 1 - 2 * i) * m_itemPitch / 2);
    if (engine::Node* node = getChildByTag(m_itemTags[i])) node->setPosition(place);
    if (engine::Node* node = getChildByTag(m_itemTags[i] + 100)) node->setPosition(place);
  }
  if (m_background && m_background->getContentSize().height > 0) {
    m_background->setScaleY(n * m_itemPitch / m_background->getContentSize().height + 0.1f);
  }
}

Point ButtonList::touchPoint(engine::Touch* touch) const {
  if (!m_background) return convertToNodeSpace(touch->getLocation());
  Point p = m_background->convertToNodeSpaceAR(touch->getLocation());
  // The conversion undoes the background's stretch; multiplying by it again gives list units,
  // comparable with the item boxes: 20 at scale 2 is 40.
  p.y *= m_background->getScaleY();
  return p;
}

void ButtonList::choose(int tag) {
  if (m_choiceTarget && m_choiceCallback) (m_choiceTarget->*m_choiceCallback)(this, tag);
}

void ButtonList::follow(engine::Touch* touch) {
  const Point p = touchPoint(touch);
  if (!m_background || !m_background->boundingBox().containsPoint(p)) {
    choose(-1);
    return;
  }
  for (int tag : m_itemTags) {
    engine::Node* item = getChildByTag(tag);
    engine::Node* highlight = getChildByTag(tag + 100);
    if (item && highlight) highlight->setVisible(item->boundingBox().containsPoint(p));
  }
}

bool ButtonList::touchBegan(engine::Touch* touch, engine::Event*) {
  if (!isVisible()) return false;
  retain();
  follow(touch);
  release();
  return true;
}

void ButtonList::touchMoved(engine::Touch* touch, engine::Event*) {
  if (!isVisible()) return;
  retain();
  follow(touch);
  release();
}

void ButtonList::touchEnded(engine::Touch* touch, engine::Event*) {
  if (!isVisible()) return;
  retain();
  const Point p = touchPoint(touch);
  // A copy, since the callback may add items and so reallocate m_itemTags during the loop.
  const std::vector<int> tags = m_itemTags;
  for (int tag : tags) {
    engine::Node* item = getChildByTag(tag);
    if (!item || !item->boundingBox().containsPoint(p)) continue;
    choose(tag);
    if (engine::Node* highlight = getChildByTag(tag + 100)) highlight->setVisible(false);
  }
  release();
}

void ButtonList::touchCancelled(engine::Touch*, engine::Event*) {}
