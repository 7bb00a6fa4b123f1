#pragma once

#include "engine/base/Point.h"
#include "engine/base/Rect.h"

namespace engine {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  static AffineTransform identity() { return AffineTransform(); }

  Point apply(const Point& p) const { return Point(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
  // The axis-aligned box around the transformed rectangle.
  Rect apply(const Rect& r) const;
  // this after other: (this x other)(p) = this(other(p)).
  AffineTransform concat(const AffineTransform& other) const;
  // The inverse; identity for a transform that cannot be inverted (a zero scale).
  AffineTransform invert() const;
};

}  // namespace engine
