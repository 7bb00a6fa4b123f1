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

#include <algorithm>

#include "engine/base/AffineTransform.h"

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
  const Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                      apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Point& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
  AffineTransform r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

AffineTransform AffineTransform::invert() const {
  const float det = a * d - b * c;
  if (det == 0.0f) return AffineTransform();
  AffineTransform r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.tx = (c * ty - d * tx) / det;
  r.ty = (b * tx - a * ty) / det;
  return r;
}

}  // namespace engine
