/*
 * Lets a finger drag sliders by their thumbs. touchBegan asks itemForTouch for the slider, stores
 * it as the selected item and enters the tracking state; touchMoved then drags that same slider,
 * even when the finger has left the thumb.
 */
#include "Classes/UE/Widget/MenuSlider.h"

#include "Classes/UE/Widget/MenuItemSlider.h"
#include "engine/input/Touch.h"

using engine::Point;

MenuSlider* MenuSlider::menuWithItems(const std::vector<MenuItemSlider*>& sliders) {
  engine::Array* items = engine::Array::create();
  for (MenuItemSlider* slider : sliders) {
    // A null ends the list, so entries after it are dropped; menuWithItem(nullptr) gives an empty
    // menu.
    if (!slider) break;
    items->addObject(slider);
  }
  auto* menu = new MenuSlider();
  if (!menu->initWithArray(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

MenuSlider* MenuSlider::menuWithItem(MenuItemSlider* slider) {
  return menuWithItems(std::vector<MenuItemSlider*>{slider});
}

MenuItemSlider* MenuSlider::itemForTouch(engine::Touch* touch) {
  const Point location = touch->getLocation();
  for (engine::Node* child : m_children) {
    auto* slider = dynamic_cast<MenuItemSlider*>(child);
    if (!slider || !slider->isVisible() || !slider->isEnabled()) continue;
    const Point local = slider->convertToNodeSpace(location);
    const engine::Node* thumb = slider->getThumb();
    const engine::Size size = thumb->getContentSize();
    // The thumb's position is its centre, in the slider's space like the touch: a 20 x 30 thumb at
    // (100, 15) covers x 90 to 110 and y 0 to 30.
    const engine::Rect rect(thumb->getPositionX() - size.width / 2,
                            thumb->getPositionY() - size.height / 2, size.width, size.height);
    if (rect.containsPoint(local)) return slider;
  }
  return nullptr;
}

bool MenuSlider::touchBegan(engine::Touch* touch, engine::Event*) {
  // While one thumb is tracked, a second finger is refused.
  if (m_state != State::Waiting || !isVisibleUpToRoot()) return false;
  MenuItemSlider* slider = itemForTouch(touch);
  if (!slider) return false;
  setSelectedItem(slider);
  m_state = State::TrackingTouch;
  slider->selected();
  return true;
}

void MenuSlider::touchMoved(engine::Touch* touch, engine::Event*) {
  auto* slider = dynamic_cast<MenuItemSlider*>(selectedChild());
  if (m_state != State::TrackingTouch || !slider) return;
  // Dragging activates the slider, and its callback may remove the slider or this menu; the two
  // references keep both alive until the call returns.
  retain();
  slider->retain();
  slider->dragToPoint(slider->convertToNodeSpace(touch->getLocation()));
  slider->release();
  release();
}
