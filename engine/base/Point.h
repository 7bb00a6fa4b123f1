#pragma once

namespace engine {

// A position or vector in points.
struct Point {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Point() = default;
  constexpr Point(float x, float y) : x(x), y(y) {}

  Point operator+(const Point& other) const { return Point(x + other.x, y + other.y); }
  Point operator-(const Point& other) const { return Point(x - other.x, y - other.y); }
  Point operator-() const { return Point(-x, -y); }
  Point operator*(float factor) const { return Point(x * factor, y * factor); }
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Point& other) const { return !(*this == other); }
  bool equals(const Point& other) const { return *this == other; }

  float getLength() const;
  float getDistance(const Point& other) const { return (*this - other).getLength(); }
  // z of the cross product (this x other) and the dot product.
  float cross(const Point& other) const { return x * other.y - y * other.x; }
  float dot(const Point& other) const { return x * other.x + y * other.y; }
};

}  // namespace engine
