/*
 * Turns a position along a track into a value and back. setValue clamps the value and places the
 * thumb for it; dragToPoint goes the other way, from a finger position to setValue, then activates
 * the item. Both rest on the content size and m_vertical, which initFromNormalSprite works out
 * from the two pictures before it sets the first value.
 */
#include "Classes/UE/Widget/MenuItemSlider.h"

#include <algorithm>

using engine::Point;
using engine::Size;

MenuItemSlider* MenuItemSlider::itemFromNormalSprite(engine::Node* track, engine::Node* thumb,
                                                     engine::Ref* target,
                                                     engine::SEL_MenuHandler callback) {
  auto* slider = new MenuItemSlider();
  if (!slider->initFromNormalSprite(track, thumb, target, callback)) {
    delete slider;
    return nullptr;
  }
  slider->autorelease();
  return slider;
}

bool MenuItemSlider::initFromNormalSprite(engine::Node* track, engine::Node* thumb,
                                          engine::Ref* target, engine::SEL_MenuHandler callback) {
  if (!track || !thumb || !initWithTarget(target, callback)) return false;
  m_track = track;
  m_thumb = thumb;
  m_track->setAnchorPoint(Point(0, 0));
  const Size trackSize = m_track->getContentSize();
  const Size thumbSize = m_thumb->getContentSize();
  m_vertical = trackSize.height > trackSize.width;
  if (!m_vertical) {
    // Centres the track across the thumb: a 200 x 10 track with a 20 x 30 thumb sits at y = 10 in
    // a 200 x 30 item.
    m_track->setPosition(0, (thumbSize.height - trackSize.height) / 2);
    setContentSize(Size(trackSize.width, thumbSize.height));
  } else {
    m_track->setPosition((thumbSize.width - trackSize.width) / 2, 0);
    setContentSize(Size(thumbSize.width, trackSize.height));
  }
  addChild(m_track, 1);
  addChild(m_thumb, 2);
  m_minimum = 0;
  m_maximum = 100;
  // Comes last, since it reads the content size and the range set above.
  setValue(50);
  return true;
}

float MenuItemSlider::travel() const {
  if (m_vertical) return m_track->getContentSize().height - m_thumb->getContentSize().height;
  return getContentSize().width - m_thumb->getContentSize().width;
}

void MenuItemSlider::setValue(float value) {
  const float room = travel();
  // k is points per unit of value. With a 200-point track and a 20-point thumb the room is 180 and
  // k is 1.8, so value 50 puts the thumb's centre at 90 + 10 = 100.
  const float k = room > 0 ? room / (m_maximum - m_minimum) : 0.0f;
  m_value = std::max(m_minimum, std::min(m_maximum, value));
  const Size thumb = m_thumb->getContentSize();
  const Size content = getContentSize();
  if (!m_vertical) {
    m_thumb->setPosition((m_value - m_minimum) * k + thumb.width / 2, content.height / 2);
  } else {
    m_thumb->setPosition(content.width / 2, (m_value - m_minimum) * k + thumb.height / 2);
  }
}

void MenuItemSlider::dragToPoint(const Point& point) {
  const float room = m_vertical ? getContentSize().height - m_thumb->getContentSize().height
                                : getContentSize().width - m_thumb->getContentSize().width;
  if (room > 0) {
    // Half the thumb is taken off so that the finger marks its centre: x = 145 gives 135 of 180
    // points, value 75. Points beyond the ends are clamped by setValue.
    const float along = m_vertical ? point.y - m_thumb->getContentSize().height / 2
                                   : point.x - m_thumb->getContentSize().width / 2;
    setValue(m_minimum + along * (m_maximum - m_minimum) / room);
  }
  activate();
}

void MenuItemSlider::selected() {
  engine::MenuItem::selected();
  m_thumb->setColor(engine::Color3B(150, 150, 150));
}

void MenuItemSlider::unselected() {
  engine::MenuItem::unselected();
  m_thumb->setColor(engine::Color3B(255, 255, 255));
}

void MenuItemSlider::setColor(const engine::Color3B& color) {
  // Tints the track alone; the thumb's colour is kept for showing the pressed state.
  if (m_track) m_track->setColor(color);
}

const engine::Color3B& MenuItemSlider::getColor() const {
  return m_track ? m_track->getColor() : engine::MenuItem::getColor();
}

uint8_t MenuItemSlider::getOpacity() const {
  return m_track ? m_track->getOpacity() : engine::MenuItem::getOpacity();
}

void MenuItemSlider::setOpacity(uint8_t opacity) {
  if (m_track) m_track->setOpacity(opacity);
  if (m_thumb) m_thumb->setOpacity(opacity);
}
