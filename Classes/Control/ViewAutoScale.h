#pragma once

#include <vector>

#include "Classes/Control/APixelInfo.h"

// The table of resolution sets and a demonstration that picks the set for a window size and
// logs the choice; it changes no state.
class ViewAutoScale {
 public:
  // The five sets: 800 x 480, 1024 x 768, 960 x 640, 480 x 320 and 624 x 416 (scale 1).
  static std::vector<APixelInfo> testData();
  static void copyPixeInfo(const APixelInfo& source, APixelInfo& destination);
  // Logs "demo: window size(...), use config:(...), scale=..." for the set chosen for the window.
  static void demo(float width, float height);
};
