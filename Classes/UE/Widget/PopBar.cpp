/*
 * Builds a column of picture buttons for one kind and reports the tag of the tapped one.
 * initWithKind loads the frames, then has addButton put a menu item into m_menu for each entry of
 * the kind's row; a tap goes from the menu to onClick and on to the target. Touches the menu does
 * not take reach touchBegan, which removes the bar when they fall outside it.
 */
#include "Classes/UE/Widget/PopBar.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

using engine::Point;

namespace {
struct ButtonSpec {
  const char* frame;
  int tag;
};

// "name.png" -> "name_down.png".
std::string downFrame(const std::string& normal) {
  const std::string ext = ".png";
  if (normal.size() >= ext.size() && normal.compare(normal.size() - ext.size(), ext.size(), ext) == 0) {
    return normal.substr(0, normal.size() - ext.size()) + "_down" + ext;
  }
  // A name without the extension just gets the suffix: "icon" -> "icon_down".
  return normal + "_down";
}
}  // namespace

PopBar* PopBar::create(int kind) {
  auto* bar = new PopBar();
  if (!bar->initWithKind(kind)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

PopBar* PopBar::create(engine::Ref* target, SEL_PopBarClick selector, int kind) {
  PopBar* bar = create(kind);
  if (bar) {
    bar->m_clickTarget = target;
    bar->m_clickSelector = selector;
  }
  return bar;
}

bool PopBar::initWithKind(int kind) {
  if (!initWithColor(engine::Color4B(255, 255, 38, 0), 267, 321)) return false;
  m_buttonCount = 0;
  m_menu = engine::Menu::create();
  if (!m_menu) return false;
  m_menu->setPosition(0, 0);
  addChild(m_menu, 1);
  m_menu->setTouchPriority(-130);
  // The kind picks the row. A row runs from the bottom button to the top one, since addButton
  // stacks upwards, and a picture keeps the same tag in every row.
  static const ButtonSpec kButtons[4][4] = {
      {{"gongliao.png", 3}, {"miyu.png", 2}, {"gonghui.png", 1}, {"dalaba.png", 0}},
      {{"move_black.png", 8}, {"see_equipment.png", 7}, {"add_friend.png", 4}, {"send_secret.png", 6}},
      {{"delete_friend.png", 5}, {"move_black.png", 8}, {"see_equipment.png", 7}, {"send_secret.png", 6}},
      {{"delete_friend.png", 5}, {"see_equipment.png", 7}, {"add_friend.png", 4}, {"send_secret.png", 6}},
  };
  // Any other kind still succeeds, giving a bar with no background and no buttons.
  if (kind >= 0 && kind <= 3) {
    // The frames must be in the cache before the background and the buttons look them up by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        kind == 0 ? "common/friend/channel_bar.plist" : "common/friend/player_bar.plist");
    if (engine::NineSliceSprite* background =
            engine::NineSliceSprite::createWithSpriteFrameName("channel_bg.png")) {
      background->setContentSize(engine::Size(267, 310));
      background->setAnchorPoint(Point(0, 0));
      addChild(background);
    }
    for (const ButtonSpec& button : kButtons[kind]) {
      const std::string down = downFrame(button.frame);
      addButton(button.frame, down, down, button.tag);
    }
  }
  setAnchorPoint(Point(0, 0));
  setTouchEnabled(true);
  m_touchPriority = -130;
  return true;
}

engine::Sprite* PopBar::getImageSprite(const std::string& frameName) {
  return engine::Sprite::createWithSpriteFrameName(frameName);
}

void PopBar::addButton(const std::string& normal, const std::string& selected,
                       const std::string& disabled, int tag) {
  engine::Sprite* normalSprite = getImageSprite(normal);
  if (!normalSprite) return;
  engine::MenuItemSprite* item = engine::MenuItemSprite::create(
      normalSprite, getImageSprite(selected), getImageSprite(disabled), this,
      menu_selector(PopBar::onClick));
  if (!item) return;
  // m_buttonCount is the slot: the four buttons start at y = 20, 90, 160 and 230. It grows only
  // after an item is added, so a missing picture leaves no gap.
  item->setPosition(7, static_cast<float>(m_buttonCount * 70 + 20));
  item->setTag(tag);
  item->setAnchorPoint(Point(0, 0));
  m_menu->addChild(item);
  ++m_buttonCount;
}

void PopBar::onClick(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!m_clickTarget || !m_clickSelector || !node) return;
  // The callback may close the bar.
  retain();
  (m_clickTarget->*m_clickSelector)(node->getTag());
  release();
}

void PopBar::registerWithTouchDispatcher() {
  // Lower numbers are served first, so this must stay above the menu's -130, or the layer would
  // swallow taps meant for the buttons.
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -129, true);
}

bool PopBar::touchBegan(engine::Touch* touch, engine::Event*) {
  const Point location = touch->getLocation();
  // boundingBox is in the parent's space, so the touch is converted to that space first.
  const Point inParent = getParent() ? getParent()->convertToNodeSpace(location) : location;
  // Removal may destroy the bar, so no member is used after it. The touch is claimed either way,
  // which also swallows the tap that closes the bar.
  if (!boundingBox().containsPoint(inParent)) removeFromParentAndCleanup(true);
  return true;
}
