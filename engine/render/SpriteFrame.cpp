/*
 * Pairs a retained texture with the region and trimming data needed to show part of it. The create
 * methods end in initWithTexture and return an autoreleased frame, which the caller must retain to
 * keep.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Treats the region as untrimmed and unrotated: a 30 x 40 rect gives an original size of 30 x 40
// and a default offset.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
  SpriteFrame* frame = new SpriteFrame();
  if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame::~SpriteFrame() { ENGINE_SAFE_RELEASE_NULL(m_texture); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Point& offset, const Size& originalSize) {
  setTexture(texture);
  m_rect = rect;
  m_rotated = rotated;
  m_offset = offset;
  m_originalSize = originalSize;
  return true;
}

// The new texture is retained before the old one is released, and setting the current texture
// again changes nothing.
void SpriteFrame::setTexture(Texture2D* texture) {
  if (texture == m_texture) return;
  ENGINE_SAFE_RETAIN(texture);
  ENGINE_SAFE_RELEASE(m_texture);
  m_texture = texture;
}

// Multiplies origin and size by the content scale factor: at 2, (10, 20, 30, 40) becomes (20, 40,
// 60, 80). Width and height are not swapped for a rotated frame.
Rect SpriteFrame::getRectInPixels() const {
  const float s = Director::getInstance()->getContentScaleFactor();
  return Rect(m_rect.origin.x * s, m_rect.origin.y * s, m_rect.size.width * s,
              m_rect.size.height * s);
}

}  // namespace engine
