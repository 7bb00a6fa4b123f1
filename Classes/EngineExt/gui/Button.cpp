/*
 * Shows a normal, pressed or disabled picture with a title in front. loadInto is the common path
 * for loading: it records name and type, creates the slot's renderer if needed, fills it and calls
 * updateScales. The renderers are plain or tiled sprites according to m_scale9; setScale9Enabled
 * replaces them and reloads from the stored names. The onPressStateChanged methods switch
 * visibility, title position and scale, starting from the scales that updateScales left in
 * m_normalScale and m_pressedScale. The position setters keep m_pressedTitlePosition equal to
 * m_titlePosition plus m_pressedOffset.
 */
#include "Classes/EngineExt/gui/Button.h"

#include <GLES2/gl2.h>

#include <fstream>
#include <string>

#include "Classes/EngineExt/sprite/GraySprite.h"
#include "Classes/EngineExt/tiled/GuiTiledSprite.h"
#include "Classes/Ext/LabelTTFExt.h"
#include "engine/actions/ScaleTo.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace gui {

namespace {

constexpr int kPictureDepth = -2;
constexpr int kTitleDepth = -1;
constexpr float kPressTime = 0.05f;

// Loads a file or a sprite frame into a plain sprite; an unknown frame leaves it as it was.
void loadPlain(engine::Sprite* sprite, const std::string& name, TextureResType type) {
  if (type == UI_TEX_TYPE_PLIST) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
      sprite->setDisplayFrame(frame);
    }
    return;
  }
  if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name)) {
    sprite->setTexture(texture);
    engine::Size size = texture->getContentSize();
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
  }
}

void scaleTo(engine::Node* node, float scale) {
  // Ends the previous scaling first, so that a quick press and release do not leave two actions
  // pulling the node to different scales. Other actions on the node end too.
  node->stopAllActions();
  node->runAction(engine::ScaleTo::create(kPressTime, scale));
}

}  // namespace

// Cuts a fixed number of characters, not the text after the dot: with cut 4, "btn.png" gives
// "btn". A name without a dot, or no longer than cut, comes back unchanged.
std::string tiledFrameName(const std::string& name, size_t cut) {
  if (name.find('.') == std::string::npos || name.size() <= cut) return name;
  return name.substr(0, name.size() - cut);
}

int Button::s_antialiasingSetting = -1;
bool Button::s_antialiasingSettingRead = false;

int Button::sharedAntialiasingSetting() {
  // Read once, also when the file holds a negative value.
  if (s_antialiasingSettingRead) return s_antialiasingSetting;
  s_antialiasingSettingRead = true;
  const std::string path =
      engine::FileUtils::getInstance()->getWritablePath() + "antialiasing.conf";
  std::ifstream in(path);
  int value = 0;
  // A missing file, or one that does not start with a number, counts as 0.
  if (!in || !(in >> value)) value = 0;
  s_antialiasingSetting = value;
  return s_antialiasingSetting;
}

void Button::purgeAntialiasingSetting() {
  s_antialiasingSetting = -1;
  s_antialiasingSettingRead = false;
}

namespace {
thread_local bool t_createScale9 = false;  // the mode init() builds the renderers in
}

Button* Button::create(bool scale9) {
  auto* button = new Button();
  // init() takes no argument, so the mode reaches initRenderer through this variable. It is reset
  // right after, so that a button initialised by another route starts with plain sprites.
  t_createScale9 = scale9;
  bool ok = button->init();
  t_createScale9 = false;
  if (!ok) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

engine::Node* Button::makeRenderer() const {
  if (m_scale9) return GuiTiledSprite::create();
  return engine::Sprite::create();
}

void Button::initRenderer() {
  m_ignoreSize = true;
  // The title is made first, because setScale9Enabled ends in setBright and the press-state
  // handlers use m_title without a null check.
  m_title = Kestro::Ext::LabelTTFExt::create();
  m_title->setVisible(false);
  if (t_createScale9) {
    setScale9Enabled(true);
  } else {
    m_normal = makeRenderer();
    m_pressed = makeRenderer();
    addChild(m_normal, kPictureDepth);
    addChild(m_pressed, kPictureDepth);
  }
  addChild(m_title, kTitleDepth);
  m_pressed->setPosition(m_pressedOffset);
}

void Button::applyRendererState(engine::Node* renderer) {
  renderer->setColor(getColor());
  renderer->setOpacity(getOpacity());
  renderer->setAnchorPoint(getAnchorPoint());
}

void Button::loadInto(Slot slot, const char* name, TextureResType type) {
  // A null or empty name leaves the slot alone, which lets setScale9Enabled and
  // copySpecialProperties pass on names that were never set.
  if (!name || !*name) return;
  engine::Node** renderer = slot == Slot::Normal ? &m_normal : slot == Slot::Pressed ? &m_pressed : &m_disabled;
  std::string& stored = slot == Slot::Normal ? m_normalName : slot == Slot::Pressed ? m_pressedName : m_disabledName;
  TextureResType& storedType = slot == Slot::Normal ? m_normalType : slot == Slot::Pressed ? m_pressedType : m_disabledType;
  engine::Size& textureSize = slot == Slot::Normal ? m_normalTextureSize : slot == Slot::Pressed ? m_pressedTextureSize : m_disabledTextureSize;
  stored = name;
  storedType = type;
  if (!*renderer) {
    *renderer = makeRenderer();
    addChild(*renderer, kPictureDepth);
    // A disabled picture loaded while the button is enabled must stay hidden until the disabled
    // state.
    if (slot == Slot::Disabled) (*renderer)->setVisible(!m_bright);
  }
  if (auto* tiled = dynamic_cast<GuiTiledSprite*>(*renderer)) {
    tiled->initWithFile(tiledFrameName(stored));
    tiled->setPrefferedSize(slot == Slot::Pressed ? m_pressedTextureSize : m_size);
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(*renderer)) {
    loadPlain(sprite, stored, type);
  }
  // For a tiled pressed picture m_pressedTextureSize is the wanted size, an input to
  // setPrefferedSize, so the measured size must not overwrite it.
  if (slot != Slot::Pressed || !m_scale9) textureSize = (*renderer)->getContentSize();
  applyRendererState(*renderer);
  if (slot == Slot::Pressed) (*renderer)->setPosition(m_pressedOffset);
  if (slot == Slot::Normal) m_normalLoaded = true;
  if (slot == Slot::Pressed) m_pressedLoaded = true;
  updateScales();
}

void Button::loadTextures(const char* normal, const char* pressed, const char* disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const char* name, TextureResType type) { loadInto(Slot::Normal, name, type); }
void Button::loadTexturePressed(const char* name, TextureResType type) { loadInto(Slot::Pressed, name, type); }
void Button::loadTextureDisabled(const char* name, TextureResType type) { loadInto(Slot::Disabled, name, type); }

// Records without loading, as do the two setters below: the picture stays until a later load by
// the stored name, such as the rebuild in setScale9Enabled. An empty name is accepted and clears
// the stored one.
void Button::setNormalFile(const char* name, TextureResType type) {
  if (!name) return;
  m_normalName = name;
  m_normalType = type;
}
void Button::setPressedFile(const char* name, TextureResType type) {
  if (!name) return;
  m_pressedName = name;
  m_pressedType = type;
}
void Button::setDisabledFile(const char* name, TextureResType type) {
  if (!name) return;
  m_disabledName = name;
  m_disabledType = type;
}

// Tiled pictures are rebuilt to the wanted size and count as scale 1. Plain ones are stretched by
// scale factors, or stay at 1 while m_ignoreSize is set or no texture size is known.
void Button::updateScales() {
  auto plainScale = [this](engine::Node* renderer, const engine::Size& textureSize) {
    if (!renderer) return 1.0f;
    if (m_ignoreSize || textureSize.width <= 0 || textureSize.height <= 0) {
      renderer->setScale(1.0f);
      return 1.0f;
    }
    // A 100 x 40 button with a 50 x 40 texture gets factors 2 and 1; the horizontal one is
    // returned as the base for the press animation.
    renderer->setScaleX(m_size.width / textureSize.width);
    renderer->setScaleY(m_size.height / textureSize.height);
    return renderer->getScaleX();
  };
  if (m_scale9 && !m_ignoreSize) {
    auto rebuild = [](engine::Node* renderer, const engine::Size& size) {
      auto* tiled = dynamic_cast<GuiTiledSprite*>(renderer);
      if (tiled && !(tiled->getContentSize() == size)) tiled->setPrefferedSize(size);
    };
    rebuild(m_normal, m_size);
    rebuild(m_pressed, m_pressedTextureSize);
    // The grey copy is a plain sprite even in tiled mode, told apart by the empty disabled name,
    // so it is stretched by scale.
    if (m_disabled && m_disabledName.empty()) {
      plainScale(m_disabled, m_disabledTextureSize);  // the grey copy
    } else {
      rebuild(m_disabled, m_size);
    }
    m_normalScale = m_pressedScale = 1.0f;
    return;
  }
  if (m_scale9) {
    m_normalScale = m_pressedScale = 1.0f;
    return;
  }
  m_normalScale = plainScale(m_normal, m_normalTextureSize);
  m_pressedScale = plainScale(m_pressed, m_pressedTextureSize);
  plainScale(m_disabled, m_disabledTextureSize);
}

void Button::setScale9Enabled(bool enabled) {
  if (enabled == m_scale9 && m_normal) return;
  m_scale9 = enabled;
  m_brightStyle = BrightStyle::None;
  // Children attached to the old renderers, such as the frame from enableHighlight, go with them.
  // m_disabled stays null until a disabled picture is loaded or a grey copy is made.
  for (engine::Node** renderer : {&m_normal, &m_pressed, &m_disabled}) {
    if (*renderer) removeChild(*renderer, true);
    *renderer = nullptr;
  }
  m_normal = makeRenderer();
  m_pressed = makeRenderer();
  // loadInto assigns to the stored strings, so it is given pointers into copies, not into those
  // same strings.
  const std::string normal = m_normalName, pressed = m_pressedName, disabled = m_disabledName;
  addChild(m_normal, kPictureDepth);
  addChild(m_pressed, kPictureDepth);
  loadTextureNormal(normal.c_str(), m_normalType);
  loadTexturePressed(pressed.c_str(), m_pressedType);
  loadTextureDisabled(disabled.c_str(), m_disabledType);
  m_pressed->setPosition(m_pressedOffset);
  if (enabled) {
    // The tiled mode holds the flag at false; the earlier value is saved here and put back when
    // the mode is left. The updateScales call below then works with the new flag.
    m_ignoreSizeBeforeScale9 = m_ignoreSize;
    m_ignoreSize = false;
  } else {
    ignoreContentAdaptWithSize(m_ignoreSizeBeforeScale9);
  }
  updateScales();
  setBright(m_bright);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
  if (m_scale9 && ignore) return;  // a stretched picture needs the size
  Widget::ignoreContentAdaptWithSize(ignore);
  m_ignoreSizeBeforeScale9 = ignore;
}

void Button::setSize(const engine::Size& size) {
  // Set before the base call, so that an updateScales run during it sees the new values; the tiled
  // pressed picture takes its size from m_pressedTextureSize.
  m_normalTextureSize = m_pressedTextureSize = m_disabledTextureSize = size;
  Widget::setSize(size);
}

void Button::onSizeChanged() { updateScales(); }

engine::Node* Button::getVirtualRenderer() {
  if (!m_bright) return m_disabled ? m_disabled : m_normal;
  // Without a loaded pressed picture the normal one serves the highlighted state too.
  return m_brightStyle == BrightStyle::Highlight && m_pressedLoaded ? m_pressed : m_normal;
}

void Button::onPressStateChangedToNormal() {
  if (!m_normal || !m_pressed) return;
  m_normal->setVisible(true);
  m_pressed->setVisible(false);
  if (m_disabled) m_disabled->setVisible(false);
  m_title->setPosition(m_titlePosition);
  if (m_pressedLoaded) {
    if (m_pressedActionEnabled) {
      scaleTo(m_normal, m_normalScale);
      m_pressed->stopAllActions();
      m_pressed->setScale(m_pressedScale);
    }
  } else {
    scaleTo(m_normal, m_normalScale);
  }
}

void Button::onPressStateChangedToPressed() {
  if (!m_normal || !m_pressed) return;
  if (m_pressedLoaded) {
    m_pressed->setVisible(true);
    m_normal->setVisible(false);
    if (m_disabled) m_disabled->setVisible(false);
    m_title->setPosition(m_pressedTitlePosition);
    if (m_pressedActionEnabled) {
      scaleTo(m_pressed, m_pressedScale + 0.1f);
      m_normal->stopAllActions();
      // The hidden normal picture gets the enlarged scale at once, so that on release it takes
      // over at that size and shrinks from there: with a base of 1.0, up to 1.1 on press and back
      // to 1.0 afterwards.
      m_normal->setScale(m_pressedScale + 0.1f);
    }
  } else {
    m_normal->setVisible(true);
    // No picture was loaded into m_pressed, but a frame that enableHighlight attached to it shows
    // along with it.
    m_pressed->setVisible(true);
    if (m_disabled) m_disabled->setVisible(false);
    scaleTo(m_normal, m_pressedScale + 0.1f);
  }
}

void Button::onPressStateChangedToDisabled() {
  if (!m_normal || !m_pressed) return;
  m_normal->setVisible(false);
  m_pressed->setVisible(false);
  if (!m_disabled && !m_normalName.empty()) {
    auto* normal = dynamic_cast<engine::Sprite*>(m_normal);
    // Taking over the rectangle and the rotation flag makes the copy show the same part of a
    // shared sheet texture.
    GraySprite* grey = normal && normal->getTexture()
                           ? GraySprite::createWithTexture(normal->getTexture(), normal->getTextureRect(),
                                                           normal->isTextureRectRotated())
                           : nullptr;
    if (grey) {  // no grey copy can be made: no picture in this state
      m_disabled = grey;
      // updateScales divides by this size, so it must be set before that call.
      m_disabledTextureSize = grey->getContentSize();
      applyRendererState(grey);
      addChild(grey, kPictureDepth);
      updateScales();
    }
  }
  if (m_disabled) m_disabled->setVisible(true);
  m_normal->setScale(m_normalScale);
  m_pressed->setScale(m_pressedScale);
  m_title->setPosition(m_titlePosition);
}

void Button::setTitleText(const std::string& text) {
  // The title starts hidden and the first non-empty text reveals it; an empty text does not hide
  // it again.
  if (!text.empty()) m_title->setVisible(true);
  m_title->setString(text.c_str());
}

std::string Button::getTitleText() const { return m_title->getString(); }

void Button::setTitleColor(const engine::Color3B& color) {
  m_titleColor = color;
  m_title->setColor(color);
  m_title->setFontFillColor(color, false);
}

engine::Color3B Button::getTitleColor() const { return m_title->getDisplayedColor(); }
void Button::setTitleFontSize(float size) { m_title->setFontSize(size, false); }
float Button::getTitleFontSize() const { return m_title->getFontSize(); }
void Button::setTitleFontName(const char* name) { m_title->setFontName(name); }
const char* Button::getTitleFontName() const { return m_title->getFontName(); }
void Button::setBold(bool bold) { m_title->setBold(bold, false); }
void Button::setTextDefinition(Kestro::Ext::FontDefinition* definition) { m_title->setTextDefinition(definition); }
engine::Size Button::getTitleDimensions() const { return m_title->getDimensions(); }

void Button::setColor(const engine::Color3B& color) {
  Widget::setColor(color);
  // Puts the title's own colour back, so that tinting the button does not change the title.
  m_title->setColor(m_titleColor);
}

void Button::setTitlePosition(const engine::Point& point) {
  m_title->setPosition(point);
  m_titlePosition = point;
  // With the title at (50, 20) and an offset of (0, -3), the title moves to (50, 17) while
  // pressed.
  m_pressedTitlePosition = point + m_pressedOffset;
}

void Button::setPressedTextureOffset(const engine::Point& offset) {
  m_pressedOffset = offset;
  m_pressed->setPosition(offset);
  m_pressedTitlePosition = m_titlePosition + offset;
}

void Button::enableHighlight() {
  engine::NineSliceSprite* frame = engine::NineSliceSprite::createWithSpriteFrameName("public/light.png");
  if (!frame) return;
  if (auto* tiled = dynamic_cast<GuiTiledSprite*>(m_pressed)) {
    engine::Size area = tiled->getTiledSpriteSize();
    frame->setPreferredSize(engine::Size(area.width + 10, area.height + 10));
    frame->setPosition(40, 40);
  } else {
    engine::Size area = m_pressed->boundingBox().size;
    // Ten more each way leaves a border of 5 on every side once centred: a 100 x 40 picture gets a
    // 110 x 50 frame at (50, 20).
    frame->setPreferredSize(engine::Size(area.width + 10, area.height + 10));
    frame->setPosition(area.width * 0.5f, area.height * 0.5f);
  }
  m_pressed->addChild(frame);
  m_pressedOffset = engine::Point(0, 0);
  m_pressed->setPosition(m_pressedOffset);
  m_pressedTitlePosition = m_titlePosition;
}

// Draws the pressed picture twice into an off-screen target and shows the result. The second pass
// blends with GL_ONE and GL_SRC_ALPHA: the source is added in full to what is there multiplied by
// the source's alpha. m_pressedName is not touched, so cancelLight can load the unlit picture
// again.
void Button::enableLight(float opacity) {
  auto* pressed = dynamic_cast<engine::Sprite*>(m_pressed);
  if (!pressed) return;
  const engine::Size size = pressed->getContentSize();
  const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  engine::SpriteFrame* frame = pressed->displayFrame();
  if (w <= 0 || h <= 0 || !frame) return;  // nothing to light
  engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(frame);
  engine::RenderTexture* target = engine::RenderTexture::create(w, h);
  // The early returns all come before begin(), so the target is not left open.
  if (!copy || !target) return;
  copy->setAnchorPoint(engine::Point(0, 0));
  copy->setFlipY(true);
  copy->setPosition(0, 0);
  target->begin();
  copy->visit();
  copy->setBlendFunc(engine::BlendFunc(GL_ONE, GL_SRC_ALPHA));
  // Clamped before the cast, because converting a float outside the range of uint8_t is undefined:
  // 300 becomes 255 and -5 becomes 0.
  float clamped = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
  copy->setOpacity(static_cast<uint8_t>(clamped));
  if (sharedAntialiasingSetting() & 1) {
    copy->visit();
    target->end();
    target->getTexture()->setAntiAliasTexParameters();
  } else {
    copy->getTexture()->setAliasTexParameters();
    copy->visit();
    target->end();
  }
  engine::SpriteFrame* lit = target->getSprite()->displayFrame();
  if (lit) pressed->setDisplayFrame(lit);
}

void Button::cancelLight() {
  const std::string name = m_pressedName;
  loadTexturePressed(name.c_str(), m_pressedType);
}

void Button::copySpecialProperties(Widget* model) {
  auto* button = dynamic_cast<Button*>(model);
  if (!button) return;
  m_pressedActionEnabled = button->m_pressedActionEnabled;
  // The mode comes before the pictures, because a change of mode replaces the renderers; the loads
  // below then put the model's pictures into the new ones.
  setScale9Enabled(button->m_scale9);
  loadTextureNormal(button->m_normalName.c_str(), button->m_normalType);
  loadTexturePressed(button->m_pressedName.c_str(), button->m_pressedType);
  loadTextureDisabled(button->m_disabledName.c_str(), button->m_disabledType);
  setTitleText(button->getTitleText());
  setTitleFontName(button->getTitleFontName());
  setTitleFontSize(button->getTitleFontSize());
  // Copies the colour that was set, not the displayed one that getTitleColor returns.
  setTitleColor(button->m_titleColor);
}

}  // namespace gui
