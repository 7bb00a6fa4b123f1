#pragma once

#include "engine/base/Color.h"

namespace engine {

struct Vertex3F {
  float x = 0, y = 0, z = 0;
};

struct Tex2F {
  float u = 0, v = 0;
};

// One vertex of a textured, coloured quad: 24 bytes (position 3 floats, colour 4 bytes taken as
// normalised, texture coordinate 2 floats).
struct V3F_C4B_T2F {
  Vertex3F vertices;
  Color4B colors;
  Tex2F texCoords;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout");

// The four corners of a quad, in the order top-left, bottom-left, top-right, bottom-right (a
// triangle strip).
struct V3F_C4B_T2F_Quad {
  V3F_C4B_T2F tl;
  V3F_C4B_T2F bl;
  V3F_C4B_T2F tr;
  V3F_C4B_T2F br;
};

// A coloured vertex without texture (colour layers): position 2 floats, colour 4 floats.
struct V2F_C4F {
  float x = 0, y = 0;
  Color4F color;
};

}  // namespace engine
