#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A sprite drawn in grey like BYGraySprite, whose program is shared by every GraySprite through
// the shader cache under "Shader_GraySprite" (made by the first one initialised).
class GraySprite : public engine::Sprite {
 public:
  static constexpr const char* kShaderKey = "Shader_GraySprite";

  static GraySprite* create();
  static GraySprite* create(const std::string& file);
  static GraySprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect,
                                       bool rotated);

  ~GraySprite() override;

  // The whole texture, not rotated.
  bool initWithTexture(engine::Texture2D* texture) override;
  bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;
  using engine::Sprite::initWithTexture;
  void draw() override;
};
