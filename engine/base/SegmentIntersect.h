#pragma once

#include "engine/base/Point.h"

namespace engine {

// True when segment a1-a2 and segment b1-b2 share a point, end points included. Parallel
// segments (collinear ones too) and segments of zero length give false.
bool segmentIntersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2);

}  // namespace engine
