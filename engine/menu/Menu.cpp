#include "engine/menu/Menu.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/log/Log.h"
#include "engine/menu/MenuItem.h"

namespace engine {

Menu* Menu::create() { return createWithArray(nullptr); }

Menu* Menu::createWithItem(MenuItem* item) {
  return createWithItems(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  Array* array = Array::create();
  for (MenuItem* item : items) {
    if (item) array->addObject(item);
  }
  return createWithArray(array);
}

Menu* Menu::createWithArray(Array* items) {
  auto* menu = new Menu();
  if (!menu->initWithArray(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

Menu::~Menu() { ENGINE_SAFE_RELEASE(m_selectedItem); }

bool Menu::init() { return initWithArray(nullptr); }

void Menu::setSelectedItem(MenuItem* item) {
  if (item == m_selectedItem) return;
  ENGINE_SAFE_RETAIN(item);
  ENGINE_SAFE_RELEASE(m_selectedItem);
  m_selectedItem = item;
}

MenuItem* Menu::selectedChild() {
  if (m_selectedItem && m_selectedItem->getParent() != this) setSelectedItem(nullptr);
  return m_selectedItem;
}

bool Menu::initWithArray(Array* items) {
  if (!Layer::init()) return false;
  m_touchPriority = kMenuHandlerPriority;
  m_swallowsTouches = true;
  setTouchEnabled(true);
  m_enabled = true;
  const Size win = Director::getInstance()->getWinSize();
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(win);
  setPosition(win.width / 2, win.height / 2);
  if (items) {
    for (unsigned int i = 0; i < items->count(); ++i) {
      auto* item = dynamic_cast<MenuItem*>(items->objectAtIndex(i));
      if (item) addChild(item, static_cast<int>(i));
    }
  }
  setSelectedItem(nullptr);
  m_state = State::Waiting;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void Menu::addChild(Node* child) { addChild(child, child ? child->getZOrder() : 0); }

void Menu::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->getTag() : kNodeTagInvalid);
}

void Menu::addChild(Node* child, int zOrder, int tag) {
  if (!dynamic_cast<MenuItem*>(child)) {
    assertFailed(__func__, "Menu only supports MenuItem objects as children");
  }
  Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
  if (child && child == m_selectedItem) setSelectedItem(nullptr);
  Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
  if (m_state == State::TrackingTouch) {
    if (MenuItem* item = selectedChild()) item->unselected();
    setSelectedItem(nullptr);
    m_state = State::Waiting;
  }
  Layer::onExit();
}

bool Menu::isVisibleUpToRoot() const {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  const Point location = touch->getLocation();
  for (Node* child : m_children) {
    auto* item = dynamic_cast<MenuItem*>(child);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const Point local = item->convertToNodeSpace(location);
    Rect r = item->rect();
    r.origin = Point(0, 0);
    if (r.containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
  if (m_state != State::Waiting || !m_enabled || !isVisibleUpToRoot()) return false;
  setSelectedItem(itemForTouch(touch));
  if (!m_selectedItem) return false;
  m_state = State::TrackingTouch;
  m_selectedItem->selected();
  return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
  if (m_state != State::TrackingTouch) return;
  MenuItem* current = itemForTouch(touch);
  MenuItem* selected = selectedChild();
  if (current == selected) return;
  if (selected) selected->unselected();
  setSelectedItem(current);
  if (current) current->selected();
}

void Menu::touchEnded(Touch*, Event*) {
  if (m_state != State::TrackingTouch) return;
  m_state = State::Waiting;
  MenuItem* item = selectedChild();
  if (!item) return;
  // The activation may remove the item, or this menu.
  retain();
  item->retain();
  item->unselected();
  item->activate();
  item->release();
  release();
}

void Menu::touchCancelled(Touch*, Event*) {
  if (m_state != State::TrackingTouch) return;
  if (MenuItem* item = selectedChild()) item->unselected();
  m_state = State::Waiting;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  float height = -padding;
  for (Node* child : m_children) height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2.0f;
  for (Node* child : m_children) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(0, y - h / 2.0f);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  float width = -padding;
  for (Node* child : m_children) width += child->getContentSize().width * child->getScaleX() + padding;
  float x = -width / 2.0f;
  for (Node* child : m_children) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2.0f, 0);
    x += w + padding;
  }
}

}  // namespace engine
