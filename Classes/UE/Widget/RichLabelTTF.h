#pragma once

#include <string>

#include "Classes/UE/Widget/GradientSprite.h"
#include "Classes/UE/Widget/RichFontDefinition.h"
#include "engine/scene/LabelProtocol.h"

// A label whose whole text, markup included, is drawn into one bitmap by the Java class
// RichLabelBitmap and shown as the texture of a gradient sprite. Font and size go to the Java
// side as the label holds them (no font overrides). Every effective change renders at once; box,
// alignment, font and size only with a non-empty text, the styles only with their update flag.
class RichLabelTTF : public GradientSprite, public engine::LabelProtocol {
 public:
  static RichLabelTTF* create();
  static RichLabelTTF* create(const char* text, const char* fontName, float fontSize);
  static RichLabelTTF* create(const char* text, const char* fontName, float fontSize,
                              const engine::Size& dimensions, int hAlignment);
  static RichLabelTTF* create(const char* text, const char* fontName, float fontSize,
                              float width, float height, int hAlignment);
  // An empty font name becomes "Helvetica".
  static RichLabelTTF* create(const char* text, const char* fontName, float fontSize,
                              const engine::Size& dimensions, int hAlignment, int vAlignment);

  RichLabelTTF();
  ~RichLabelTTF() override;

  // Empty text, "Helvetica" 12, no box, left, top.
  bool init() override;
  bool initWithString(const char* text, const char* fontName, float fontSize);
  bool initWithString(const char* text, const char* fontName, float fontSize,
                      const engine::Size& dimensions, int hAlignment);
  bool initWithString(const char* text, const char* fontName, float fontSize,
                      const engine::Size& dimensions, int hAlignment, int vAlignment);
  bool initWithStringAndTextDefinition(const char* text, const RichFontDefinition& definition);

  // The text colour comes from the fill colour and the gradient: this does nothing.
  void setColor(const engine::Color3B& color) override;
  void setColor(const engine::Color4B& start, const engine::Color4B& end,
                const engine::Point& vector) override;

  // Null: assertion "Invalid string", nothing changes. Renders on every change (empty included).
  void setString(const char* text) override;
  const char* getString() const override { return m_string.c_str(); }

  void setFontName(const char* fontName);
  // "" before initialisation.
  const char* getFontName() const { return m_fontName ? m_fontName->c_str() : ""; }
  void setFontSize(float size);
  float getFontSize() const { return m_fontSize; }
  void setDimensions(const engine::Size& dimensions);
  const engine::Size& getDimensions() const { return m_dimensions; }
  void setHorizontalAlignment(int alignment);
  int getHorizontalAlignment() const { return m_hAlignment; }
  void setVerticalAlignment(int alignment);
  int getVerticalAlignment() const { return m_vAlignment; }

  void enableShadow(const engine::Size& offset, int shadowColor, float blur, bool update = true);
  void disableShadow(bool update = true);
  void enableStroke(const engine::Color3B& color, float size, bool update = true);
  void disableStroke(bool update = true);
  void setFontFillColor(const engine::Color3B& color, bool update = true);

  // Applies the record and renders once; null is ignored.
  void setTextDefinition(RichFontDefinition* definition);
  // A new record of the style, unscaled; the caller frees it.
  RichFontDefinition* getTextDefinition();

  bool updateTexture();
  std::string description() const;

  RichFontDefinition _prepareTextDefinition(bool adjustForResolution) const;

 private:
  void _updateWithTextDefinition(const RichFontDefinition& definition, bool render);

  engine::Size m_dimensions;
  int m_hAlignment = 1;
  int m_vAlignment = 0;
  std::string* m_fontName = nullptr;
  float m_fontSize = 0;
  std::string m_string;
  bool m_shadowEnabled = false;
  engine::Size m_shadowOffset;
  float m_shadowBlur = 0;
  int m_shadowColor = static_cast<int>(0xFF333333u);
  bool m_strokeEnabled = false;
  engine::Color3B m_strokeColor;
  float m_strokeSize = 0;
  engine::Color3B m_textFillColor{255, 255, 255};
};
