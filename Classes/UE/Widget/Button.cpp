/*
 * Runs a press from touchBegan to touchEnded or touchCancelled. A touch is claimed when the button
 * and its ancestors are visible, the point lies in its box and no press is under way; the pictures
 * are then swapped and the touch-down callback runs. Lifting the finger runs the touch-up callback
 * without testing the position again. Both callbacks are called on one shared target with one
 * shared argument.
 */
#include "Classes/UE/Widget/Button.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"

using engine::Point;

Button::~Button() { setTouchBegan(nullptr); }

bool Button::init() {
  return initWithSprite(engine::Sprite::createWithSpriteFrameName("power.png"),
                        engine::Sprite::createWithSpriteFrameName("power_down.png"));
}

bool Button::initWithSprite(engine::Sprite* up, engine::Sprite* down) {
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true);
  m_target = nullptr;
  m_onTouchDown = nullptr;
  m_onTouchUp = nullptr;
  setUpSprite(up);
  setDownSprite(down);
  setContentSize(up ? up->getContentSize() : engine::Size(0, 0));
  // Both pictures sit at the origin; the size comes from the up picture alone, so a button without
  // one measures 0 by 0.
  for (engine::Sprite* sprite : {down, up}) {
    if (!sprite) continue;
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(0, 0);
    addChild(sprite);
  }
  if (up) up->setVisible(true);
  if (down) down->setVisible(false);
  return true;
}

void Button::setTouchPri(int priority, bool swallows) {
  m_buttonTouchPriority = priority;
  m_buttonSwallows = swallows;
}

void Button::registerWithTouchDispatcher() {
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
      this, m_buttonTouchPriority, m_buttonSwallows);
}

// Target and argument are shared with setOnTouchDown: whichever setter runs last decides them for
// both callbacks.
void Button::setOnTouchUp(engine::Ref* target, engine::Ref* argument, SEL_ButtonTouch callback) {
  m_target = target;
  m_argument = argument;
  m_onTouchUp = callback;
}

void Button::setOnTouchDown(engine::Ref* target, engine::Ref* argument, SEL_ButtonTouch callback) {
  m_target = target;
  m_argument = argument;
  m_onTouchDown = callback;
}

void Button::setTouchBegan(engine::Touch* touch) {
  if (touch == m_touchBegan) return;
  ENGINE_SAFE_RETAIN(touch);
  ENGINE_SAFE_RELEASE(m_touchBegan);
  m_touchBegan = touch;
}

bool Button::isTouchInside(engine::Touch* touch) const {
  const Point location = touch->getLocation();
  // boundingBox is in the parent's space, so the touch is converted to that space, not to the
  // button's own.
  const Point local = getParent() ? getParent()->convertToNodeSpace(location) : location;
  return boundingBox().containsPoint(local);
}

bool Button::touchBegan(engine::Touch* touch, engine::Event*) {
  setTouchBegan(nullptr);
  if (!isVisible() || !isTouchInside(touch) || m_pressed) return false;
  // Hiding a parent does not change the button's own flag, so each ancestor is asked.
  for (engine::Node* node = getParent(); node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  if (m_upSprite) m_upSprite->setVisible(false);
  if (m_downSprite) m_downSprite->setVisible(true);
  // The callback may drop the button's last holder, and m_pressed is still written after it.
  retain();
  if (m_target && m_onTouchDown) {
    setTouchBegan(touch);
    (m_target->*m_onTouchDown)(m_argument);
  }
  m_pressed = true;
  engine::log("Button: pressed");
  release();
  return true;
}

void Button::touchMoved(engine::Touch*, engine::Event*) {}

void Button::touchEnded(engine::Touch*, engine::Event*) {
  // The callback may remove the button.
  retain();
  if (m_target && m_onTouchUp) (m_target->*m_onTouchUp)(m_argument);
  if (m_upSprite) m_upSprite->setVisible(true);
  if (m_downSprite) m_downSprite->setVisible(false);
  m_pressed = false;
  setTouchBegan(nullptr);
  release();
}

void Button::touchCancelled(engine::Touch*, engine::Event*) {
  m_pressed = false;
  setTouchBegan(nullptr);
}
