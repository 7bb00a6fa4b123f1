#pragma once

#include <string>

// One resolution set: a design size and the resource folder that serves it.
struct APixelInfo {
  float width = 0.0f;
  float height = 0.0f;
  float scale = 0.0f;
  std::string folder;
};
