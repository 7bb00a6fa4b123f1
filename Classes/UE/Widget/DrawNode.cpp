/*
 * Forwards polygons to the engine's draw node, first copying an engine point array into contiguous
 * memory when the points come in that form.
 */
#include "Classes/UE/Widget/DrawNode.h"

#include <vector>

DrawNode* DrawNode::create() { return engine::createAutoreleased<DrawNode>(); }

void DrawNode::drawPolygon(const engine::Point* verts, unsigned int count,
                           const engine::Color4F& fill, float borderWidth,
                           const engine::Color4F& border) {
  engine::DrawNode::drawPolygon(verts, count, fill, borderWidth, border);
}

void DrawNode::drawPolygon2(engine::PointArray* points, const engine::Color4F& fill,
                            float borderWidth, const engine::Color4F& border) {
  const unsigned int n = points ? points->count() : 0;
  // The array hands out points one at a time, while drawPolygon needs a plain pointer. The copy
  // lives until the call below returns.
  std::vector<engine::Point> copy;
  copy.reserve(n);
  for (unsigned int i = 0; i < n; ++i) copy.push_back(points->getControlPointAtIndex(i));
  drawPolygon(copy.data(), n, fill, borderWidth, border);
}
