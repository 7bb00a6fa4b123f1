/*
 * Shows one picture through a single child node that is either a plain sprite or a nine-slice
 * sprite. Scale-9 mode starts with a plain sprite as placeholder, and a load that finds a picture
 * replaces it with a nine-slice one. The name, type and cap insets are stored, so each replacement
 * can be set up again from them. Loads and mode or size-setting changes end in scaleUpdate, which
 * fits the view and its picture to each other.
 */
#include "Classes/EngineExt/gui/ImageViewO.h"

#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace gui {

namespace {
constexpr int kPictureDepth = -1;

// A view made without create (a script's new) has no renderer: what needs one is skipped.
bool hasRenderer(const engine::Node* renderer, const char* operation) {
  if (renderer != nullptr) return true;
  engine::log("ImageViewO: %s skipped: the view was not initialised", operation);
  return false;
}
}  // namespace

ImageViewO* ImageViewO::create() {
  auto* view = new ImageViewO();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

void ImageViewO::initRenderer() {
  // With this on, the first load gives the view the texture's size.
  m_ignoreSize = true;
  m_renderer = engine::Sprite::create();
  addChild(m_renderer, kPictureDepth);
}

void ImageViewO::loadTexture(const char* name, TextureResType type) {
  if (!name || !*name || !hasRenderer(m_renderer, "loadTexture")) return;
  m_name = name;
  m_type = type;
  engine::SpriteFrame* frame = nullptr;
  engine::Texture2D* texture = nullptr;
  if (type == UI_TEX_TYPE_PLIST) {
    frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(m_name);
  } else {
    texture = engine::TextureCache::getInstance()->addImage(m_name);
  }
  if (m_scale9) {
    if (!frame && texture) {
      // Wraps the whole texture in a frame, so that both picture sources reach the nine-slice
      // sprite the same way.
      engine::Size size = texture->getContentSize();
      frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
    }
    engine::NineSliceSprite* nine = frame ? engine::NineSliceSprite::createWithSpriteFrame(frame) : nullptr;
    // When no picture was found the present child stays. Otherwise each load makes a new
    // nine-slice sprite, which needs the stored insets again.
    if (nine) {
      removeChild(m_renderer, true);
      m_renderer = nine;
      addChild(m_renderer, kPictureDepth);
      nine->setCapInsets(m_capInsets);
    }
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer)) {
    if (frame) sprite->setDisplayFrame(frame);
    if (texture) {
      sprite->setTexture(texture);
      engine::Size size = texture->getContentSize();
      sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    }
  }
  m_renderer->setColor(getColor());
  m_renderer->setOpacity(getOpacity());
  auto* nine = dynamic_cast<engine::NineSliceSprite*>(m_renderer);
  // The nine-slice sprite is resized through its preferred size, so its original size is the one
  // that describes the picture.
  m_textureSize = nine ? nine->getOriginalSize() : m_renderer->getContentSize();
  m_renderer->setAnchorPoint(getAnchorPoint());
  scaleUpdate();
}

void ImageViewO::setTextureRect(const engine::Rect& rect) {
  if (m_scale9) return;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer)) sprite->setTextureRect(rect);
}

// While the size is ignored, a plain view takes the texture's size at scale 1 and a scale-9 view
// is left as it is. Otherwise a nine-slice sprite is given the view's size, and a plain sprite is
// scaled: a 40 by 40 texture in a 100 by 20 view gets 2.5 and 0.5.
void ImageViewO::scaleUpdate() {
  if (m_renderer == nullptr) return;
  if (m_ignoreSize) {
    if (!m_scale9) {
      m_renderer->setScale(1.0f);
      m_size = m_textureSize;
    }
    return;
  }
  if (auto* nine = dynamic_cast<engine::NineSliceSprite*>(m_renderer)) {
    nine->setPreferredSize(m_size);
    return;
  }
  if (m_textureSize.width <= 0 || m_textureSize.height <= 0) {
    m_renderer->setScale(1.0f);
    return;
  }
  m_renderer->setScaleX(m_size.width / m_textureSize.width);
  m_renderer->setScaleY(m_size.height / m_textureSize.height);
}

void ImageViewO::setScale9Enabled(bool enabled) {
  if (enabled == m_scale9 || !hasRenderer(m_renderer, "setScale9Enabled")) return;
  m_scale9 = enabled;
  removeChild(m_renderer, true);
  // loadTexture refuses to work without a renderer, so a child must exist before it is called. If
  // no name is stored yet, this sprite stays until a later load.
  m_renderer = engine::Sprite::create();  // the nine-slice sprite is made by the load
  addChild(m_renderer, kPictureDepth);
  const std::string name = m_name;
  loadTexture(name.c_str(), m_type);
  if (enabled) {
    bool ignore = m_ignoreSize;
    // Cleared after the load, during which scaleUpdate may have left the new sprite unsized; the
    // call at the end of this method then applies the view's size.
    m_ignoreSize = false;
    m_prevIgnoreSize = ignore;
  } else {
    // m_scale9 is already false here, so the method's refusal of scale-9 views does not block
    // restoring the setting.
    ignoreContentAdaptWithSize(m_prevIgnoreSize);
  }
  setCapInsets(m_capInsets);
  scaleUpdate();
}

// Insets set before a nine-slice sprite exists are kept, and the load that makes one applies them.
void ImageViewO::setCapInsets(const engine::Rect& insets) {
  m_capInsets = insets;
  if (auto* nine = dynamic_cast<engine::NineSliceSprite*>(m_renderer)) nine->setCapInsets(insets);
}

// A scale-9 view cannot start ignoring its size. Passing false there is accepted and also becomes
// the setting restored when the mode ends.
void ImageViewO::ignoreContentAdaptWithSize(bool ignore) {
  if ((m_scale9 && ignore) || !hasRenderer(m_renderer, "ignoreContentAdaptWithSize")) return;
  Widget::ignoreContentAdaptWithSize(ignore);
  m_prevIgnoreSize = ignore;
  scaleUpdate();
}

// Flips apply to the plain sprite and are not stored in the view: in scale-9 mode the call does
// nothing, and a mode switch starts with a new, unflipped sprite.
void ImageViewO::setFlipX(bool flip) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer); sprite && !m_scale9) sprite->setFlipX(flip);
}
void ImageViewO::setFlipY(bool flip) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer); sprite && !m_scale9) sprite->setFlipY(flip);
}
// Reports false in scale-9 mode, even while the placeholder sprite is in place.
bool ImageViewO::isFlipX() const {
  auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer);
  return !m_scale9 && sprite && sprite->isFlipX();
}
bool ImageViewO::isFlipY() const {
  auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer);
  return !m_scale9 && sprite && sprite->isFlipY();
}

void ImageViewO::setAnchorPoint(const engine::Point& anchor) {
  Widget::setAnchorPoint(anchor);
  // Passed on at once to the present child; loadTexture does the same for one made later.
  if (m_renderer) m_renderer->setAnchorPoint(anchor);
}

void ImageViewO::copySpecialProperties(Widget* model) {
  auto* view = dynamic_cast<ImageViewO*>(model);
  if (!view) return;
  m_prevIgnoreSize = view->m_prevIgnoreSize;
  // Mode, picture, then insets: the load can make the nine-slice sprite that the model's insets
  // are then applied to.
  setScale9Enabled(view->m_scale9);
  loadTexture(view->m_name.c_str(), view->m_type);
  setCapInsets(view->m_capInsets);
}

}  // namespace gui
