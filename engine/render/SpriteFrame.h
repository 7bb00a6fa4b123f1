#pragma once

#include <string>

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class Texture2D;

// A region of a texture to show in a sprite: the rectangle (points; for a rotated frame the
// region lies turned by 90 degrees clockwise in the texture, its width along the texture's y),
// the offset of the trimmed region's centre from the centre of the original picture, and the
// original (untrimmed) size. The frame retains its texture.
class SpriteFrame : public Ref {
 public:
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                        const Point& offset, const Size& originalSize);
  // The texture of the picture file (through the texture cache); null when it cannot be loaded.
  static SpriteFrame* create(const std::string& filename, const Rect& rect);

  SpriteFrame() = default;
  ~SpriteFrame() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                       const Size& originalSize);

  Texture2D* getTexture() const { return m_texture; }
  void setTexture(Texture2D* texture);
  const Rect& getRect() const { return m_rect; }
  Rect getRectInPixels() const;
  bool isRotated() const { return m_rotated; }
  const Point& getOffset() const { return m_offset; }
  const Size& getOriginalSize() const { return m_originalSize; }

 private:
  Texture2D* m_texture = nullptr;
  Rect m_rect;
  bool m_rotated = false;
  Point m_offset;
  Size m_originalSize;
};

}  // namespace engine
