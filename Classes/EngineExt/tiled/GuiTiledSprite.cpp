/*
 * Shows a framed picture at a requested size. setPrefferedSize drives everything: it stores the
 * size in whole pixels, drops the old tiling, resets the sprite to the blank frame, and then
 * either shows one composed texture or lets puzzePic lay out pieces in a child batch. The frame
 * name has to be set first, because it selects both the texture and the way it is shown. The batch
 * offset depends on the anchor and the target size, so setAnchorPoint moves the batch as well.
 */
#include "Classes/EngineExt/tiled/GuiTiledSprite.h"

#include <algorithm>
#include <cmath>

#include "Classes/EngineExt/tiled/TextureInfo.h"
#include "Classes/EngineExt/tiled/TiledSpriteDataManager.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/SpriteBatchNode.h"

using engine::Point;
using engine::Rect;
using engine::Size;

namespace {
// The batch offsets in puzzePic and setAnchorPoint use 80 as the side of this frame.
constexpr const char* kBlankFrame = "public/blank.png";

// Tiles of a step along a length (the ceiling of the quotient): none for 0 or less.
int tilesAlong(float length, float step) {
  // Written as negated comparisons so that NaN also gives no tiles. A length of 100 with a step of
  // 32 gives 3.125, hence 4 tiles, the last of which is cut by the caller.
  if (!(length > 0) || !(step > 0)) return 0;
  return static_cast<int>(std::ceil(length / step));
}

// Along the axis of repetition a piece is cut to the room left before the far corner when that
// room is at least 0 and smaller than the piece.
float cutTo(float room, float piece) { return (room >= 0 && room < piece) ? room : piece; }
}  // namespace

GuiTiledSprite* GuiTiledSprite::create() {
  auto* sprite = new GuiTiledSprite();
  if (!sprite->init()) {
    // Nothing has autoreleased the sprite yet, so a failed one is deleted directly.
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

GuiTiledSprite* GuiTiledSprite::create(const std::string& frameName) {
  auto* sprite = new GuiTiledSprite();
  if (!sprite->initWithFile(frameName)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

GuiTiledSprite* GuiTiledSprite::create(const std::string& frameName, float width, float height) {
  auto* sprite = new GuiTiledSprite();
  if (!sprite->initWithFile(frameName, width, height)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

bool GuiTiledSprite::initWithFile(const std::string& frameName) {
  if (!engine::Sprite::init()) return false;
  m_frameName = frameName;
  return true;
}

bool GuiTiledSprite::initWithFile(const std::string& frameName, float width, float height) {
  // The name goes in first, since setPrefferedSize reads it to choose the picture.
  if (!initWithFile(frameName)) return false;
  setPrefferedSize(Size(width, height));
  return true;
}

Size GuiTiledSprite::getTiledSpriteSize() const {
  return Size(static_cast<float>(m_targetWidth), static_cast<float>(m_targetHeight));
}

void GuiTiledSprite::setPrefferedSize(const Size& size) {
  // No texture of the tiled data is larger than its largest side: a larger picture would only
  // be more pieces, one sprite each.
  const double limit = TiledSpriteDataManager::kMaxSide;
  if (size.width > limit || size.height > limit) {
    engine::log("GuiTiledSprite: a size of %g x %g for \"%s\" is bounded to %d on a side",
                static_cast<double>(size.width), static_cast<double>(size.height),
                m_frameName.c_str(), TiledSpriteDataManager::kMaxSide);
  }
  // Clamping comes before the cast because converting a float outside the int range is undefined.
  // NaN becomes 0; negative sizes survive here and are turned away by the test for 10 below.
  const double w = std::isnan(size.width) ? 0 : std::max(-limit, std::min(limit, double(size.width)));
  const double h = std::isnan(size.height) ? 0 : std::max(-limit, std::min(limit, double(size.height)));
  m_targetWidth = static_cast<int>(w);
  m_targetHeight = static_cast<int>(h);
  // Called for its effect: the first call loads the atlas frames into the sprite frame cache
  // before a frame is looked up by name.
  TiledSpriteDataManager::shareTiledSpriteDataManager();
  // The previous tiling goes: an older, larger one would show around the new picture.
  while (engine::Node* old = getChildByTag(kBatchTag)) removeChild(old, true);
  initWithSpriteFrameName(kBlankFrame);
  // The negated form also stops on NaN, leaving the blank frame as the whole picture.
  if (m_frameName.empty() || !(size.width >= 10) || !(size.height >= 10)) return;
  // Tested before "sb-1", so a name that contains both is composed at its exact size, with one
  // cached texture for each size.
  if (m_frameName.find("button") != std::string::npos) {
    TextureInfo* info = TiledSpriteDataManager::shareTiledSpriteDataManager()->getTexture(
        m_frameName, m_targetWidth, m_targetHeight);
    if (info && info->getTexture()) initWithTexture(info->getTexture());
  } else if (m_frameName.find("sb-1") != std::string::npos) {
    // With a fixed texture size, sprites of many sizes share one cached texture for the frame
    // name.
    puzzePic(512, 128);
  } else {
    puzzePic(128, 256);
  }
}

// Lays the nine regions out over the target size, so setPrefferedSize must have stored that size.
// Without a texture or batch it returns and the blank frame stays.
void GuiTiledSprite::puzzePic(int w, int h) {
  TextureInfo* info =
      TiledSpriteDataManager::shareTiledSpriteDataManager()->getTexture(m_frameName, w, h);
  if (!info) return;
  const Point anchor = getAnchorPoint();
  m_anchorCopy = anchor;
  const float W = static_cast<float>(m_targetWidth);
  const float H = static_cast<float>(m_targetHeight);
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(info->getTexture(), 29);
  if (!batch) return;
  batch->setTag(kBatchTag);
  // Lines the picture's anchor up with that of the 80-point blank frame. With anchor 0.5 and W =
  // 200 the offset is -60, so the picture spans -60 to 140 and its centre falls on 40.
  batch->setPosition(anchor.x * (80 - W), anchor.y * (80 - H));
  addChild(batch, 0, kBatchTag);

  // The rectangles belong to the cached TextureInfo that other sprites use, so trimming is done on
  // a copy.
  Rect r[TextureInfo::kRegions];
  for (int i = 0; i < TextureInfo::kRegions; ++i) r[i] = info->rects[i];
  float cw = static_cast<float>(static_cast<int>(r[5].size.width));
  float ch = static_cast<float>(static_cast<int>(r[5].size.height));
  float midW = static_cast<float>(static_cast<int>(W - r[5].size.width - r[6].size.width));
  float midH = static_cast<float>(static_cast<int>(H - r[5].size.height - r[7].size.height));
  // Too low for both corner rows: each row gives up half the shortage on its inner side. With H =
  // 40 and corners 30 high, midH is -20 and half is -10, so both rows become 20 high. The bottom
  // regions also move their origin down by 10 in the texture, which keeps their outer border.
  if (midH < 0) {
    const float half = static_cast<float>(static_cast<int>(midH) / 2);
    ch += half;
    for (int k : {7, 8, 3, 5, 6, 4}) r[k].size.height += half;
    for (int k : {5, 6, 4}) r[k].origin.y -= half;
    midH = 0;
  }
  // The same for the width: left regions lose their right part, and right regions shift their
  // origin to keep the outer border. A middle of 0 then yields no centre or band tiles.
  if (midW < 0) {
    const float half = static_cast<float>(static_cast<int>(midW) / 2);
    cw += half;
    for (int k : {7, 5, 1, 8, 6, 2}) r[k].size.width += half;
    for (int k : {8, 6, 2}) r[k].origin.x -= half;
    midW = 0;
  }
  // Pieces are anchored at their lower-left corner, so x and y are that corner within the batch.
  // Rectangles cut down to nothing are skipped.
  auto place = [&](const Rect& rect, float x, float y) {
    if (!(rect.size.width > 0) || !(rect.size.height > 0)) return;
    engine::Sprite* piece = engine::Sprite::createWithTexture(info->getTexture(), rect);
    if (!piece) return;
    piece->setAnchorPoint(Point(0, 0));
    piece->setPosition(x, y);
    batch->addChild(piece);
  };
  // Centre.
  const int rows = tilesAlong(midH, r[0].size.height);
  const int columns = tilesAlong(midW, r[0].size.width);
  for (int row = 0; row < rows; ++row) {
    for (int k = 0; k < columns; ++k) {
      const float x = static_cast<float>(static_cast<int>(cw + k * r[0].size.width));
      const float y = static_cast<float>(static_cast<int>(ch + row * r[0].size.height));
      // The room left is measured up to the opposite border. With W = 200, cw = 30 and 64-wide
      // tiles, x runs 30, 94, 158 and the last tile has 200 - 158 - 30 = 12 left, ending exactly
      // at 170 where the right column starts.
      place(Rect(r[0].origin.x, r[0].origin.y, cutTo(W - x - cw, r[0].size.width),
                    cutTo(H - y - ch, r[0].size.height)),
            x, y);
    }
  }
  // Left and right columns.
  const int sideCount = tilesAlong(midH, r[1].size.height);
  const float bandWidth = static_cast<float>(static_cast<int>(r[1].size.width));
  for (int i = 0; i < sideCount; ++i) {
    const float y = static_cast<float>(static_cast<int>(ch + i * r[1].size.height));
    place(Rect(r[1].origin.x, r[1].origin.y, bandWidth, cutTo(H - y - ch, r[1].size.height)), 0, y);
  }
  // The left edge's count serves the right edge too, as both regions are made with the same
  // height; the top and bottom bands share a count in the same way.
  for (int i = 0; i < sideCount; ++i) {
    const float y = static_cast<float>(static_cast<int>(ch + i * r[2].size.height));
    place(Rect(r[2].origin.x, r[2].origin.y, bandWidth, cutTo(H - y - ch, r[2].size.height)),
          cw + midW, y);
  }
  // Top and bottom rows.
  const int bandCount = tilesAlong(midW, r[3].size.width);
  const float bandHeight = static_cast<float>(static_cast<int>(r[3].size.height));
  for (int i = 0; i < bandCount; ++i) {
    const float x = static_cast<float>(static_cast<int>(cw + i * r[3].size.width));
    place(Rect(r[3].origin.x, r[3].origin.y, cutTo(W - x - cw, r[3].size.width), bandHeight), x,
          ch + midH);
  }
  for (int i = 0; i < bandCount; ++i) {
    const float x = static_cast<float>(static_cast<int>(cw + i * r[4].size.width));
    place(Rect(r[4].origin.x, r[4].origin.y, cutTo(W - x - cw, r[4].size.width), bandHeight), x, 0);
  }
  // Corners.
  place(r[7], 0, ch + midH);
  // Node y runs upwards while texture y runs downwards, so the top corners go to ch + midH and the
  // bottom ones to 0.
  place(r[8], cw + midW, ch + midH);
  place(r[6], cw + midW, 0);
  place(r[5], 0, 0);
}

void GuiTiledSprite::setAnchorPoint(const Point& point) {
  engine::Sprite::setAnchorPoint(point);
  // m_anchorCopy is the anchor the batch was last placed for. It is updated even without a batch;
  // puzzePic reads the current anchor when it makes one.
  if (point == m_anchorCopy) return;
  m_anchorCopy = point;
  if (engine::Node* batch = getChildByTag(kBatchTag)) {
    batch->setPosition(point.x * (80 - m_targetWidth), point.y * (80 - m_targetHeight));
  }
}
