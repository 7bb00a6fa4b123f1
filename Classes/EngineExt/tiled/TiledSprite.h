#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A sprite showing a framed picture drawn once from nine picture files (prefix + "1.png" ...
// prefix + "9.png", numbered from the top-left corner clockwise, 9 the centre) and kept in the
// texture cache under prefix + ".png": a second sprite with the same prefix shows the first
// one's picture whatever its size. Bands hold whole tiles only (a shorter band keeps a
// transparent gap at its end). Null (logged) when a file is missing or the size is refused.
class TiledSprite : public engine::Sprite {
 public:
  static TiledSprite* create(const std::string& prefix, float width, float height);
  bool initWithPieces(const std::string& prefix, float width, float height);
};
