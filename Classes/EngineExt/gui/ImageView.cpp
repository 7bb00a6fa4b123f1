/*
 * Shows one picture through a single child node, which is a plain sprite or, in scale-9 mode, a
 * tiled sprite. The picture name and type are kept so that a mode switch can replace the child and
 * load again. A plain sprite is scaled to the view's size or lends the view its own; a tiled one
 * is built at a given size and not scaled.
 */
#include "Classes/EngineExt/gui/ImageView.h"

#include "Classes/EngineExt/gui/Button.h"
#include "Classes/EngineExt/tiled/GuiTiledSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace gui {

namespace {
// Hands create's argument to initRenderer, which takes no parameters. It is cleared right after
// init, so the next view on this thread starts from its own argument.
thread_local bool t_createScale9 = false;
constexpr int kPictureDepth = -1;
}  // namespace

ImageView* ImageView::create(bool scale9) {
  auto* view = new ImageView();
  t_createScale9 = scale9;
  bool ok = view->init();
  t_createScale9 = false;
  if (!ok) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

void ImageView::initRenderer() {
  m_ignoreSize = true;
  if (t_createScale9) {
    setScale9Enabled(true);
  } else {
    m_renderer = engine::Sprite::create();
    addChild(m_renderer, kPictureDepth);
  }
}

// A null or empty name leaves the current picture and stored name alone. The tiled branch ignores
// the type, which is still stored for a later switch to the plain sprite.
void ImageView::loadTexture(const char* name, TextureResType type) {
  if (!name || !*name) return;
  m_name = name;
  m_type = type;
  if (auto* tiled = dynamic_cast<GuiTiledSprite*>(m_renderer)) {
    tiled->initWithFile(tiledFrameName(m_name));
    tiled->setPrefferedSize(m_size);
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(m_renderer)) {
    if (type == UI_TEX_TYPE_PLIST) {
      if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(m_name)) {
        sprite->setDisplayFrame(frame);
      }
    } else if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(m_name)) {
      sprite->setTexture(texture);
      engine::Size size = texture->getContentSize();
      sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    }
  }
  // The renderer may be a new one from setScale9Enabled, so the view's colour, opacity and anchor
  // are applied again.
  m_renderer->setColor(getColor());
  m_renderer->setOpacity(getOpacity());
  m_textureSize = m_renderer->getContentSize();
  m_renderer->setAnchorPoint(getAnchorPoint());
  imageTextureScaleChangedWithSize();
}

void ImageView::imageTextureScaleChangedWithSize() {
  if (m_scale9 || !m_renderer) return;  // the tiled picture keeps the size it was built at
  if (m_ignoreSize || m_textureSize.width <= 0 || m_textureSize.height <= 0) {
    m_renderer->setScale(1.0f);
    if (m_ignoreSize) m_size = m_textureSize;
    return;
  }
  // A 50 by 20 texture in a 100 by 60 view gets scales 2 and 3; the check above keeps zero sizes
  // out of the division.
  m_renderer->setScaleX(m_size.width / m_textureSize.width);
  m_renderer->setScaleY(m_size.height / m_textureSize.height);
}

void ImageView::setScale9Enabled(bool enabled) {
  if (enabled == m_scale9 && m_renderer) return;
  m_scale9 = enabled;
  if (m_renderer) removeChild(m_renderer, true);
  m_renderer = enabled ? static_cast<engine::Node*>(GuiTiledSprite::create())
                       : static_cast<engine::Node*>(engine::Sprite::create());
  // The copy keeps the argument from pointing into m_name, which loadTexture assigns.
  const std::string name = m_name;
  loadTexture(name.c_str(), m_type);
  addChild(m_renderer, kPictureDepth);
  if (enabled) {
    // Scale-9 mode needs an explicit size, so the old setting is put aside and restored on
    // leaving.
    m_prevIgnoreSize = m_ignoreSize;
    m_ignoreSize = false;
  } else {
    ignoreContentAdaptWithSize(m_prevIgnoreSize);
  }
}

// Turning it on is refused in scale-9 mode. Turning it off there also replaces the remembered
// setting, so the view keeps its explicit size after leaving the mode.
void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  if (m_scale9 && ignore) return;
  Widget::ignoreContentAdaptWithSize(ignore);
  m_prevIgnoreSize = ignore;
}

void ImageView::setPrefferedSize(const engine::Size& size) {
  if (auto* tiled = dynamic_cast<GuiTiledSprite*>(m_renderer)) tiled->setPrefferedSize(size);
}

void ImageView::copySpecialProperties(Widget* model) {
  auto* view = dynamic_cast<ImageView*>(model);
  if (!view) return;
  m_prevIgnoreSize = view->m_prevIgnoreSize;
  // The mode comes first so that the picture loads into the right kind of renderer.
  setScale9Enabled(view->m_scale9);
  loadTexture(view->m_name.c_str(), view->m_type);
  setPrefferedSize(view->getSize());
}

}  // namespace gui
