#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}

// A composed nine-piece texture and its nine regions (texture points, origin at the top-left
// corner, y down) with a sprite frame for each. Slots: 0 centre, 1 left edge, 2 right edge,
// 3 top edge, 4 bottom edge, 5 bottom-left, 6 bottom-right, 7 top-left, 8 top-right corner.
class TextureInfo : public engine::Ref {
 public:
  static constexpr int kRegions = 9;

  // The rectangles start empty.
  static TextureInfo* create(engine::Texture2D* texture);
  ~TextureInfo() override;

  // Frames on the texture for the nine rectangles (replacing earlier ones).
  void initSpirteFrame();

  engine::Texture2D* getTexture() const { return m_texture; }
  engine::Rect rects[kRegions];
  engine::SpriteFrame* getFrame(int slot) const {
    return slot >= 0 && slot < kRegions ? m_frames[slot] : nullptr;
  }

 private:
  TextureInfo() = default;
  engine::Texture2D* m_texture = nullptr;              // retained
  engine::SpriteFrame* m_frames[kRegions] = {};        // retained
};
