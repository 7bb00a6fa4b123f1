/*
 * Filters touches before the base menu handles them, so that a long drag does not count as a tap.
 * m_moved carries the result from touchMoved to touchEnded and is cleared when the next touch is
 * let in.
 */
#include "Classes/UE/Widget/MyMenu.h"

#include "engine/input/Touch.h"

namespace {
constexpr float kDragDistance = 40.0f;
}

MyMenu* MyMenu::create() {
  auto* menu = new MyMenu();
  if (!menu->init()) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool MyMenu::touchBegan(engine::Touch* touch, engine::Event* event) {
  if (m_visibleRect.size.width != 0 && m_visibleRect.size.height != 0 &&
      !m_visibleRect.containsPoint(touch->getLocation())) {
    return false;
  }
  if (!isVisible()) return false;
  m_moved = false;
  return engine::Menu::touchBegan(touch, event);
}

void MyMenu::touchMoved(engine::Touch* touch, engine::Event* event) {
  // The flag stays set if the finger comes back. From (100, 100), (130, 130) is about 42 points
  // away and counts as a drag; exactly 40 does not.
  if (touch->getLocation().getDistance(touch->getStartLocation()) > kDragDistance) m_moved = true;
  engine::Menu::touchMoved(touch, event);
}

void MyMenu::touchEnded(engine::Touch* touch, engine::Event* event) {
  if (m_moved) {
    // The base handler is skipped, so the state is put back here for the next touch.
    m_state = State::Waiting;
    return;
  }
  engine::Menu::touchEnded(touch, event);
}
