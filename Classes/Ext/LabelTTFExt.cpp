/*
 * Keeps the text and style of a label in plain fields and draws them as one picture that the
 * sprite then shows. A setter stores a changed value and, if asked, calls updateTexture, which
 * gathers the fields into a FontDefinition scaled for the screen, lets a new Texture2DExt render
 * it and installs the result in the sprite. The init functions set shader and style first and the
 * text last, because setString starts the first rendering. A whole definition can also be read out
 * unscaled, changed and given back.
 */
#include "Classes/Ext/LabelTTFExt.h"

#include <cstdio>

#include "Classes/Ext/Texture2DExt.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/SpriteBatchNode.h"

namespace Kestro {
namespace Ext {

LabelTTFExt* LabelTTFExt::create() { return engine::createAutoreleased<LabelTTFExt>(); }

LabelTTFExt* LabelTTFExt::create(const char* text, const char* fontName, float fontSize) {
  return create(text, fontName, fontSize, engine::Size(0, 0), 1, 0);
}

LabelTTFExt* LabelTTFExt::create(const char* text, const char* fontName, float fontSize,
                                 const engine::Size& dimensions, int hAlignment) {
  return create(text, fontName, fontSize, dimensions, hAlignment, 0);
}

LabelTTFExt* LabelTTFExt::create(const char* text, const char* fontName, float fontSize,
                                 const engine::Size& dimensions, int hAlignment, int vAlignment) {
  return engine::createAutoreleasedWith<LabelTTFExt>([&](LabelTTFExt* label) {
    return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
  });
}

LabelTTFExt* LabelTTFExt::createWithFontDefinition(const char* text, FontDefinition& definition) {
  return engine::createAutoreleasedWith<LabelTTFExt>(
      [&](LabelTTFExt* label) { return label->initWithStringAndTextDefinition(text, definition); });
}

LabelTTFExt::LabelTTFExt() = default;

// The batch node was retained in updateTexture; a label that has never rendered still holds null
// there.
LabelTTFExt::~LabelTTFExt() {
  ENGINE_SAFE_RELEASE(m_batchNode);
  ENGINE_SAFE_RELEASE(m_batchNode1);
}

// The empty text equals the string a fresh label already holds, so setString returns early: such a
// label has no text texture and a null batch node until its first rendering.
bool LabelTTFExt::init() { return initWithString("", "Helvetica", 12); }

// Passes horizontal alignment 0, left, whereas create with the same three arguments passes 1,
// centred.
bool LabelTTFExt::initWithString(const char* text, const char* fontName, float fontSize) {
  return initWithString(text, fontName, fontSize, engine::Size(0, 0), 0, 0);
}

bool LabelTTFExt::initWithString(const char* text, const char* fontName, float fontSize,
                                 const engine::Size& dimensions, int hAlignment) {
  return initWithString(text, fontName, fontSize, dimensions, hAlignment, 0);
}

bool LabelTTFExt::initWithString(const char* text, const char* fontName, float fontSize,
                                 const engine::Size& dimensions, int hAlignment, int vAlignment) {
  if (!Sprite::init()) return false;
  setShaderProgram(engine::ShaderCache::getInstance()->programForKey(
      engine::GLProgram::kShaderPositionTextureColor));
  // The fields must be set before setString, which renders from them at once. If the text equals
  // the one already held, they are stored but nothing is drawn.
  m_dimensions = dimensions;
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  m_fontName = fontName ? fontName : "";
  m_fontSize = fontSize;
  setString(text);
  return true;
}

bool LabelTTFExt::initWithStringAndTextDefinition(const char* text, FontDefinition& definition) {
  if (!Sprite::init()) return false;
  setShaderProgram(engine::ShaderCache::getInstance()->programForKey(
      engine::GLProgram::kShaderPositionTextureColor));
  // No rendering yet: setString below draws once, with the whole definition applied.
  _updateWithTextDefinition(definition, false);
  setString(text);
  return true;
}

void LabelTTFExt::setString(const char* text) {
  ENGINE_ASSERT(text != nullptr, "Invalid string");
  // The texts are compared by content, so giving the same text again costs nothing, but it also
  // does not draw settings stored earlier with update false.
  if (!text || m_string == text) return;
  m_string = text;
  updateTexture();
}

// Null is ignored. To show a new name at once, follow it with a change that renders, such as a
// different text.
void LabelTTFExt::setFontName(const char* fontName) {
  if (fontName && m_fontName != fontName) m_fontName = fontName;
}

void LabelTTFExt::setFontSize(float size, bool update) {
  if (m_fontSize == size) return;
  m_fontSize = size;
  // With an empty text the size is only stored; the next setString that brings a text draws with
  // it.
  if (update && !m_string.empty()) updateTexture();
}

void LabelTTFExt::setDimensions(const engine::Size& dimensions, bool update) {
  if (dimensions.width == m_dimensions.width && dimensions.height == m_dimensions.height) return;
  m_dimensions = dimensions;
  if (update && !m_string.empty()) updateTexture();
}

void LabelTTFExt::setHorizontalAlignment(int alignment, bool update) {
  if (alignment == m_hAlignment) return;
  m_hAlignment = alignment;
  if (update && !m_string.empty()) updateTexture();
}

void LabelTTFExt::setVerticalAlignment(int alignment, bool update) {
  if (alignment == m_vAlignment) return;
  m_vAlignment = alignment;
  if (update && !m_string.empty()) updateTexture();
}

// Renders at most once for all three values. Turning the shadow on counts as a change even if the
// values are the old ones. A change stored with update false is not remembered as pending: a
// second call with the same values and update true finds nothing changed and does not render.
void LabelTTFExt::enableShadow(const engine::Size& offset, float opacity, float blur,
                               bool update) {
  bool changed = !m_shadowEnabled;
  m_shadowEnabled = true;
  if (m_shadowOffset.width != offset.width || m_shadowOffset.height != offset.height) {
    m_shadowOffset = offset;
    changed = true;
  }
  if (m_shadowOpacity != opacity) {
    m_shadowOpacity = opacity;
    changed = true;
  }
  if (m_shadowBlur != blur) {
    m_shadowBlur = blur;
    changed = true;
  }
  if (changed && update) updateTexture();
}

// Offset, opacity and blur stay stored, but _prepareTextDefinition leaves them out while the
// shadow is off.
void LabelTTFExt::disableShadow(bool update) {
  if (!m_shadowEnabled) return;
  m_shadowEnabled = false;
  if (update) updateTexture();
}

void LabelTTFExt::enableStroke(const engine::Color3B& color, float size, bool update) {
  bool changed = !m_strokeEnabled;
  m_strokeEnabled = true;
  if (m_strokeColor != color) {
    m_strokeColor = color;
    changed = true;
  }
  if (m_strokeSize != size) {
    m_strokeSize = size;
    changed = true;
  }
  if (changed && update) updateTexture();
}

void LabelTTFExt::disableStroke(bool update) {
  if (!m_strokeEnabled) return;
  m_strokeEnabled = false;
  if (update) updateTexture();
}

// Detects changes as enableShadow does. To turn the glow off again, pass setTextDefinition a
// definition whose glow is disabled.
void LabelTTFExt::enableGlow(const engine::Color3B& color, float size, bool update) {
  bool changed = !m_glowEnabled;
  m_glowEnabled = true;
  if (m_glowColor != color) {
    m_glowColor = color;
    changed = true;
  }
  if (m_glowSize != size) {
    m_glowSize = size;
    changed = true;
  }
  if (changed && update) updateTexture();
}

// Changes the colour the text is drawn in, not the sprite's own colour; _updateWithTextDefinition
// sets both.
void LabelTTFExt::setFontFillColor(const engine::Color3B& color, bool update) {
  if (m_textFillColor == color) return;
  m_textFillColor = color;
  if (update) updateTexture();
}

void LabelTTFExt::setBold(bool bold, bool update) {
  if (m_hasBold == bold) return;
  m_hasBold = bold;
  if (update) updateTexture();
}

// Renders without comparing anything, so it costs a rendering even when the settings are the same
// or the text is empty.
void LabelTTFExt::setTextDefinition(FontDefinition* definition) {
  if (definition) _updateWithTextDefinition(*definition, true);
}

FontDefinition* LabelTTFExt::getTextDefinition() {
  // Unscaled, so that handing it back through setTextDefinition does not apply the scale factor
  // twice.
  return new FontDefinition(_prepareTextDefinition(false));
}

FontDefinition LabelTTFExt::_prepareTextDefinition(bool adjust) const {
  const float f = adjust ? engine::Director::getInstance()->getContentScaleFactor() : 1.0f;
  FontDefinition d;
  // Texture2DExt::initWithString turns this on when the style or the text calls for it.
  d.m_hasRichText = false;
  // The fraction is cut off after scaling: 12.5 gives 25 at factor 2, but 12 at factor 1.
  d.m_fontSize = static_cast<int>(m_fontSize * f);
  d.m_fontName = m_fontName;
  d.m_alignment = m_hAlignment;
  d.m_vertAlignment = m_vAlignment;
  d.m_hasGradient = m_hasGradient;
  d.m_hasBold = m_hasBold;
  d.m_gradientColors = m_gradientColors;
  d.m_dimensions = engine::Size(m_dimensions.width * f, m_dimensions.height * f);
  d.m_stroke.m_strokeEnabled = m_strokeEnabled;
  // A disabled effect keeps the defaults of FontDefinition, not the values still stored in the
  // label.
  if (m_strokeEnabled) {
    d.m_stroke.m_strokeColor = m_strokeColor;
    d.m_stroke.m_strokeSize = m_strokeSize * f;
  }
  d.m_shadow.m_shadowEnabled = m_shadowEnabled;
  if (m_shadowEnabled) {
    d.m_shadow.m_shadowBlur = m_shadowBlur;
    d.m_shadow.m_shadowOpacity = m_shadowOpacity;
    d.m_shadow.m_shadowOffset = engine::Size(m_shadowOffset.width * f, m_shadowOffset.height * f);
  }
  d.m_glow.m_glowEnabled = m_glowEnabled;
  if (m_glowEnabled) {
    d.m_glow.m_glowColor = m_glowColor;
    d.m_glow.m_glowSize = m_glowSize;
  }
  d.m_fontFillColor = m_textFillColor;
  d.m_lineSpacing = m_lineSpacing;
  return d;
}

bool LabelTTFExt::updateTexture() {
  Texture2DExt* texture = new Texture2DExt();
  FontDefinition d = _prepareTextDefinition(true);
  texture->initWithString(m_string.c_str(), &d);  // a failed render shows an empty texture
  // The extra reference keeps the label alive until initWithTexture is done, whatever that call
  // releases.
  retain();
  if (!m_batchNode) {
    m_batchNode = engine::SpriteBatchNode::createWithTexture(texture, 29);
    ENGINE_SAFE_RETAIN(m_batchNode);
  }
  // Read before initWithTexture and written back after it, so that a new rendering does not move
  // the label.
  const engine::Point anchor = getAnchorPoint();
  const engine::Point position = getPosition();
  initWithTexture(texture);
  release();
  setAnchorPoint(anchor);
  setPosition(position);
  setTexture(texture);
  // Gives up the reference from new. It must come after setTexture, as the size is still read
  // below and the sprite has to hold the texture by then.
  texture->release();
  const engine::Size size = texture->getContentSize();
  // A changed text or style can give a picture of another size, so the old rectangle would no
  // longer fit.
  setTextureRect(engine::Rect(0, 0, size.width, size.height));
  return true;
}

// The enable calls get update false, so that taking over all settings costs at most the one
// rendering at the end. An effect that the definition disables keeps its old values in the label,
// unused.
void LabelTTFExt::_updateWithTextDefinition(const FontDefinition& d, bool update) {
  m_dimensions = d.m_dimensions;
  m_hAlignment = d.m_alignment;
  m_vAlignment = d.m_vertAlignment;
  m_fontName = d.m_fontName;
  m_hasGradient = d.m_hasGradient;
  m_hasBold = d.m_hasBold;
  m_fontSize = static_cast<float>(d.m_fontSize);
  m_gradientColors = d.m_gradientColors;
  m_shadowEnabled = d.m_shadow.m_shadowEnabled;
  if (m_shadowEnabled) {
    m_shadowEnabled = false;
    enableShadow(d.m_shadow.m_shadowOffset, d.m_shadow.m_shadowOpacity, d.m_shadow.m_shadowBlur,
                 false);
  }
  m_strokeEnabled = d.m_stroke.m_strokeEnabled;
  if (m_strokeEnabled) enableStroke(d.m_stroke.m_strokeColor, d.m_stroke.m_strokeSize, false);
  m_glowEnabled = d.m_glow.m_glowEnabled;
  if (m_glowEnabled) enableGlow(d.m_glow.m_glowColor, d.m_glow.m_glowSize, false);
  setFontFillColor(d.m_fontFillColor, false);
  setColor(d.m_fontFillColor);
  m_lineSpacing = d.m_lineSpacing;
  if (update) updateTexture();
}

std::string LabelTTFExt::description() const {
  char line[256];
  // A font name too long for the buffer is cut, leaving at most 255 characters.
  std::snprintf(line, sizeof line, "<LabelTTFExt | FontName = %s, FontSize = %.1f>",
                m_fontName.c_str(), m_fontSize);
  return line;
}

}  // namespace Ext
}  // namespace Kestro
