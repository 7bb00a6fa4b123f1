#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A sprite drawn in grey (NTSC luminance, the texel's alpha kept; the sprite's colour and
// opacity do not reach the pixels), with a grey program of its own for every instance.
class BYGraySprite : public engine::Sprite {
 public:
  // Null when the picture cannot be loaded.
  static BYGraySprite* create(const std::string& file);
  // Exactly that region of the texture, at its natural size; null when it cannot be made.
  static BYGraySprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);

  ~BYGraySprite() override;

  // Every initialisation of the sprite passes through here. GL errors of the set-up are logged
  // and do not make it fail.
  bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) override;
  using engine::Sprite::initWithTexture;
  void draw() override;
};
