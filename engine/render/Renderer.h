#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class GLProgram;

// Collects textured quads and draws those that share a texture, a program and a blend function
// in one draw call. Quads are taken in node space and moved into eye space with the current
// model-view matrix, so quads of different nodes batch together; the batch is drawn with the
// projection alone. A batch is drawn when the next quad differs in texture, program or blend,
// when it is full, when anyone changes GL state through the state cache, the projection or the
// frame buffer, and at the end of every frame.
//
// It also counts the draw calls of the frame: its own, and those that code drawing by itself
// reports with addDrawCalls.
class Renderer {
 public:
  static Renderer* getInstance();

  void addQuad(const V3F_C4B_T2F_Quad& quad, GLuint texture, GLProgram* program,
               const BlendFunc& blend);
  // Draws what is pending (nothing when empty or without a context).
  void flush();
  size_t pendingQuads() const { return m_quads.size(); }

  void addDrawCalls(unsigned calls) { m_drawCalls += calls; }
  unsigned getDrawCalls() const { return m_drawCalls; }
  void resetDrawCalls() { m_drawCalls = 0; }

  // Off: every quad is drawn by a call of its own (to compare costs). On by default.
  void setBatchingEnabled(bool enabled);
  bool isBatchingEnabled() const { return m_batching; }

  // While set (not null), every quad is drawn with this program instead of its own (a clipping
  // node draws its stencil with the alpha-test program). Pending quads are drawn first.
  void setProgramOverride(GLProgram* program);
  GLProgram* getProgramOverride() const { return m_programOverride; }

  // Most quads in one call.
  static constexpr size_t kMaxQuads = 8192;

 private:
  Renderer();
  void setupBuffers();

  std::vector<V3F_C4B_T2F_Quad> m_quads;
  GLuint m_texture = 0;
  GLProgram* m_program = nullptr;
  GLProgram* m_programOverride = nullptr;
  BlendFunc m_blend;
  bool m_flushing = false;
  bool m_batching = true;
  unsigned m_drawCalls = 0;
  GLuint m_vertexBuffer = 0;
  GLuint m_indexBuffer = 0;
};

}  // namespace engine
