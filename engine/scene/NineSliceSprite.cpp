/*
 * Cuts a sprite frame into a 3 by 3 grid of sprites and scales them to fill the node's content
 * size. The factories end in initWithSpriteFrame, which retains the frame and makes the pieces;
 * after that a change of size or insets runs layout again, which derives texture rectangles,
 * scales and positions from m_insets, m_original and m_contentSize. The pieces are owned directly,
 * not added as children, so colour and drawing are handed to them explicitly.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("NineSliceSprite: no frame");
    return nullptr;
  }
  NineSliceSprite* sprite = new NineSliceSprite();
  if (sprite->initWithSpriteFrame(frame)) {
    sprite->autorelease();
    return sprite;
  }
  // A failed init may leave some pieces made; the destructor releases those and skips the null
  // slots.
  delete sprite;
  return nullptr;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame) log("NineSliceSprite: no sprite frame named %s", name.c_str());
  return frame ? createWithSpriteFrame(frame) : nullptr;
}

NineSliceSprite* NineSliceSprite::create(const std::string& picture) {
  Texture2D* texture = TextureCache::getInstance()->addImage(picture);
  if (!texture) return nullptr;
  const Size size = texture->getContentSize();
  return createWithSpriteFrame(
      SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
}

NineSliceSprite::~NineSliceSprite() {
  for (Sprite*& piece : m_pieces) ENGINE_SAFE_RELEASE_NULL(piece);
  ENGINE_SAFE_RELEASE_NULL(m_frame);
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!Node::init() || !frame || !frame->getTexture()) return false;
  frame->retain();
  m_frame = frame;
  m_original = frame->getRect().size;
  for (Sprite*& piece : m_pieces) {
    piece = Sprite::createWithTexture(frame->getTexture(), Rect(0, 0, 0, 0));
    if (!piece) return false;
    piece->retain();
    // With the anchor at the lower left, layout can place a piece by its corner, and scaling grows
    // it right and up.
    piece->setAnchorPoint(Point(0, 0));
  }
  m_insets[0] = m_insets[1] = m_original.width / 3;
  m_insets[2] = m_insets[3] = m_original.height / 3;
  m_contentSize = m_original;
  layout();
  return true;
}

void NineSliceSprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  // layout() reads m_frame unchecked, so a size set before init is only stored.
  if (m_frame) layout();
}

void NineSliceSprite::setCapInsets(const Rect& centre) {
  m_capInsets = centre;
  if (centre.size.width == 0 && centre.size.height == 0 && centre.origin.x == 0 &&
      centre.origin.y == 0) {
    setCapInsets(m_original.width / 3, m_original.width / 3, m_original.height / 3,
                 m_original.height / 3);
    return;
  }
  // On a 60 by 40 picture, centre (10, 5, 30, 20) gives left 10, right 60 - 10 - 30 = 20, top 5,
  // bottom 40 - 5 - 20 = 15.
  setCapInsets(centre.origin.x, m_original.width - centre.origin.x - centre.size.width,
               centre.origin.y, m_original.height - centre.origin.y - centre.size.height);
}

void NineSliceSprite::setCapInsets(float left, float right, float top, float bottom) {
  const float w = m_original.width, h = m_original.height;
  left = std::min(std::max(0.0f, left), w);
  // Left wins over right: with a width of 60, left 50 and right 20 become 50 and 10, so the middle
  // column's width can't go negative.
  right = std::min(std::max(0.0f, right), w - left);
  top = std::min(std::max(0.0f, top), h);
  bottom = std::min(std::max(0.0f, bottom), h - top);
  m_insets[0] = left;
  m_insets[1] = right;
  m_insets[2] = top;
  m_insets[3] = bottom;
  layout();
}

void NineSliceSprite::layout() {
  const Rect frameRect = m_frame->getRect();
  const bool rotated = m_frame->isRotated();
  const float left = m_insets[0], right = m_insets[1], top = m_insets[2], bottom = m_insets[3];
  // Piece columns and rows in the picture (y from the top) and on the node (y from the bottom).
  const float srcX[3] = {0, left, m_original.width - right};
  const float srcW[3] = {left, m_original.width - left - right, right};
  const float srcY[3] = {0, top, m_original.height - bottom};  // top, middle, bottom row
  const float srcH[3] = {top, m_original.height - top - bottom, bottom};
  // Only the middle stretches: insets 10 and 20 with content width 100 give 10, 70, 20. At width
  // 20 the middle is 0 and the borders keep their size, reaching 30.
  const float dstW[3] = {left, std::max(0.0f, m_contentSize.width - left - right), right};
  const float dstX[3] = {0, left, left + dstW[1]};
  const float dstH[3] = {top, std::max(0.0f, m_contentSize.height - top - bottom), bottom};
  // Rows run from the top but y grows upwards, so the top row sits above the other two heights.
  const float dstY[3] = {dstH[2] + dstH[1], dstH[2], 0};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Sprite* piece = m_pieces[row * 3 + column];
      const float w = srcW[column], h = srcH[row];
      Rect rect(frameRect.origin.x + srcX[column], frameRect.origin.y + srcY[row], w, h);
      if (rotated) {
        // Stored turned clockwise: picture (x, y) sits at (H - y, x) from the region's corner.
        rect = Rect(frameRect.origin.x + m_original.height - srcY[row] - h,
                    frameRect.origin.y + srcX[column], w, h);
      }
      piece->setTextureRect(rect, rotated, Size(w, h));
      // An empty source or target cell is hidden; the scales below also avoid dividing by its zero
      // size.
      piece->setVisible(w > 0 && h > 0 && dstW[column] > 0 && dstH[row] > 0);
      piece->setScaleX(w > 0 ? dstW[column] / w : 0);
      piece->setScaleY(h > 0 ? dstH[row] / h : 0);
      piece->setPosition(dstX[column], dstY[row]);
    }
  }
}

void NineSliceSprite::updateColor() {
  for (Sprite* piece : m_pieces) {
    if (!piece) continue;
    // The pieces have no parent to cascade from, so the displayed values become their own.
    piece->setColor(m_displayedColor);
    piece->setOpacity(m_displayedOpacity);
  }
}

void NineSliceSprite::draw() {
  for (Sprite* piece : m_pieces) {
    // visit() rather than draw(), so that each piece's position, scale and visibility apply on top
    // of this node's matrix.
    if (piece) piece->visit();
  }
}

}  // namespace engine
