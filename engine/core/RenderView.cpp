#include "engine/core/RenderView.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/log/Log.h"

namespace engine {

RenderView* RenderView::getInstance() {
  static RenderView* view = new RenderView();
  return view;
}

RenderView::RenderView() { updateFitting(); }

void RenderView::reset() {
  forgetTouches();
  m_frameSize = Size{960, 640};
  m_designSize = Size{960, 640};
  m_policy = ResolutionPolicy::SHOW_ALL;
  updateFitting();
}

void RenderView::setFrameSize(float width, float height) {
  if (!(width > 0 && height > 0)) {
    log("RenderView: invalid frame size %g x %g", width, height);
    return;
  }
  m_frameSize = Size{width, height};
  updateFitting();
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!(width > 0 && height > 0)) {
    log("RenderView: invalid design resolution %g x %g", width, height);
    return;
  }
  m_designSize = Size{width, height};
  m_policy = policy;
  updateFitting();
}

void RenderView::updateFitting() {
  // Show-all: one uniform scale, the smaller of the two; the rest of the frame is border.
  const float scale = std::min(m_frameSize.width / m_designSize.width,
                               m_frameSize.height / m_designSize.height);
  m_scaleX = scale;
  m_scaleY = scale;
  m_viewportSize = Size{m_designSize.width * scale, m_designSize.height * scale};
  m_viewportOrigin = Point{(m_frameSize.width - m_viewportSize.width) / 2,
                           (m_frameSize.height - m_viewportSize.height) / 2};
}

Size RenderView::getVisibleSize() const { return m_designSize; }

Point RenderView::getVisibleOrigin() const { return Point{0, 0}; }


Point RenderView::convertToDesign(float frameX, float frameY) const {
  // The viewport origin counts from the lower left corner; frame pixels from the upper left.
  const float fromBottom = m_frameSize.height - frameY;
  return Point{(frameX - m_viewportOrigin.x) / m_scaleX,
               (fromBottom - m_viewportOrigin.y) / m_scaleY};
}

Touch* RenderView::findTouch(int id) const {
  for (Touch* touch : m_touches) {
    if (touch->getID() == id) return touch;
  }
  return nullptr;
}

void RenderView::forgetTouches() {
  std::vector<Touch*> touches;
  touches.swap(m_touches);
  for (Touch* touch : touches) touch->release();
}

void RenderView::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]) {
  if (num <= 0 || !ids || !xs || !ys) return;
  std::vector<Touch*> landed;
  for (int i = 0; i < num && i < kMaxTouches; ++i) {
    if (findTouch(ids[i])) {
      log("RenderView: touch %d is down already", ids[i]);
      continue;
    }
    if (m_touches.size() >= static_cast<size_t>(kMaxTouches)) {
      log("RenderView: more than %d touches; touch %d skipped", kMaxTouches, ids[i]);
      continue;
    }
    Touch* touch = Touch::create(ids[i]);
    touch->retain();
    touch->setTouchStart(convertToDesign(xs[i], ys[i]), Point{xs[i], ys[i]});
    m_touches.push_back(touch);
    landed.push_back(touch);
  }
  if (landed.empty()) return;
  for (Touch* touch : landed) touch->retain();  // the dispatch may make the view forget them
  Director::getInstance()->getTouchDispatcher()->touchesBegan(landed, Event::create());
  for (Touch* touch : landed) touch->release();
}

std::vector<Touch*> RenderView::collectTouches(TouchPhase phase, int num, const int ids[],
                                               const float xs[], const float ys[]) {
  std::vector<Touch*> touches;
  if (num <= 0 || !ids || !xs || !ys) return touches;
  for (int i = 0; i < num && i < kMaxTouches; ++i) {
    Touch* touch = findTouch(ids[i]);
    if (!touch) {
      log("RenderView: touch %d is not down", ids[i]);
      continue;
    }
    if (std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
    touch->setTouchMove(convertToDesign(xs[i], ys[i]), Point{xs[i], ys[i]});
    touches.push_back(touch);
    if (phase != TouchPhase::Moved) {
      // Lifted: the view forgets it; the caller holds the reference until the dispatch ends.
      m_touches.erase(std::find(m_touches.begin(), m_touches.end(), touch));
    } else {
      touch->retain();
    }
  }
  return touches;
}

void RenderView::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]) {
  std::vector<Touch*> touches = collectTouches(TouchPhase::Moved, num, ids, xs, ys);
  if (touches.empty()) return;
  Director::getInstance()->getTouchDispatcher()->touchesMoved(touches, Event::create());
  for (Touch* touch : touches) touch->release();
}

void RenderView::finishTouches(TouchPhase phase, int num, const int ids[], const float xs[],
                               const float ys[]) {
  std::vector<Touch*> touches = collectTouches(phase, num, ids, xs, ys);
  if (touches.empty()) return;
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  if (phase == TouchPhase::Ended) {
    dispatcher->touchesEnded(touches, Event::create());
  } else {
    dispatcher->touchesCancelled(touches, Event::create());
  }
  for (Touch* touch : touches) touch->release();
}

void RenderView::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]) {
  finishTouches(TouchPhase::Ended, num, ids, xs, ys);
}

void RenderView::handleTouchesCancel(int num, const int ids[], const float xs[],
                                     const float ys[]) {
  finishTouches(TouchPhase::Cancelled, num, ids, xs, ys);
}

}  // namespace engine
