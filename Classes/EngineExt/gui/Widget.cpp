#include "Classes/EngineExt/gui/Widget.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace gui {

Widget* Widget::create() {
  auto* widget = new Widget();
  if (!widget->init()) {
    delete widget;
    return nullptr;
  }
  widget->autorelease();
  return widget;
}

Widget::~Widget() { unregisterTouch(); }

bool Widget::init() {
  if (!Node::init()) return false;
  initRenderer();
  setBright(true);
  setAnchorPoint(engine::Point(0.5f, 0.5f));
  return true;
}

void Widget::setSize(const engine::Size& size) {
  m_size = size;
  onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  m_ignoreSize = ignore;
  onSizeChanged();
}

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == m_touchEnabled) return;
  m_touchEnabled = enabled;
  if (enabled && isRunning()) registerTouch();
  if (!enabled) unregisterTouch();
}

void Widget::setBright(bool bright) {
  m_bright = bright;
  if (bright) {
    m_brightStyle = BrightStyle::None;
    setBrightStyle(BrightStyle::Normal);
  } else {
    onPressStateChangedToDisabled();
  }
}

void Widget::setBrightStyle(BrightStyle style) {
  if (m_brightStyle == style) return;
  m_brightStyle = style;
  if (style == BrightStyle::Normal) onPressStateChangedToNormal();
  if (style == BrightStyle::Highlight) onPressStateChangedToPressed();
}

void Widget::setEnabled(bool enabled) {
  m_enabled = enabled;
  setBright(enabled);
}

void Widget::addTouchEventListener(engine::Ref* target, SEL_TouchEvent selector) {
  m_touchTarget = target;
  m_touchSelector = selector;
}

bool Widget::hitTest(const engine::Point& world) const {
  engine::Point local = convertToNodeSpace(world);
  engine::Size size = m_size;
  if (m_ignoreSize || (size.width == 0 && size.height == 0)) {
    if (engine::Node* renderer = const_cast<Widget*>(this)->getVirtualRenderer()) {
      if (renderer != this) size = renderer->getContentSize();
    }
  }
  const engine::Point& anchor = getAnchorPoint();
  return engine::Rect(-anchor.x * size.width, -anchor.y * size.height, size.width, size.height)
      .containsPoint(local);
}

Widget* Widget::clone() {
  Widget* copy = createCloneInstance();
  if (copy) copy->copyProperties(this);
  return copy;
}

void Widget::copyProperties(Widget* model) {
  setEnabled(model->isEnabled());
  setVisible(model->isVisible());
  setBright(model->isBright());
  setTouchEnabled(model->isTouchEnabled());
  setTag(model->getTag());
  setPosition(model->getPosition());
  setAnchorPoint(model->getAnchorPoint());
  setScaleX(model->getScaleX());
  setScaleY(model->getScaleY());
  setRotation(model->getRotation());
  setColor(model->getColor());
  setOpacity(model->getOpacity());
  ignoreContentAdaptWithSize(model->isIgnoreContentAdaptWithSize());
  setSize(model->getSize());
  copySpecialProperties(model);
}

void Widget::registerTouch() {
  if (m_registered) return;
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
  m_registered = true;
}

void Widget::unregisterTouch() {
  if (!m_registered) return;
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  m_registered = false;
}

void Widget::onEnter() {
  Node::onEnter();
  if (m_touchEnabled) registerTouch();
}

void Widget::onExit() {
  unregisterTouch();
  Node::onExit();
}

void Widget::sendTouchEvent(TouchEventType type) {
  if (!m_touchTarget || !m_touchSelector) return;
  retain();  // the listener may remove the widget
  (m_touchTarget->*m_touchSelector)(this, type);
  release();
}

bool Widget::touchBegan(engine::Touch* touch, engine::Event*) {
  if (!m_enabled || !isVisible() || !hitTest(touch->getLocation())) return false;
  m_highlight = true;
  setBrightStyle(BrightStyle::Highlight);
  sendTouchEvent(TouchEventType::Began);
  return true;
}

void Widget::touchMoved(engine::Touch* touch, engine::Event*) {
  m_highlight = hitTest(touch->getLocation());
  setBrightStyle(m_highlight ? BrightStyle::Highlight : BrightStyle::Normal);
  sendTouchEvent(TouchEventType::Moved);
}

void Widget::touchEnded(engine::Touch*, engine::Event*) {
  bool highlight = m_highlight;
  m_highlight = false;
  if (m_enabled) setBrightStyle(BrightStyle::Normal);
  sendTouchEvent(highlight ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::touchCancelled(engine::Touch*, engine::Event*) {
  m_highlight = false;
  if (m_enabled) setBrightStyle(BrightStyle::Normal);
  sendTouchEvent(TouchEventType::Canceled);
}

}  // namespace gui
