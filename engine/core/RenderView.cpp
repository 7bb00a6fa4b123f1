#include "engine/core/RenderView.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

RenderView* RenderView::getInstance() {
  static RenderView* view = new RenderView();
  return view;
}

RenderView::RenderView() { updateFitting(); }

void RenderView::reset() {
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

}  // namespace engine
