#pragma once

#include "engine/base/PointArray.h"
#include "engine/draw/DrawNode.h"

// The engine's draw node with a polygon drawn from an engine point array (the form in which
// scripts build a list of points).
class DrawNode : public engine::DrawNode {
 public:
  static DrawNode* create();

  void drawPolygon(const engine::Point* verts, unsigned int count, const engine::Color4F& fill,
                   float borderWidth, const engine::Color4F& border);
  // The points of the array in order; a null array draws nothing.
  void drawPolygon2(engine::PointArray* points, const engine::Color4F& fill, float borderWidth,
                    const engine::Color4F& border);
};
