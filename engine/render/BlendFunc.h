#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Source and destination factors of the blend equation (OpenGL ES 2 blend factors). (GL_ONE,
// GL_ZERO) draws without blending.
struct BlendFunc {
  GLenum src = GL_ONE;
  GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

  constexpr BlendFunc() = default;
  constexpr BlendFunc(GLenum src, GLenum dst) : src(src), dst(dst) {}
  bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  // No blending.
  static const BlendFunc DISABLE;
  // Pictures whose colour is multiplied by alpha (every picture the engine loads).
  static const BlendFunc ALPHA_PREMULTIPLIED;
  // Straight alpha.
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;
  // Adds the source (weighted by its alpha) to what is there.
  static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

}  // namespace engine
