#include "engine/scroll/ScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/input/Touch.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scroll/ScrollViewDelegate.h"

namespace engine {

namespace {
constexpr float kDecelerationRate = 0.95f;
constexpr float kBounceFraction = 0.2f;
constexpr float kAnimatedScrollSeconds = 0.15f;
// Frames a slide may last: it ends (and the container is put back in place) after that many.
constexpr int kMaxSlideFrames = 600;
}  // namespace

ScrollViewDelegate::~ScrollViewDelegate() {
  for (ScrollView* view : m_views) view->m_delegate = nullptr;
}

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

ScrollView::~ScrollView() {
  setDelegate(nullptr);
  ENGINE_SAFE_RELEASE_NULL(m_container);
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  if (!container) {
    container = Layer::create();
    if (!container) return false;
    container->setContentSize(Size(0, 0));
  }
  setContainer(container);
  setViewSize(viewSize);
  setTouchEnabled(true);
  m_direction = Direction::Both;
  m_bounceable = true;
  m_clippingToBounds = true;
  return true;
}

void ScrollView::setContainer(Node* container) {
  if (!container || container == m_container) return;
  // The view holds its container: a script may take it out of the view (or empty the view)
  // and drop it, and the view's offsets, touches and layout still work on a live node.
  container->retain();
  Node* old = m_container;
  if (old) Layer::removeChild(old, true);
  m_container = container;
  m_container->setAnchorPoint(Point(0, 0));
  m_container->setPosition(0, 0);
  Layer::addChild(m_container, 0, m_container->getTag());
  if (old) old->release();
}

void ScrollView::setViewSize(const Size& size) {
  m_viewSize = size;
  Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
  if (m_container) {
    m_container->setContentSize(size);
  } else {
    Layer::setContentSize(size);
  }
}

const Size& ScrollView::getContentSize() const {
  return m_container ? m_container->getContentSize() : Node::getContentSize();
}

void ScrollView::setDelegate(ScrollViewDelegate* delegate) {
  if (delegate == m_delegate) return;
  if (m_delegate) {
    auto& views = m_delegate->m_views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
  }
  m_delegate = delegate;
  if (m_delegate) m_delegate->m_views.push_back(this);
}

Point ScrollView::minContainerOffset() const {
  if (!m_container) return Point(0, 0);
  const Size& size = m_container->getContentSize();
  return Point(m_viewSize.width - size.width * m_container->getScaleX(),
               m_viewSize.height - size.height * m_container->getScaleY());
}

Point ScrollView::maxContainerOffset() const { return Point(0, 0); }

Point ScrollView::getContentOffset() const {
  return m_container ? m_container->getPosition() : Point(0, 0);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
  if (!m_container) return;
  if (animated) {
    setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
    return;
  }
  Point target = offset;
  if (!m_bounceable) {
    const Point low = minContainerOffset();
    const Point high = maxContainerOffset();
    target.x = std::max(low.x, std::min(high.x, target.x));
    target.y = std::max(low.y, std::min(high.y, target.y));
  }
  m_container->setPosition(target);
  notifyScrolled();
}

void ScrollView::notifyScrolled() {
  // The delegate may drop the last reference to the view.
  retain();
  onScrolled();
  if (m_delegate) m_delegate->scrollViewDidScroll(this);
  release();
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
  if (!m_container) return;
  if (m_container->getParent() != this) {
    // A container taken out of the view runs no actions here (they would hold the view through
    // the container it holds): it moves there at once.
    setContentOffset(offset, false);
    return;
  }
  m_container->stopAllActions();
  m_container->runAction(Sequence::createWithTwoActions(
      MoveTo::create(seconds, offset),
      CallFunc::create(this, callfunc_selector(ScrollView::stoppedAnimatedScroll))));
  schedule(schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::performedAnimatedScroll(float) {
  if (m_dragging) {
    unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
    return;
  }
  notifyScrolled();
}

void ScrollView::stoppedAnimatedScroll() {
  unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
  notifyScrolled();
}

void ScrollView::relocateContainer(bool animated) {
  const Point old = getContentOffset();
  const Point low = minContainerOffset();
  const Point high = maxContainerOffset();
  Point target = old;
  if (m_direction != Direction::Vertical) {
    target.x = std::max(std::min(high.x, target.x), low.x);
  }
  if (m_direction != Direction::Horizontal) {
    target.y = std::max(std::min(high.y, target.y), low.y);
  }
  if (target != old) setContentOffset(target, animated);
}

void ScrollView::deaccelerateScrolling(float) {
  static_assert(kMaxSlideFrames > 0, "slides end");
  if (m_dragging) {
    unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
    return;
  }
  Point low = minContainerOffset();
  Point high = maxContainerOffset();
  if (m_bounceable) {
    low = low - Point(m_viewSize.width * kBounceFraction, m_viewSize.height * kBounceFraction);
    high = high + Point(m_viewSize.width * kBounceFraction, m_viewSize.height * kBounceFraction);
  }
  Point next = getContentOffset() + m_scrollDistance;
  next.x = std::max(low.x, std::min(high.x, next.x));
  next.y = std::max(low.y, std::min(high.y, next.y));
  m_scrollDistance = m_scrollDistance * kDecelerationRate;
  ++m_slideFrames;
  // The delegate hears of the step and may remove the view or drop it: it is held until the
  // step is done, and the slide ends with its leaving the stage.
  retain();
  setContentOffset(next);
  if (!isRunning()) {
    unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
    release();
    return;
  }
  const bool slow = std::fabs(m_scrollDistance.x) <= 1 && std::fabs(m_scrollDistance.y) <= 1;
  const bool atEdge = ((m_direction == Direction::Vertical || m_direction == Direction::Both) &&
                       (next.y >= high.y || next.y <= low.y)) ||
                      ((m_direction == Direction::Horizontal || m_direction == Direction::Both) &&
                       (next.x >= high.x || next.x <= low.x));
  if (slow || atEdge || m_slideFrames >= kMaxSlideFrames) {
    unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
    relocateContainer(true);
  }
  release();
}

Rect ScrollView::getViewRect() const {
  const Point origin = convertToWorldSpace(Point(0, 0));
  float scaleX = 1, scaleY = 1;
  for (const Node* node = this; node; node = node->getParent()) {
    scaleX *= node->getScaleX();
    scaleY *= node->getScaleY();
  }
  float w = m_viewSize.width * scaleX;
  float h = m_viewSize.height * scaleY;
  Rect rect(origin.x, origin.y, w, h);
  if (w < 0) {
    rect.origin.x += w;
    rect.size.width = -w;
  }
  if (h < 0) {
    rect.origin.y += h;
    rect.size.height = -h;
  }
  return rect;
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
  if (!child) return;
  if (child == m_container || !m_container) {
    Layer::addChild(child, zOrder, tag);
    return;
  }
  child->setAnchorPoint(Point(0, 0));
  m_container->addChild(child, zOrder, tag);
}

void ScrollView::cleanup() {
  // A container a script took out of the view and left nowhere keeps what it was given while
  // inside (an animated scroll, which holds the view): it goes with the view's clean-up, or
  // view and container would hold each other. One the script put elsewhere runs on there.
  if (m_container && m_container->getParent() == nullptr) m_container->cleanup();
  Layer::cleanup();
}

void ScrollView::onExit() {
  unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
  unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
  m_touches.clear();
  m_dragging = false;
  m_touchMoved = false;
  Layer::onExit();
}

void ScrollView::visit() {
  if (!m_visible) return;
  if (!m_clippingToBounds || !GLContext::getInstance()->isAvailable()) {
    Layer::visit();
    return;
  }
  // The window in frame pixels, within any clipping already in force.
  RenderView* view = RenderView::getInstance();
  const Rect rect = getViewRect();
  const Point vp = view->getViewportOrigin();
  GLint x = static_cast<GLint>(std::floor(vp.x + rect.origin.x * view->getScaleX()));
  GLint y = static_cast<GLint>(std::floor(vp.y + rect.origin.y * view->getScaleY()));
  GLint x2 = static_cast<GLint>(std::ceil(vp.x + rect.getMaxX() * view->getScaleX()));
  GLint y2 = static_cast<GLint>(std::ceil(vp.y + rect.getMaxY() * view->getScaleY()));
  Renderer::getInstance()->flush();
  const GLboolean wasOn = glIsEnabled(GL_SCISSOR_TEST);
  GLint previous[4] = {0, 0, 0, 0};
  if (wasOn) {
    glGetIntegerv(GL_SCISSOR_BOX, previous);
    x = std::max(x, previous[0]);
    y = std::max(y, previous[1]);
    x2 = std::min(x2, previous[0] + previous[2]);
    y2 = std::min(y2, previous[1] + previous[3]);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, std::max(0, x2 - x), std::max(0, y2 - y));
  Layer::visit();
  Renderer::getInstance()->flush();
  if (wasOn) {
    glScissor(previous[0], previous[1], previous[2], previous[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

bool ScrollView::ownsTouch(const Touch* touch) const {
  return std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end();
}

bool ScrollView::touchBegan(Touch* touch, Event*) {
  if (!isVisible() || !m_touches.empty()) return false;
  if (!getViewRect().containsPoint(touch->getLocation())) return false;
  m_touches.push_back(touch);
  m_touchPoint = convertToNodeSpace(touch->getLocation());
  m_touchMoved = false;
  m_dragging = true;
  m_scrollDistance = Point(0, 0);
  return true;
}

void ScrollView::touchMoved(Touch* touch, Event*) {
  if (!isVisible() || !ownsTouch(touch) || !m_dragging) return;
  const Point point = convertToNodeSpace(touch->getLocation());
  Point distance = point - m_touchPoint;
  m_touchPoint = point;
  if (distance == Point(0, 0)) return;
  m_touchMoved = true;
  if (!getViewRect().containsPoint(touch->getLocation())) return;
  switch (m_direction) {
    case Direction::Vertical: distance.x = 0; break;
    case Direction::Horizontal: distance.y = 0; break;
    case Direction::None: distance = Point(0, 0); break;
    case Direction::Both: break;
  }
  Point next = getContentOffset() + distance;
  if (m_bounceable) {
    const Point low = minContainerOffset() - Point(m_viewSize.width * kBounceFraction,
                                                   m_viewSize.height * kBounceFraction);
    const Point high = maxContainerOffset() + Point(m_viewSize.width * kBounceFraction,
                                                    m_viewSize.height * kBounceFraction);
    next.x = std::max(low.x, std::min(high.x, next.x));
    next.y = std::max(low.y, std::min(high.y, next.y));
  }
  m_scrollDistance = distance;
  setContentOffset(next);
}

void ScrollView::touchEnded(Touch* touch, Event*) {
  if (!ownsTouch(touch)) return;
  if (m_touchMoved) {
    m_slideFrames = 0;
    schedule(schedule_selector(ScrollView::deaccelerateScrolling));
  }
  m_touches.erase(std::remove(m_touches.begin(), m_touches.end(), touch), m_touches.end());
  m_dragging = false;
  m_touchMoved = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
  const bool registered = isRunning() && isTouchEnabled();
  Layer::setTouchEnabled(enabled);
  if (registered && !enabled) forgetTouches();
}

void ScrollView::setTouchPriority(int priority) {
  const bool registersAgain = isRunning() && isTouchEnabled() && priority != getTouchPriority();
  Layer::setTouchPriority(priority);
  if (registersAgain) forgetTouches();
}

void ScrollView::setSwallowsTouches(bool swallows) {
  const bool registersAgain = isRunning() && isTouchEnabled() && swallows != isSwallowsTouches();
  Layer::setSwallowsTouches(swallows);
  if (registersAgain) forgetTouches();
}

void ScrollView::forgetTouches() {
  if (m_touches.empty()) return;
  // The cancel tells the delegate, which may drop the view.
  retain();
  const std::vector<Touch*> touches = m_touches;
  for (Touch* touch : touches) touchCancelled(touch, nullptr);
  release();
}

void ScrollView::touchCancelled(Touch* touch, Event*) {
  if (!ownsTouch(touch)) return;
  m_touches.erase(std::remove(m_touches.begin(), m_touches.end(), touch), m_touches.end());
  m_dragging = false;
  m_touchMoved = false;
  relocateContainer(false);
}

}  // namespace engine
