#pragma once

// The grey sprite's texture forms as the scripts call them: never rotated.

#include "Classes/EngineExt/sprite/GraySprite.h"

namespace bindings {

inline GraySprite* graySpriteCreateWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
  return GraySprite::createWithTexture(texture, rect, false);
}
inline bool graySpriteInitWithTexture(GraySprite* self, engine::Texture2D* texture,
                                      const engine::Rect& rect) {
  return self->initWithTexture(texture, rect, false);
}

}  // namespace bindings
