#pragma once

namespace engine {

// A width and height in points.
struct Size {
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float width, float height) : width(width), height(height) {}

  Size operator*(float factor) const { return Size(width * factor, height * factor); }
  bool operator==(const Size& other) const {
    return width == other.width && height == other.height;
  }
  bool operator!=(const Size& other) const { return !(*this == other); }
  bool equals(const Size& other) const { return *this == other; }
};

}  // namespace engine
