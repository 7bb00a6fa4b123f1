#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Point.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/SpriteBatchNode.h"

namespace engine {
class BMFontConfiguration;
class Sprite;
}  // namespace engine

// A text in a bitmap font, one sprite per glyph in a batch node, that wraps at every update
// whatever its wrap width (the default -1 puts every word after the first of a line on a line of
// its own; a text without white space stays on one line). Explicit line breaks stay.
//
// Glyph sprites are children tagged (and ordered) by their index in the shown text; they are
// kept and reused, a shorter text hides the surplus.
class LabelBMFontMultiline : public engine::SpriteBatchNode, public engine::LabelProtocol {
 public:
  // Null when the font cannot be loaded.
  static LabelBMFontMultiline* create(const char* text, const char* fntFile, float width,
                                      int alignment, const engine::Point& imageOffset);
  static LabelBMFontMultiline* create(const char* text, const char* fntFile, float width = -1,
                                      int alignment = 0);
  // No font: the texts are kept, no glyphs made.
  static LabelBMFontMultiline* create();
  // Empties the cache of loaded font descriptions.
  static void purgeCachedData();

  LabelBMFontMultiline();
  ~LabelBMFontMultiline() override;

  bool init() override;
  bool initWithString(const char* text, const char* fntFile, float width, int alignment,
                      const engine::Point& imageOffset);

  void setString(const char* text) override { setString(text, true); }
  // Null counts as empty. With update the text is kept as the label's text and wrapped; without,
  // it is only laid out (getString keeps the earlier text).
  virtual void setString(const char* text, bool update);
  virtual void setString(const std::u16string& text, bool update);
  const char* getString() const override { return m_initialStringUTF8.c_str(); }
  virtual void setCString(const char* text) { setString(text); }
  virtual void updateLabel();

  // Each stores and updates, also when the value did not change.
  virtual void setAlignment(int alignment);
  virtual void setWidth(float width);
  virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

  void setScale(float scale) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  // Nothing for the current anchor.
  void setAnchorPoint(const engine::Point& anchor) override;

  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
  bool isCascadeColorEnabled() const override { return false; }
  bool isCascadeOpacityEnabled() const override { return false; }

  // Loads another font; nothing for null or the current file; a font that cannot be loaded
  // keeps the current one (assertion).
  void setFntFile(const char* fntFile);
  const char* getFntFile() const { return m_fntFile.c_str(); }

  int kerningAmountForFirst(uint32_t first, uint32_t second) const;
  float getLetterPosXLeft(engine::Sprite* glyph) const;
  float getLetterPosXRight(engine::Sprite* glyph) const;
  // Pixels of the 8-bit text up to its first line feed.
  int substrlenInPixels(const char* text) const;

  // The shown text (after wrapping), UTF-16.
  const std::u16string& getDisplayedString() const { return m_string; }
  float getWidth() const { return m_width; }
  int getAlignment() const { return m_alignment; }

  // Units at most in one update's wrapped text; the rest of a longer text is dropped with a log.
  static constexpr size_t kMaxWrapSteps = 1u << 22;

 private:
  void createFontChars();
  void wrap();
  void align();
  engine::Sprite* glyphWithTag(int tag) const;

  std::string m_initialStringUTF8;
  std::u16string m_initialString;
  std::u16string m_string;
  int m_alignment = 1;
  float m_width = -1;
  engine::BMFontConfiguration* m_configuration = nullptr;
  bool m_lineBreakWithoutSpaces = false;
  engine::Point m_imageOffset;
  std::string m_fntFile;
  bool m_opacityModifyRGB = false;
};
