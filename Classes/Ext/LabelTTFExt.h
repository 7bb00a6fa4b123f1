#pragma once

#include <string>

#include "Classes/Ext/FontDefinition.h"
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Sprite.h"

namespace engine {
class SpriteBatchNode;
}

namespace Kestro {
namespace Ext {

// The system's text label: a sprite whose texture is a text drawn by the Android side, with
// shadow, stroke, glow, bold, gradient, fill colour, line spacing and markup. Setters compare
// before they store; those with an update flag re-render only when it is true (box, size and
// alignments also need a non-empty text), so several changes can cost one rendering.
class LabelTTFExt : public engine::Sprite, public engine::LabelProtocol {
 public:
  // Empty text, "Helvetica" 12, no box, left and top.
  static LabelTTFExt* create();
  // No box, centred, top.
  static LabelTTFExt* create(const char* text, const char* fontName, float fontSize);
  static LabelTTFExt* create(const char* text, const char* fontName, float fontSize,
                             const engine::Size& dimensions, int hAlignment);
  static LabelTTFExt* create(const char* text, const char* fontName, float fontSize,
                             const engine::Size& dimensions, int hAlignment, int vAlignment);
  static LabelTTFExt* createWithFontDefinition(const char* text, FontDefinition& definition);

  LabelTTFExt();
  ~LabelTTFExt() override;

  bool init() override;
  bool initWithString(const char* text, const char* fontName, float fontSize);
  bool initWithString(const char* text, const char* fontName, float fontSize,
                      const engine::Size& dimensions, int hAlignment);
  bool initWithString(const char* text, const char* fontName, float fontSize,
                      const engine::Size& dimensions, int hAlignment, int vAlignment);
  bool initWithStringAndTextDefinition(const char* text, FontDefinition& definition);

  // Re-renders whenever the text changes (an empty one included); null: assertion
  // "Invalid string", nothing changes.
  void setString(const char* text) override;
  const char* getString() const override { return m_string.c_str(); }

  // Takes effect at the next rendering.
  void setFontName(const char* fontName);
  const char* getFontName() const { return m_fontName.c_str(); }
  void setFontSize(float size, bool update = true);
  float getFontSize() const { return m_fontSize; }
  void setDimensions(const engine::Size& dimensions, bool update = true);
  const engine::Size& getDimensions() const { return m_dimensions; }
  void setHorizontalAlignment(int alignment, bool update = true);
  int getHorizontalAlignment() const { return m_hAlignment; }
  void setVerticalAlignment(int alignment, bool update = true);
  int getVerticalAlignment() const { return m_vAlignment; }

  void enableShadow(const engine::Size& offset, float opacity, float blur, bool update = true);
  void disableShadow(bool update = true);
  void enableStroke(const engine::Color3B& color, float size, bool update = true);
  void disableStroke(bool update = true);
  void enableGlow(const engine::Color3B& color, float size, bool update = true);
  void setFontFillColor(const engine::Color3B& color, bool update = true);
  void setBold(bool bold, bool update = true);
  // Takes every setting over and re-renders; null is ignored.
  void setTextDefinition(FontDefinition* definition);
  // A new definition of the settings, unscaled; the caller owns it.
  FontDefinition* getTextDefinition();

  // Created with the first rendering's texture and kept (never shown); null before it.
  engine::SpriteBatchNode* getSpriteBatchNode() const { return m_batchNode; }
  engine::SpriteBatchNode* getSpriteBatchNode1() const { return m_batchNode1; }

  void setDestString(const char* text) { m_destString = text ? text : ""; }
  void setParseTextScriptHandler(int handler) { (void)handler; }

  std::string description() const;

  // The definition handed to the text texture: sizes, box, stroke and shadow offset times the
  // content scale factor when adjusting.
  FontDefinition _prepareTextDefinition(bool adjustForResolution) const;
  bool updateTexture();

 private:
  void _updateWithTextDefinition(const FontDefinition& definition, bool update);

  engine::Size m_dimensions;
  int m_hAlignment = 1;
  int m_vAlignment = 0;
  std::string m_fontName = "微软雅黑";
  float m_fontSize = 0;
  std::string m_string;
  bool m_shadowEnabled = false;
  engine::Size m_shadowOffset;
  float m_shadowOpacity = 0;
  float m_shadowBlur = 0;
  bool m_strokeEnabled = false;
  engine::Color3B m_strokeColor;
  float m_strokeSize = 0;
  bool m_glowEnabled = false;
  engine::Color3B m_glowColor;
  float m_glowSize = 0;
  bool m_hasGradient = false;
  bool m_hasBold = false;
  std::string m_gradientColors;
  engine::Color3B m_textFillColor{255, 255, 255};
  std::string m_destString;
  float m_lineSpacing = 1.0f;
  engine::SpriteBatchNode* m_batchNode = nullptr;
  engine::SpriteBatchNode* m_batchNode1 = nullptr;
};

}  // namespace Ext
}  // namespace Kestro
