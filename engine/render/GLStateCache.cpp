/*
 * Remembers the last GL values set through it and skips GL calls that would repeat them, sharing
 * one file-wide record across the static methods. The setters and deleters first go through
 * ready(), which draws the renderer's pending quads. That flush itself sets state through these
 * methods, so comparisons with the record must come after it.
 */
#include "engine/render/GLStateCache.h"

#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// No real object name or blend factor is expected to equal this value, so the first comparison
// fails and the GL call is made.
constexpr GLuint kUnknown = 0xFFFFFFFFu;

// kUnknown: not known (after a context change or an invalidate), so the next call sets it.
struct State {
  GLuint program = kUnknown;
  GLuint texture = kUnknown;
  int blending = -1;  // -1 unknown, 0 off, 1 on
  GLenum src = kUnknown;
  GLenum dst = kUnknown;
  int attribs[3] = {-1, -1, -1};
  GLuint framebuffer = kUnknown;
};
State g_state;

// Flushes even when the requested value turns out to be unchanged. A call made from inside
// Renderer::flush comes back here, but the renderer's own guard makes that nested flush return at
// once.
bool ready() {
  if (!GLContext::getInstance()->isAvailable()) return false;
  Renderer::getInstance()->flush();
  return true;
}
}  // namespace

void GLStateCache::invalidate() { g_state = State(); }

void GLStateCache::useProgram(GLuint program) {
  if (!ready() || g_state.program == program) return;
  g_state.program = program;
  glUseProgram(program);
}

// Pending quads may still need the program, so they are drawn before it goes. Forgetting the
// cached name matters because GL may hand the same number to a later program, and useProgram would
// then skip binding it.
void GLStateCache::deleteProgram(GLuint program) {
  if (program == 0 || !ready()) return;
  if (g_state.program == program) g_state.program = kUnknown;
  glDeleteProgram(program);
}

void GLStateCache::bindTexture2D(GLuint texture) {
  if (!ready() || g_state.texture == texture) return;
  g_state.texture = texture;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture) {
  if (texture == 0 || !ready()) return;
  if (g_state.texture == texture) g_state.texture = kUnknown;
  glDeleteTextures(1, &texture);
}

// With blending off, the factors are neither sent nor recorded, so src and dst still describe what
// GL holds. Going from blending to (GL_ONE, GL_ZERO) and back to the earlier pair costs only a
// disable and an enable.
void GLStateCache::blendFunc(GLenum src, GLenum dst) {
  if (!ready()) return;
  const int blending = (src == GL_ONE && dst == GL_ZERO) ? 0 : 1;
  if (blending != g_state.blending) {
    if (blending) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    g_state.blending = blending;
  }
  if (blending && (g_state.src != src || g_state.dst != dst)) {
    glBlendFunc(src, dst);
    g_state.src = src;
    g_state.dst = dst;
  }
}

// Attributes not named in flags are switched off. For example, flags 5 (position and texture
// coordinates) leaves 0 and 2 on and 1 off.
void GLStateCache::enableVertexAttribs(unsigned flags) {
  if (!ready()) return;
  for (GLuint i = 0; i < 3; ++i) {
    const int want = (flags & (1u << i)) ? 1 : 0;
    if (g_state.attribs[i] == want) continue;
    if (want) glEnableVertexAttribArray(i);
    else glDisableVertexAttribArray(i);
    g_state.attribs[i] = want;
  }
}

void GLStateCache::bindFramebuffer(GLuint framebuffer) {
  if (!ready() || g_state.framebuffer == framebuffer) return;
  g_state.framebuffer = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Asks GL only while the binding is unknown and keeps the answer. It does not flush, and returns 0
// without a context.
GLuint GLStateCache::getBoundFramebuffer() {
  if (!GLContext::getInstance()->isAvailable()) return 0;
  if (g_state.framebuffer == kUnknown) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    g_state.framebuffer = static_cast<GLuint>(bound);
  }
  return g_state.framebuffer;
}

}  // namespace engine
