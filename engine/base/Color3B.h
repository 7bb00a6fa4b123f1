#pragma once

#include <cstdint>

namespace engine {

// An opaque colour, 8 bits per channel.
struct Color3B {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r, uint8_t g, uint8_t b) : r(r), g(g), b(b) {}

  bool operator==(const Color3B& other) const {
    return r == other.r && g == other.g && b == other.b;
  }
  bool operator!=(const Color3B& other) const { return !(*this == other); }
  bool equals(const Color3B& other) const { return *this == other; }

  static constexpr Color3B white() { return Color3B(255, 255, 255); }
  static constexpr Color3B black() { return Color3B(0, 0, 0); }
};

}  // namespace engine
