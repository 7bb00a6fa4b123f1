#pragma once

namespace engine {

// A label's horizontal text alignment as a value of its own: 0 left, 1 centre, 2 right.
struct TextHAlignment {
  int code = 0;

  constexpr TextHAlignment() = default;
  constexpr explicit TextHAlignment(int code) : code(code) {}
};

// A label's vertical text alignment: 0 top, 1 centre, 2 bottom.
struct TextVAlignment {
  int code = 0;

  constexpr TextVAlignment() = default;
  constexpr explicit TextVAlignment(int code) : code(code) {}
};

}  // namespace engine
