#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A framed picture of any size from a nine-piece frame of the tiled atlas. Frames whose name
// contains "button" are composed at the size and shown whole; others are re-tiled from a
// texture of a fixed size (512 x 128 for names with "sb-1", else 128 x 256) by sprites of its
// nine regions in a child batch node (tag 10086) over the 80 x 80 blank frame
// "public/blank.png", which the sprite itself shows.
class GuiTiledSprite : public engine::Sprite {
 public:
  static constexpr int kBatchTag = 10086;

  static GuiTiledSprite* create();
  static GuiTiledSprite* create(const std::string& frameName);
  static GuiTiledSprite* create(const std::string& frameName, float width, float height);

  // Names the frame only (no picture is loaded).
  bool initWithFile(const std::string& frameName) override;
  bool initWithFile(const std::string& frameName, float width, float height);
  // Builds the picture for the size (below 10 points either way: the blank frame only). A
  // second call replaces the first one's tiling.
  void setPrefferedSize(const engine::Size& size);
  // Re-tiles the target size from the frame's texture composed at w x h.
  void puzzePic(int w, int h);
  engine::Size getTiledSpriteSize() const;
  void setAnchorPoint(const engine::Point& point) override;

  const std::string& getFrameName() const { return m_frameName; }

 private:
  std::string m_frameName;
  engine::Point m_anchorCopy;
  int m_targetWidth = 0;
  int m_targetHeight = 0;
};
