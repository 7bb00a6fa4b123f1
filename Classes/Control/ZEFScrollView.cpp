/*
 * Stores a touch priority of its own and hands it to the dispatcher whenever the view registers
 * for touches.
 */
#include "Classes/Control/ZEFScrollView.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

ZEFScrollView* ZEFScrollView::create(const engine::Size& viewSize, engine::Node* container) {
  auto* view = new ZEFScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    delete view;
    return nullptr;
  }
  // Differs from the initial 0, so the early return in setTouchPriority does not apply.
  view->setTouchPriority(-128);
  view->autorelease();
  return view;
}

void ZEFScrollView::setTouchPriority(int priority) {
  if (priority == m_zefTouchPriority) return;
  // Stored before the toggle, because registerWithTouchDispatcher reads it when touch is switched
  // on again.
  m_zefTouchPriority = priority;
  if (isTouchEnabled()) {
    setTouchEnabled(false);
    setTouchEnabled(true);
  }
}

void ZEFScrollView::registerWithTouchDispatcher() {
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
      this, m_zefTouchPriority, false);
}
