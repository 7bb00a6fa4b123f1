#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

// One glyph of a bitmap font: its rectangle in the atlas (pixels), offsets and advance.
struct BMFontDef {
  uint32_t charID = 0;
  Rect rect;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
};

// A bitmap font's description, read from its text file (".fnt"): the common line height, the
// atlas picture, the glyphs and the kerning pairs.
//
// The file holds one record a line, fields as key=value ("common lineHeight=32 ...", "page id=0
// file=\"atlas.png\"", "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11",
// "kerning first=65 second=86 amount=-1"); other records and unknown keys are skipped. Only
// page 0 is used; its file is taken relative to the description's folder.
//
// Loaded configurations are cached by full path (create), until purgeCachedData.
class BMFontConfiguration : public Ref {
 public:
  // The configuration of the file (through the cache); null, logged, when the file cannot be
  // read or holds no page or no common line height. The result is autoreleased (the cache keeps
  // its own reference).
  static BMFontConfiguration* create(const std::string& fntFile);
  // Drops the cache's references.
  static void purgeCachedData();

  bool initWithFNTfile(const std::string& fntFile);
  // Reads a description held in memory; folder is where the atlas is looked for.
  bool initWithString(const std::string& text, const std::string& folder);

  // Kerning of a pair: key (first << 16) | (second & 0xFFFF).
  static uint32_t kerningKey(uint32_t first, uint32_t second) {
    return (first << 16) | (second & 0xFFFFu);
  }

  int getCommonHeight() const { return m_commonHeight; }
  const std::string& getAtlasName() const { return m_atlasName; }
  const std::set<uint32_t>& getCharacterSet() const { return m_characterSet; }
  const std::unordered_map<uint32_t, BMFontDef>& getFontDefs() const { return m_fontDefs; }
  const std::unordered_map<uint32_t, int>& getKerning() const { return m_kerning; }
  // The glyph of a character, null when the font has none.
  const BMFontDef* fontDefFor(uint32_t charID) const;
  // 0 without an entry.
  int kerningAmount(uint32_t first, uint32_t second) const;

  // Glyphs and kerning pairs at most in one description; the rest is skipped with a log.
  static constexpr size_t kMaxEntries = 1u << 20;
  // Line height, glyph rectangles, offsets, advances and kerning amounts lie within +-this (a
  // texture side no GL here exceeds); a value beyond it is bounded to it with a log.
  static constexpr int kMaxMetric = 16384;

 private:
  int m_commonHeight = 0;
  std::string m_atlasName;
  std::set<uint32_t> m_characterSet;
  std::unordered_map<uint32_t, BMFontDef> m_fontDefs;
  std::unordered_map<uint32_t, int> m_kerning;
};

}  // namespace engine
