#include <cmath>

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/SegmentIntersect.h"

namespace engine {

float Point::getLength() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(const Point& point) const {
  return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
         point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
  return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
           getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

bool segmentIntersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2) {
  // Solve a1 + s*(a2-a1) = b1 + t*(b2-b1) in double precision.
  const double ax = double(a2.x) - a1.x, ay = double(a2.y) - a1.y;
  const double bx = double(b2.x) - b1.x, by = double(b2.y) - b1.y;
  const double denominator = ax * by - ay * bx;
  if (denominator == 0.0) return false;
  const double cx = double(b1.x) - a1.x, cy = double(b1.y) - a1.y;
  // s = sNum / denominator and t = tNum / denominator must both lie in [0, 1]; compared without
  // dividing so that end points meet exactly.
  double sNum = cx * by - cy * bx;
  double tNum = cx * ay - cy * ax;
  double den = denominator;
  if (den < 0.0) {
    den = -den;
    sNum = -sNum;
    tNum = -tNum;
  }
  return sNum >= 0.0 && sNum <= den && tNum >= 0.0 && tNum <= den;
}

}  // namespace engine
