#include "engine/draw/DrawNode.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

namespace engine {

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

bool DrawNode::init() {
  if (!Node::init()) return false;
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionColor));
  return true;
}

void DrawNode::addTriangle(const Point& a, const Point& b, const Point& c, const Color4F& color) {
  for (const Point& p : {a, b, c}) {
    V2F_C4F v;
    v.x = p.x;
    v.y = p.y;
    v.color = color;
    m_triangles.push_back(v);
  }
}

void DrawNode::drawPolygon(const Point* verts, unsigned int count, const Color4F& fill,
                           float borderWidth, const Color4F& border) {
  if (!verts || count < 3) {
    log("DrawNode: a polygon needs 3 corners, %u given", verts ? count : 0u);
    return;
  }
  for (unsigned int i = 1; i + 1 < count; ++i) addTriangle(verts[0], verts[i], verts[i + 1], fill);
  if (!(borderWidth > 0)) return;
  for (unsigned int i = 0; i < count; ++i) {
    const Point a = verts[i];
    const Point b = verts[(i + 1) % count];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) continue;
    const Point normal(-dy / length * borderWidth, dx / length * borderWidth);
    addTriangle(a + normal, a - normal, b + normal, border);
    addTriangle(b + normal, a - normal, b - normal, border);
  }
}

void DrawNode::clear() { m_triangles.clear(); }

void DrawNode::draw() {
  if (m_triangles.empty() || !m_shaderProgram || !GLContext::getInstance()->isAvailable()) return;
  Renderer::getInstance()->flush();
  m_shaderProgram->use();
  m_shaderProgram->setUniformsForBuiltins();
  GLStateCache::enableVertexAttribs(kVertexAttribFlagPosition | kVertexAttribFlagColor);
  const auto* base = reinterpret_cast<const unsigned char*>(m_triangles.data());
  glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(V2F_C4F), base);
  glVertexAttribPointer(kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, sizeof(V2F_C4F),
                        base + offsetof(V2F_C4F, color));
  GLStateCache::blendFunc(m_blendFunc.src, m_blendFunc.dst);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_triangles.size()));
  Renderer::getInstance()->addDrawCalls(1);
}

}  // namespace engine
