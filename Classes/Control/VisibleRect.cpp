/*
 * Turns the view's visible area into anchor points. Each point accessor calls lazyInit first,
 * which asks the view only while the stored size is zero, and then computes its point from the
 * shared rectangle. getBackToSmallScale reads the frame size anew and leaves the rectangle alone.
 */
#include "Classes/Control/VisibleRect.h"

#include "engine/core/Director.h"
#include "engine/core/RenderView.h"

engine::Rect VisibleRect::s_visibleRect;

namespace {

engine::RenderView* view() {
  engine::RenderView* v = engine::Director::getInstance()->getOpenGLView();
  return v ? v : engine::RenderView::getInstance();
}

}  // namespace

void VisibleRect::lazyInit() {
  // A zero size means not yet filled, so a view that reports zero is asked again on the next call.
  if (s_visibleRect.size.width == 0.0f && s_visibleRect.size.height == 0.0f) {
    engine::RenderView* v = view();
    s_visibleRect.origin = v->getVisibleOrigin();
    s_visibleRect.size = v->getVisibleSize();
  }
}

engine::Rect VisibleRect::getVisibleRect() {
  lazyInit();
  return s_visibleRect;
}

// The arguments px and py are expressions over the body's x, y, w and h; the void casts keep the
// unused ones from causing warnings.
#define VISIBLE_POINT(name, px, py)                       \
  engine::Point VisibleRect::name() {                     \
    lazyInit();                                           \
    const float x = s_visibleRect.origin.x;               \
    const float y = s_visibleRect.origin.y;               \
    const float w = s_visibleRect.size.width;             \
    const float h = s_visibleRect.size.height;            \
    (void)x, (void)y, (void)w, (void)h;                   \
    return engine::Point(px, py);                         \
  }

VISIBLE_POINT(left, x, y + h / 2)
VISIBLE_POINT(right, x + w, y + h / 2)
VISIBLE_POINT(top, x + w / 2, y + h)
VISIBLE_POINT(bottom, x + w / 2, y)
VISIBLE_POINT(center, x + w / 2, y + h / 2)
VISIBLE_POINT(leftTop, x, y + h)
VISIBLE_POINT(rightTop, x + w, y + h)
VISIBLE_POINT(leftBottom, x, y)
VISIBLE_POINT(rightBottom, x + w, y)

#undef VISIBLE_POINT

float VisibleRect::getBackToSmallScale() {
  const engine::Size frame = view()->getFrameSize();
  const double w = frame.width;
  const double h = frame.height;
  const double rw = w / 960.0;
  const double rh = h / 640.0;
  // Both branches give the smaller ratio over the larger: 1136 x 640 has rw 1.183 and rh 1, so 1 x
  // 960 / 1136 = 0.845.
  return static_cast<float>(rw >= rh ? rh * (960.0 / w) : rw * (640.0 / h));
}
