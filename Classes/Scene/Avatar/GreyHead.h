#pragma once

namespace engine {
struct Rect;
class Sprite;
class Texture2D;
}  // namespace engine

// The grey picture of a region of a texture, at its natural size; null when it cannot be made.
engine::Sprite* makeGreyHeadSprite(engine::Texture2D* texture, const engine::Rect& rect);

// SEAM: true while makeGreyHeadSprite cannot make grey sprites (see GreyHead.cpp); set to false
// together with filling it in.
constexpr bool kGreyHeadSeamOpen = true;
