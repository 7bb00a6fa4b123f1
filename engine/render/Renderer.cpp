/*
 * Gathers quads into one batch and sends it to GL with a single indexed draw. addQuad transforms
 * the vertices and starts or extends the batch; flush uploads and draws it with the projection
 * current at that moment, then empties it. The batch's texture, program and blend function are
 * fixed by its first quad, and the program is retained until the flush.
 */
#include "engine/render/Renderer.h"

#include <cstddef>

#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"

namespace engine {

Renderer* Renderer::getInstance() {
  static Renderer* renderer = new Renderer();
  return renderer;
}

Renderer::Renderer() { m_quads.reserve(256); }

void Renderer::setBatchingEnabled(bool enabled) {
  flush();
  m_batching = enabled;
}

// The override is not retained here, so the caller keeps it alive until it is replaced or cleared.
void Renderer::setProgramOverride(GLProgram* program) {
  if (program == m_programOverride) return;
  flush();
  m_programOverride = program;
}

// The override is applied before the batch comparison, so quads with different programs of their
// own can still share a batch. With batching off, a quad stays pending until the next one arrives
// or something else flushes.
void Renderer::addQuad(const V3F_C4B_T2F_Quad& quad, GLuint texture, GLProgram* program,
                       const BlendFunc& blend) {
  if (m_programOverride) program = m_programOverride;
  if (!program || !GLContext::getInstance()->isAvailable()) return;
  if (!m_quads.empty() && (texture != m_texture || program != m_program || blend != m_blend ||
                           m_quads.size() >= kMaxQuads || !m_batching)) {
    flush();
  }
  if (m_quads.empty()) {
    m_texture = texture;
    m_program = program;
    m_program->retain();
    m_blend = blend;
  }
  const Mat4& mv = MatrixStack::getInstance()->getModelView();
  // Works on a copy, so the caller's quad stays in node space and can be submitted again. Later
  // model-view changes do not affect it.
  V3F_C4B_T2F_Quad q = quad;
  for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
    mv.transformPoint(v->vertices.x, v->vertices.y, v->vertices.z, v->vertices.x, v->vertices.y,
                      v->vertices.z);
  }
  m_quads.push_back(q);
}

// The index pattern never changes, so it is built once for the largest batch. Quad 1 gets 4, 5, 6,
// 6, 5, 7. The highest index is 8192 * 4 - 1 = 32767, which fits in GLushort; raising kMaxQuads
// above 16384 would overflow it.
void Renderer::setupBuffers() {
  glGenBuffers(1, &m_vertexBuffer);
  glGenBuffers(1, &m_indexBuffer);
  std::vector<GLushort> indices(kMaxQuads * 6);
  for (size_t i = 0; i < kMaxQuads; ++i) {
    const GLushort base = static_cast<GLushort>(i * 4);
    // tl, bl, tr and tr, bl, br
    indices[i * 6 + 0] = base;
    indices[i * 6 + 1] = static_cast<GLushort>(base + 1);
    indices[i * 6 + 2] = static_cast<GLushort>(base + 2);
    indices[i * 6 + 3] = static_cast<GLushort>(base + 2);
    indices[i * 6 + 4] = static_cast<GLushort>(base + 1);
    indices[i * 6 + 5] = static_cast<GLushort>(base + 3);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
}

void Renderer::flush() {
  if (m_flushing || m_quads.empty()) return;
  // The state cache calls below flush in turn; this flag stops them from drawing the same batch
  // again.
  m_flushing = true;
  if (GLContext::getInstance()->isAvailable()) {
    if (m_vertexBuffer == 0) setupBuffers();
    GLStateCache::useProgram(m_program->getProgram());
    m_program->setUniformMVP(MatrixStack::getInstance()->getProjection());
    GLStateCache::bindTexture2D(m_texture);
    GLStateCache::blendFunc(m_blend.src, m_blend.dst);
    GLStateCache::enableVertexAttribs(kVertexAttribFlagPosColorTex);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_quads.size() * sizeof(V3F_C4B_T2F_Quad)),
                 m_quads.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_quads.size() * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    // Client-side arrays for code that draws by itself.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ++m_drawCalls;
  }
  // Runs without a context too, so the quads are then dropped. Clearing comes before the release,
  // and m_flushing is still set, so a flush entered while the program is being destroyed does
  // nothing.
  m_quads.clear();
  m_program->release();
  m_program = nullptr;
  m_flushing = false;
}

}  // namespace engine
