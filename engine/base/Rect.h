#pragma once

#include "engine/base/Point.h"
#include "engine/base/Size.h"

namespace engine {

// An axis-aligned rectangle: origin is the lower-left corner when the size is positive.
struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : origin(x, y), size(width, height) {}
  constexpr Rect(const Point& origin, const Size& size) : origin(origin), size(size) {}

  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width / 2.0f; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height / 2.0f; }
  float getMaxY() const { return origin.y + size.height; }

  // Edges included.
  bool containsPoint(const Point& point) const;
  // True when the rectangles overlap or touch.
  bool intersectsRect(const Rect& other) const;

  bool operator==(const Rect& other) const {
    return origin == other.origin && size == other.size;
  }
  bool operator!=(const Rect& other) const { return !(*this == other); }
  bool equals(const Rect& other) const { return *this == other; }
};

}  // namespace engine
