#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Point.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

// A node that draws shapes kept until clear(): filled polygons with a border. Colours are
// straight (not premultiplied) components 0..1, drawn with alpha blending in the node's space.
class DrawNode : public Node {
 public:
  static DrawNode* create();
  bool init() override;

  // A polygon of count corners (a fan from the first corner: convex polygons fill exactly),
  // filled with the fill colour; with a border width above 0, every edge is covered by a band
  // of that width on both sides of it in the border colour, drawn over the fill. Fewer than 3
  // corners, or no corners, draw nothing (logged).
  void drawPolygon(const Point* verts, unsigned int count, const Color4F& fill, float borderWidth,
                   const Color4F& border);
  void clear();
  // Triangles to draw, three vertices each.
  const std::vector<V2F_C4F>& getTriangles() const { return m_triangles; }

  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

  void draw() override;

 private:
  void addTriangle(const Point& a, const Point& b, const Point& c, const Color4F& color);

  std::vector<V2F_C4F> m_triangles;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
