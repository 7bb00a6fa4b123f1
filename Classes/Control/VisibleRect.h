#pragma once

#include "engine/base/Point.h"
#include "engine/base/Rect.h"

// The visible rectangle (the design coordinates that the engine's view really shows) and its
// nine anchor points. The rectangle is taken from the view on first use and kept for the process,
// also when the view changes. Main thread only.
class VisibleRect {
 public:
  static engine::Rect getVisibleRect();

  static engine::Point left();
  static engine::Point right();
  static engine::Point top();
  static engine::Point bottom();
  static engine::Point center();
  static engine::Point leftTop();
  static engine::Point rightTop();
  static engine::Point leftBottom();
  static engine::Point rightBottom();

  // Fills the rectangle from the view when it is still empty.
  static void lazyInit();

  // min(rw, rh) / max(rw, rh) with rw, rh the frame size over the 960 x 640 design size: 1 for
  // a frame of the design's aspect, below 1 otherwise.
  static float getBackToSmallScale();

 private:
  static engine::Rect s_visibleRect;
};
