#pragma once

#include <string>

#include "engine/base/Size.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextRenderer.h"

namespace engine {

// A sprite that shows a text drawn by the installed TextRenderer: one rendering (one bitmap,
// one new texture) per effective change of text, font, size, box or alignment; an empty text
// shows nothing. The glyphs are white, so the sprite's colour tints them.
//
// Fonts: a name ending in ".ttf", ".ttc" or ".otf" is a font file, found through the file
// utilities (a leading "assets/" is dropped, as the package's files are found without it) and
// handed on by its full path; any other name is a family, which the renderer replaces by its
// fallback when it has no such family.
class TextLabel : public Sprite, public LabelProtocol {
 public:
  static TextLabel* create(const std::string& text, const std::string& font, float fontSize);
  static TextLabel* create(const std::string& text, const std::string& font, float fontSize,
                           const Size& box, int alignment);

  bool init() override;
  virtual bool initWithString(const std::string& text, const std::string& font, float fontSize,
                              const Size& box, int alignment);

  void setString(const char* text) override;
  const char* getString() const override { return m_text.c_str(); }
  void setFontName(const std::string& font);
  const std::string& getFontName() const { return m_font; }
  void setFontSize(float size);
  float getFontSize() const { return m_fontSize; }
  void setDimensions(const Size& box);
  const Size& getDimensions() const { return m_box; }
  void setAlignment(int alignment);
  int getAlignment() const { return m_alignment; }

  // The font as handed to the renderer.
  static std::string resolveFont(const std::string& font);

  // Turns a label's font and size into the ones its requests use, before the font is resolved
  // (the process's font overrides); none installed: as the label holds them.
  using FontOverride = void (*)(const std::string& font, int& fontSize, std::string& resultFont);
  static void setFontOverride(FontOverride override);

 private:
  // Renders the text and shows it; false (and nothing shown) when nothing could be drawn.
  bool updateTexture();
  void showNothing();

  std::string m_text;
  std::string m_font;
  float m_fontSize = 0;
  Size m_box;
  int m_alignment = kTextAlignCenter | kTextAlignMiddle;
};

}  // namespace engine
