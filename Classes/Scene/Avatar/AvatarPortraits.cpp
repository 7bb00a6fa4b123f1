// The avatar's still pictures: the outfit composed into an off-screen picture, cut to the whole
// figure, the head, or the head and shoulders inside a round mask.
#include "Classes/Scene/Avatar/Avatar.h"
#include "Classes/EngineExt/sprite/BYGraySprite.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"

namespace {

const engine::Rect kCanvas(0, 0, 250, 312);
// Rows of the target's texture count from the figure's feet upwards, hence the subtraction. 312 -
// 225 = 87, so the cut spans rows 87 to 257 from the bottom, which is 55 to 225 from the top, and
// columns 70 to 220.
const engine::Rect kHeadCut(70, 312 - 225, 150, 170);
// Starts at row 82 and is 230 high, so it ends at 312: the full width of the top 230 rows.
const engine::Rect kBustCut(0, 312 - 230, 250, 230);

// Draws the first canvas-sized frame of the texture into the target being drawn.
void drawFrame(engine::Texture2D* texture, bool flipX) {
  // A fresh sprite is used rather than the avatar's own part sprite, so the part layer's scale and
  // positions do not affect the portrait. Every part is drawn over the whole canvas from the same
  // corner, which keeps the layers aligned.
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, kCanvas);
  if (sprite == nullptr) return;
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(0, 0);
  sprite->setFlipX(flipX);
  sprite->visit();
}

// A sprite of the target's picture cut to the rectangle, upright; null (logged) when it cannot
// be made.
engine::Sprite* cut(engine::RenderTexture* target, const engine::Rect& rect) {
  engine::Sprite* sprite = engine::Sprite::createWithTexture(target->getTexture(), rect);
  if (sprite == nullptr) {
    engine::log("Avatar: the portrait picture cannot be made");
    return nullptr;
  }
  // The render target stores its rows bottom up, so without the flip the figure would stand on its
  // head.
  sprite->setFlipY(true);
  return sprite;
}

}  // namespace

// Draws at call time from the current flags and textures; nothing is cached, so later changes to
// the outfit do not reach a picture already made.
engine::RenderTexture* Avatar::compose() {
  if (m_equipLayer == nullptr) return nullptr;
  engine::RenderTexture* target = engine::RenderTexture::create(
      static_cast<int>(kCanvas.size.width), static_cast<int>(kCanvas.size.height),
      engine::Texture2D::PixelFormat::RGBA4444);
  if (target == nullptr) {
    engine::log("Avatar: no render target for the portrait");
    return nullptr;
  }
  target->beginWithClear(0, 0, 0, 0);
  // A shown set replaces all the single parts. If its picture fails to load there is no return to
  // the parts: the target stays transparent and is still returned.
  if (setShown()) {
    engine::Texture2D* set = engine::TextureCache::getInstance()->addImage(m_setFile);
    if (set == nullptr) {
      engine::log("Avatar: the set picture %s cannot be loaded; the portrait is empty",
                  m_setFile.c_str());
    } else {
      drawFrame(set, m_setSprite->isFlipX());
    }
  } else {
    // List order is paint order: the face lies at the bottom and the cloth covers whatever it
    // overlaps. Wings, weapon and halo are not part of a portrait.
    for (engine::Sprite* part :
         {m_faceSprite, m_hairSprite, m_effSprite, m_headSprite, m_glassSprite, m_clothSprite}) {
      if (part == m_headSprite && !m_isHeadShow) continue;
      if (part == m_glassSprite && !m_isGlassShow) continue;
      if (part->getTexture() == nullptr) continue;
      drawFrame(part->getTexture(), part->isFlipX());
    }
  }
  // Closes the drawing begun by beginWithClear, so no path between the two may return early; that
  // is why a failed load above only logs.
  target->end();
  return target;
}

engine::Sprite* Avatar::getShowSprite() {
  engine::RenderTexture* target = compose();
  return target ? cut(target, kCanvas) : nullptr;
}

engine::Node* Avatar::getHead(bool circular) {
  if (!circular) return getHeadSprite();
  engine::RenderTexture* target = compose();
  engine::Sprite* bust = target ? cut(target, kBustCut) : nullptr;
  return bust ? getRoundHead(bust) : nullptr;
}

engine::Sprite* Avatar::getHeadSprite() {
  engine::RenderTexture* target = compose();
  return target ? cut(target, kHeadCut) : nullptr;
}

engine::ClippingNode* Avatar::getRoundHead(engine::Sprite* sprite) {
  if (sprite == nullptr) return nullptr;
  sprite->setPosition(0, 0);
  engine::ClippingNode* clipper = engine::ClippingNode::create();
  if (clipper == nullptr) {
    engine::log("Avatar: no clipping node for the round head");
    return nullptr;
  }
  // The old pair is let go only once a new clipper exists, so a failed create leaves the previous
  // members untouched. The avatar holds just the latest round head, and the retains below balance
  // these releases.
  ENGINE_SAFE_RELEASE(m_headClipper);
  ENGINE_SAFE_RELEASE(m_headStencil);
  m_headClipper = clipper;
  m_headClipper->retain();
  clipper->setContentSize(sprite->getContentSize());
  clipper->setAnchorPoint({0.5f, 0.5f});
  clipper->setInverted(false);
  // Mask pixels with an alpha of 0.05 or less do not count as part of the opening, so the bust
  // shows only where the mask is more solid than that.
  clipper->setAlphaThreshold(0.05f);
  clipper->addChild(sprite);
  m_headStencil = engine::Node::create();
  m_headStencil->retain();
  clipper->setStencil(m_headStencil);
  engine::Texture2D* hole = engine::TextureCache::getInstance()->addImage("avatar/avatar_hole.png");
  if (engine::Sprite* mask = hole ? engine::Sprite::createWithTexture(hole) : nullptr) {
    mask->setAnchorPoint({0.5f, 0.5f});
    // Measured from the clipper's origin, where the bust was placed above: 30 to the right and 5
    // down.
    mask->setPosition(30, -5);
    m_headStencil->addChild(mask);
  } else {
    engine::log("Avatar: the round head has no mask picture");
  }
  return clipper;
}

engine::Sprite* Avatar::getGrayHead() {
  engine::Sprite* head = getHeadSprite();
  if (head == nullptr) return nullptr;
  engine::Sprite* grey = BYGraySprite::createWithTexture(head->getTexture(), head->getTextureRect());
  if (grey == nullptr) {
    engine::log("Avatar: the grey head cannot be made");
    return nullptr;
  }
  // Only the texture and the rectangle were taken over from the head sprite, not its flip, so it
  // has to be set again.
  grey->setFlipY(true);
  return grey;
}
