#pragma once

namespace engine {

// Colour with 8-bit components (red, green, blue).
struct Color3B {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;

  constexpr Color3B() = default;
  constexpr Color3B(unsigned char r, unsigned char g, unsigned char b) : r(r), g(g), b(b) {}
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
  bool equals(const Color3B& o) const { return *this == o; }
};

// Colour with 8-bit components and alpha.
struct Color4B {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
  unsigned char a = 0;

  constexpr Color4B() = default;
  constexpr Color4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
      : r(r), g(g), b(b), a(a) {}
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color4B& o) const { return !(*this == o); }
  bool equals(const Color4B& o) const { return *this == o; }
};

// Colour with float components (0 to 1 when drawn; other values are allowed in settings).
struct Color4F {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color4F() = default;
  constexpr Color4F(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
  bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color4F& o) const { return !(*this == o); }
  bool equals(const Color4F& o) const { return *this == o; }
};

namespace colors {
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kBlack{0, 0, 0};
}  // namespace colors

}  // namespace engine
