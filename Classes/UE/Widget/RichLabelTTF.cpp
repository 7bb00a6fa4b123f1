/*
 * Renders a styled string into a texture and shows that texture as a sprite. Setters such as
 * setFontSize store a new value and call updateTexture, which packs the fields into a
 * RichFontDefinition and has a Texture2D_richlabel draw the text with it. Initialisation stores
 * the style first and the text last, because setString does the first rendering. Each rendering
 * makes a whole new texture, so where a setter has an update flag, several changes can be stored
 * with false and drawn once.
 */
#include "Classes/UE/Widget/RichLabelTTF.h"

#include <cstdio>

#include "Classes/UE/Widget/Texture2D_richlabel.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"

RichLabelTTF* RichLabelTTF::create() { return engine::createAutoreleased<RichLabelTTF>(); }
RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize) {
  // Alignment 1 centres text made this way, while the three-argument initWithString passes 0,
  // left.
  return create(text, fontName, fontSize, engine::Size(0, 0), 1, 0);
}
RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize,
                                   const engine::Size& dimensions, int hAlignment) {
  return create(text, fontName, fontSize, dimensions, hAlignment, 0);
}
RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize,
                                   float width, float height, int hAlignment) {
  return create(text, fontName, fontSize, engine::Size(width, height), hAlignment, 0);
}
RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize,
                                   const engine::Size& dimensions, int hAlignment,
                                   int vAlignment) {
  // A null or empty name becomes Helvetica here; initWithString itself stores a null name as an
  // empty string.
  const char* font = fontName && *fontName ? fontName : "Helvetica";
  return engine::createAutoreleasedWith<RichLabelTTF>([&](RichLabelTTF* label) {
    return label->initWithString(text, font, fontSize, dimensions, hAlignment, vAlignment);
  });
}

RichLabelTTF::RichLabelTTF() = default;
// m_fontName is an owned heap string, so the places that replace it delete the old one first.
RichLabelTTF::~RichLabelTTF() { delete m_fontName; }

bool RichLabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool RichLabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
  return initWithString(text, fontName, fontSize, engine::Size(0, 0), 0, 0);
}
bool RichLabelTTF::initWithString(const char* text, const char* fontName, float fontSize,
                                  const engine::Size& dimensions, int hAlignment) {
  return initWithString(text, fontName, fontSize, dimensions, hAlignment, 0);
}
bool RichLabelTTF::initWithString(const char* text, const char* fontName, float fontSize,
                                  const engine::Size& dimensions, int hAlignment,
                                  int vAlignment) {
  if (!Sprite::init()) return false;
  setShaderProgram(engine::ShaderCache::getInstance()->programForKey(
      engine::GLProgram::kShaderPositionTextureColor));
  m_dimensions = dimensions;
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  delete m_fontName;
  m_fontName = new std::string(fontName ? fontName : "");
  m_fontSize = fontSize;
  // Must follow the style fields, because this call renders with them. On a new label an empty
  // text equals the stored one, so no texture is made here.
  setString(text);
  return true;
}

bool RichLabelTTF::initWithStringAndTextDefinition(const char* text,
                                                   const RichFontDefinition& definition) {
  if (!Sprite::init()) return false;
  setShaderProgram(engine::ShaderCache::getInstance()->programForKey(
      engine::GLProgram::kShaderPositionTextureColor));
  // Rendering is held back so that style and text are drawn once, by setString.
  _updateWithTextDefinition(definition, false);
  setString(text);
  return true;
}

// A plain tint is ignored: the text colour comes from setFontFillColor and goes into the rendered
// texture. The gradient form below does reach the base class.
void RichLabelTTF::setColor(const engine::Color3B&) {}

void RichLabelTTF::setColor(const engine::Color4B& start, const engine::Color4B& end,
                            const engine::Point& vector) {
  GradientSprite::setColor(start, end, vector);
}

void RichLabelTTF::setString(const char* text) {
  ENGINE_ASSERT(text != nullptr, "Invalid string");
  // An unchanged text costs no rendering. Going from some text to an empty string does render,
  // replacing the old picture.
  if (!text || m_string == text) return;
  m_string = text;
  updateTexture();
}

void RichLabelTTF::setFontName(const char* fontName) {
  if (!fontName || (m_fontName && *m_fontName == fontName)) return;
  delete m_fontName;
  m_fontName = new std::string(fontName);
  // With no text the name is only stored, and the next rendering picks it up. The size, dimension
  // and alignment setters work the same way.
  if (!m_string.empty()) updateTexture();
}

void RichLabelTTF::setFontSize(float size) {
  if (m_fontSize == size) return;
  m_fontSize = size;
  if (!m_string.empty()) updateTexture();
}

void RichLabelTTF::setDimensions(const engine::Size& d) {
  if (d.width == m_dimensions.width && d.height == m_dimensions.height) return;
  m_dimensions = d;
  if (!m_string.empty()) updateTexture();
}

void RichLabelTTF::setHorizontalAlignment(int alignment) {
  if (alignment == m_hAlignment) return;
  m_hAlignment = alignment;
  if (!m_string.empty()) updateTexture();
}

void RichLabelTTF::setVerticalAlignment(int alignment) {
  if (alignment == m_vAlignment) return;
  m_vAlignment = alignment;
  if (!m_string.empty()) updateTexture();
}

void RichLabelTTF::enableShadow(const engine::Size& offset, int shadowColor, float blur,
                                bool update) {
  // Gathers changes to the shadow's fields into at most one rendering. After a call with update
  // false the new values count as current, so repeating it with update true draws nothing;
  // something else has to trigger the rendering. enableStroke follows the same pattern.
  bool changed = !m_shadowEnabled;
  m_shadowEnabled = true;
  if (m_shadowOffset.width != offset.width || m_shadowOffset.height != offset.height) {
    m_shadowOffset = offset;
    changed = true;
  }
  if (m_shadowColor != shadowColor) {
    m_shadowColor = shadowColor;
    changed = true;
  }
  if (m_shadowBlur != blur) {
    m_shadowBlur = blur;
    changed = true;
  }
  if (changed && update) updateTexture();
}

void RichLabelTTF::disableShadow(bool update) {
  if (!m_shadowEnabled) return;
  // Offset, colour and blur stay stored; enabling again with the same values still counts as a
  // change because the flag was off.
  m_shadowEnabled = false;
  if (update) updateTexture();
}

void RichLabelTTF::enableStroke(const engine::Color3B& color, float size, bool update) {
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

void RichLabelTTF::disableStroke(bool update) {
  if (!m_strokeEnabled) return;
  m_strokeEnabled = false;
  if (update) updateTexture();
}

void RichLabelTTF::setFontFillColor(const engine::Color3B& color, bool update) {
  if (m_textFillColor == color) return;
  m_textFillColor = color;
  if (update) updateTexture();
}

void RichLabelTTF::setTextDefinition(RichFontDefinition* definition) {
  // Renders even when the definition equals the current style; null is ignored.
  if (definition) _updateWithTextDefinition(*definition, true);
}

RichFontDefinition* RichLabelTTF::getTextDefinition() {
  // The caller owns the returned object and has to delete it. Its sizes are not multiplied by the
  // content scale factor.
  return new RichFontDefinition(_prepareTextDefinition(false));
}

RichFontDefinition RichLabelTTF::_prepareTextDefinition(bool adjust) const {
  const float f = adjust ? engine::Director::getInstance()->getContentScaleFactor() : 1.0f;
  RichFontDefinition d;
  // The size is cut to a whole number after scaling: 12.5 gives 25 at factor 2 but 12 unscaled, so
  // reading a definition and setting it back can lose the fraction.
  d.m_fontSize = static_cast<int>(m_fontSize * f);
  d.m_fontName = getFontName();
  d.m_alignment = m_hAlignment;
  d.m_vertAlignment = m_vAlignment;
  d.m_dimensions = engine::Size(m_dimensions.width * f, m_dimensions.height * f);
  d.m_strokeEnabled = m_strokeEnabled;
  // A stroke or shadow that is off leaves the definition's defaults in place, not the label's
  // stored values.
  if (m_strokeEnabled) {
    d.m_strokeColor = m_strokeColor;
    d.m_strokeSize = m_strokeSize * f;
  }
  d.m_shadowEnabled = m_shadowEnabled;
  if (m_shadowEnabled) {
    d.m_shadowBlur = m_shadowBlur;
    d.m_shadowColor = m_shadowColor;
    d.m_shadowOffset = engine::Size(m_shadowOffset.width * f, m_shadowOffset.height * f);
  }
  d.m_fontFillColor = m_textFillColor;
  return d;
}

bool RichLabelTTF::updateTexture() {
  Texture2D_richlabel* texture = new Texture2D_richlabel();
  texture->initWithRichString(m_string.c_str(), _prepareTextDefinition(true));
  setTexture(texture);
  // setTexture has taken its own reference, so this drops the one from new; the sprite's reference
  // keeps the texture alive for the size read below.
  texture->release();
  const engine::Size size = texture->getContentSize();
  // Texture sizes differ from text to text; without this the sprite would keep the rectangle of
  // the previous one.
  setTextureRect(engine::Rect(0, 0, size.width, size.height));
  return true;
}

void RichLabelTTF::_updateWithTextDefinition(const RichFontDefinition& d, bool render) {
  m_dimensions = d.m_dimensions;
  m_hAlignment = d.m_alignment;
  m_vAlignment = d.m_vertAlignment;
  delete m_fontName;
  m_fontName = new std::string(d.m_fontName);
  m_fontSize = static_cast<float>(d.m_fontSize);
  // The calls from here on pass false, so the whole definition costs one rendering at the end, or
  // none when the caller renders later.
  if (d.m_shadowEnabled) enableShadow(d.m_shadowOffset, d.m_shadowColor, d.m_shadowBlur, false);
  if (d.m_strokeEnabled) enableStroke(d.m_strokeColor, d.m_strokeSize, false);
  setFontFillColor(d.m_fontFillColor, false);
  if (render) updateTexture();
}

std::string RichLabelTTF::description() const {
  char line[256];
  // A long font name is cut so that the line fits 256 bytes, final zero included.
  std::snprintf(line, sizeof line, "<RichLabelTTF | FontName = %s, FontSize = %.1f>",
                getFontName(), m_fontSize);
  return line;
}
