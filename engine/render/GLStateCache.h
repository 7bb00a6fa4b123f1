#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Vertex attribute indices of every engine program.
enum VertexAttrib : GLuint {
  kVertexAttribPosition = 0,
  kVertexAttribColor = 1,
  kVertexAttribTexCoords = 2,
};

// Flags for GLStateCache::enableVertexAttribs.
enum VertexAttribFlag : unsigned {
  kVertexAttribFlagNone = 0,
  kVertexAttribFlagPosition = 1u << 0,
  kVertexAttribFlagColor = 1u << 1,
  kVertexAttribFlagTexCoords = 1u << 2,
  kVertexAttribFlagPosColorTex =
      kVertexAttribFlagPosition | kVertexAttribFlagColor | kVertexAttribFlagTexCoords,
};

// The GL state the engine sets, cached so that unchanged values cost no GL call. Code that
// draws by itself sets program, texture, blending and attributes through here: each call first
// draws the quads the renderer has batched (they were meant for the state as it was). Without a
// GL context every call does nothing.
class GLStateCache {
 public:
  static void useProgram(GLuint program);
  static void deleteProgram(GLuint program);
  static void bindTexture2D(GLuint texture);
  static void deleteTexture(GLuint texture);
  // (GL_ONE, GL_ZERO) turns blending off.
  static void blendFunc(GLenum src, GLenum dst);
  static void enableVertexAttribs(unsigned flags);
  // Frame buffer binding (the screen and render textures).
  static void bindFramebuffer(GLuint framebuffer);
  static GLuint getBoundFramebuffer();
  // Forgets the cached values (after GL calls made around the cache).
  static void invalidate();
};

}  // namespace engine
