/*
 * Chooses a resolution set in one walk over the table: an exact size match ends the search, a set
 * of the window's aspect beats the others, and failing both the smaller of the width and height
 * ratios is the scale. Scales are compared by distance, where near ones tie, and on a tie the
 * earlier row stays.
 */
#include "Classes/Control/ViewAutoScale.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/log/Log.h"

namespace {

// |s - 1| after the difference is truncated toward zero to a 32-bit integer. A NaN, or a value
// whose truncation lies outside the 32-bit range, counts as the largest int: it is never
// preferred.
int64_t distance(float s) {
  const float d = s - 1.0f;
  if (std::isnan(d) || d >= 2147483648.0f || d <= -2147483649.0f) return INT_MAX;
  // A scale of 0.5 gives 0 and 2.7 gives 1, so all scales strictly between 0 and 2 tie.
  const int64_t t = static_cast<int32_t>(d);
  const int64_t a = t < 0 ? -t : t;
  return a > INT_MAX ? INT_MAX : a;
}

}  // namespace

std::vector<APixelInfo> ViewAutoScale::testData() {
  return {
      {800, 480, 1.0f, "res-800x480"}, {1024, 768, 1.0f, "res-1024x768"},
      {960, 640, 1.0f, "res-960x640"}, {480, 320, 1.0f, "res-800x480"},
      {624, 416, 1.0f, "res-800x480"},
  };
}

void ViewAutoScale::copyPixeInfo(const APixelInfo& source, APixelInfo& destination) {
  destination.width = source.width;
  destination.height = source.height;
  destination.scale = source.scale;
  destination.folder = source.folder;
}

void ViewAutoScale::demo(float width, float height) {
  // Scale -10 has distance 11, so the first row with a closer scale replaces this starting value.
  APixelInfo best{0, 0, -10.0f, ""};
  bool sameAspectSeen = false;
  const float windowAspect = width / height;
  for (const APixelInfo& row : testData()) {
    if (row.width == width && row.height == height) {
      copyPixeInfo(row, best);
      break;
    }
    const float e = row.width / width;
    if (row.width / row.height == windowAspect) {
      // The first set of the same aspect replaces any earlier choice: for 1920 x 1280, 800 x 480
      // at 0.375 gives way to 960 x 640 at 0.5, and 480 x 320 then only ties.
      if (!sameAspectSeen || distance(best.scale) > distance(e)) {
        copyPixeInfo(row, best);
        best.scale = e;
      }
      sameAspectSeen = true;
    } else if (!sameAspectSeen) {
      const float byHeight = row.height / height;
      const float m = byHeight < e ? byHeight : e;
      if (distance(best.scale) > distance(m)) {
        copyPixeInfo(row, best);
        best.scale = m;
      }
    }
  }
  engine::log("demo: window size(%f, %f), use config:(%f,, %f), scale=%f", width, height,
              best.width, best.height, best.scale);
}
