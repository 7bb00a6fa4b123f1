#pragma once

#include "engine/base/Point.h"
#include "engine/base/Ref.h"

namespace zef {

// Integer rectangle of the battle: hit boxes, layer bounds, brush clipping. x, y is the
// bottom-left corner in map space (y upward). Values are stored as given: a width or height of
// 0 or less is an empty rectangle to its users. Copies take the four values only.
class Rectangle : public engine::Ref {
 public:
  Rectangle();
  Rectangle(int x, int y, int width, int height);
  Rectangle(const Rectangle& other);
  Rectangle& operator=(const Rectangle& other);
  ~Rectangle() override;

  void setRect(int x, int y, int width, int height);
  bool equals(const Rectangle& other) const;

  int getMinX() const { return x; }
  int getMinY() const { return y; }
  int getMaxX() const { return x + width; }
  int getMaxY() const { return y + height; }
  int getMidX() const { return x + width / 2; }
  int getMidY() const { return y + height / 2; }

  // All four edges are inside.
  bool containsPoint(int px, int py) const;
  // Rectangles that touch along an edge or at a corner intersect.
  bool intersectsRect(const Rectangle& other) const;
  Rectangle& offset(int deltaX, int deltaY);
  // Replaces this rectangle by its overlap with other; (0, 0, 0, 0) when they do not overlap.
  void intersect(const Rectangle& other);
  // True when the segment p1-p2 crosses one of the four edges.
  bool ccpSegmentIntersectWithRect(const engine::Point& p1, const engine::Point& p2) const;

  int x;
  int y;
  int width;
  int height;
};

}  // namespace zef
