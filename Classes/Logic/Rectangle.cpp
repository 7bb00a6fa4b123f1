#include "Classes/Logic/Rectangle.h"

#include "engine/base/SegmentIntersect.h"

namespace zef {

Rectangle::Rectangle() : x(0), y(0), width(0), height(0) {}

Rectangle::Rectangle(int x, int y, int width, int height)
    : x(x), y(y), width(width), height(height) {}

Rectangle::Rectangle(const Rectangle& other)
    : engine::Ref(), x(other.x), y(other.y), width(other.width), height(other.height) {}

Rectangle& Rectangle::operator=(const Rectangle& other) {
  x = other.x;
  y = other.y;
  width = other.width;
  height = other.height;
  return *this;
}

Rectangle::~Rectangle() = default;

void Rectangle::setRect(int newX, int newY, int newWidth, int newHeight) {
  x = newX;
  y = newY;
  width = newWidth;
  height = newHeight;
}

bool Rectangle::equals(const Rectangle& other) const {
  return x == other.x && y == other.y && width == other.width && height == other.height;
}

bool Rectangle::containsPoint(int px, int py) const {
  return getMinX() <= px && px <= getMaxX() && getMinY() <= py && py <= getMaxY();
}

bool Rectangle::intersectsRect(const Rectangle& other) const {
  return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
           getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

Rectangle& Rectangle::offset(int deltaX, int deltaY) {
  x += deltaX;
  y += deltaY;
  return *this;
}

void Rectangle::intersect(const Rectangle& other) {
  const int right = getMaxX() < other.getMaxX() ? getMaxX() : other.getMaxX();
  const int top = getMaxY() < other.getMaxY() ? getMaxY() : other.getMaxY();
  const int left = x > other.x ? x : other.x;
  const int bottom = y > other.y ? y : other.y;
  if (right < left || top < bottom) {
    setRect(0, 0, 0, 0);
    return;
  }
  setRect(left, bottom, right - left, top - bottom);
}

bool Rectangle::ccpSegmentIntersectWithRect(const engine::Point& p1,
                                            const engine::Point& p2) const {
  const engine::Point bottomLeft(static_cast<float>(x), static_cast<float>(y));
  const engine::Point topLeft(static_cast<float>(x), static_cast<float>(y + height));
  const engine::Point bottomRight(static_cast<float>(x + width), static_cast<float>(y));
  const engine::Point topRight(static_cast<float>(x + width), static_cast<float>(y + height));
  return engine::segmentIntersect(p1, p2, bottomLeft, topLeft) ||
         engine::segmentIntersect(p1, p2, bottomLeft, bottomRight) ||
         engine::segmentIntersect(p1, p2, topRight, topLeft) ||
         engine::segmentIntersect(p1, p2, topRight, bottomRight);
}

}  // namespace zef
