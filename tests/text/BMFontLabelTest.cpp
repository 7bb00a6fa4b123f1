// The multi-line bitmap-font label on a font made here: every glyph 40 x 40 pixels and 40
// wide, space included; the lines are read back from the glyphs' positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Classes/UE/Widget/LabelBMFontMultiline.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/image/Image.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"

namespace {

const std::string kGlyphs = "abcdefghijklmnopqrstuvwxyz ";

std::string makeFont() {
  const std::string folder = testing::TempDir() + "bmfont_label/";
  std::system(("mkdir -p '" + folder + "'").c_str());
  std::vector<unsigned char> pixels(kGlyphs.size() * 40 * 40 * 4, 255);
  engine::Image atlas;
  atlas.initWithRawData(pixels.data(), pixels.size(), static_cast<int>(kGlyphs.size() * 40), 40, true);
  atlas.saveToFile(folder + "atlas.png", false);
  std::ofstream fnt(folder + "font.fnt");
  fnt << "common lineHeight=40 base=32 scaleW=" << kGlyphs.size() * 40 << " scaleH=40 pages=1\n"
      << "page id=0 file=\"atlas.png\"\n";
  for (size_t i = 0; i < kGlyphs.size(); ++i) {
    fnt << "char id=" << static_cast<int>(kGlyphs[i]) << " x=" << i * 40
        << " y=0 width=40 height=40 xoffset=0 yoffset=0 xadvance=40\n";
  }
  return folder + "font.fnt";
}

// The visible glyphs' characters, grouped into lines by their height, top line first.
std::vector<std::string> lines(LabelBMFontMultiline* label) {
  std::map<float, std::vector<std::pair<float, char>>, std::greater<float>> rows;
  const std::u16string& shown = label->getDisplayedString();
  for (engine::Node* child : label->getChildren()) {
    if (!child->isVisible()) continue;
    const int tag = child->getTag();
    rows[child->getPosition().y].push_back({child->getPosition().x, static_cast<char>(shown.at(tag))});
  }
  std::vector<std::string> out;
  for (auto& row : rows) {
    std::sort(row.second.begin(), row.second.end());
    std::string line;
    for (const auto& glyph : row.second) line += glyph.second;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

struct BMFontLabel : testing::Test {
  void SetUp() override {
    engine::Director::getInstance()->purge();
    font = makeFont();
  }
  void TearDown() override {
    LabelBMFontMultiline::purgeCachedData();
    engine::TextureCache::purgeSharedTextureCache();
    engine::AutoreleasePool::getInstance()->clear();
  }
  std::string font;
};

}  // namespace

TEST_F(BMFontLabel, WrapCases) {
  const struct {
    float width;
    bool breakWithoutSpace;
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {-1, false, "one two three", {"one", "two", "three"}},
      {-1, false, "  one", {"one"}},
      {-1, false, "one  two", {"one", "two"}},
      {-1, false, "onetwothreefourfive", {"onetwothreefourfive"}},
      {-1, false, "one\ntwo", {"one", "two"}},
      {-1, false, "a\n\nb", {"a", "b"}},
      {200, false, "aa bb cc", {"aa bb", "cc"}},
      {1, true, "abc", {"a", "b", "c"}},
      {0, true, "ab cd", {"a", "b", "c", "d"}},
  };
  for (const auto& k : cases) {
    LabelBMFontMultiline* label = LabelBMFontMultiline::create("", font.c_str());
    ASSERT_NE(label, nullptr);
    label->setLineBreakWithoutSpace(k.breakWithoutSpace);
    label->setWidth(k.width);
    label->setString(k.text);
    EXPECT_EQ(lines(label), k.lines) << k.text << " in " << k.width;
  }
}

// Characters without a glyph show nothing and take no other character's glyph: every
// character that has one is shown, in order, also after a later line feed.
TEST_F(BMFontLabel, CharactersWithoutAGlyphTakeNoOthersPlace) {
  const struct {
    float width;
    const char* text;
    std::u16string displayed;
    std::vector<std::string> lines;
  } cases[] = {
      {-1, "ab#cd ef", u"ab#cd\nef", {"abcd", "ef"}},
      {-1, "X b", u"X\nb", {"b"}},
      {-1, "ab\xE4\xBD\xA0" "cd", u"ab\u4F60cd", {"abcd"}},
      {-1, "#a\n#b\nc#", u"#a\n#b\nc#", {"a", "b", "c"}},
      {1000, "a#b c\nd##e", u"a#b c\nd##e", {"ab c", "de"}},
      {1000, "##", u"##", {}},
  };
  for (const auto& k : cases) {
    LabelBMFontMultiline* label = LabelBMFontMultiline::create("", font.c_str());
    ASSERT_NE(label, nullptr);
    label->setWidth(k.width);
    label->setString(k.text);
    EXPECT_EQ(label->getDisplayedString(), k.displayed) << k.text;
    EXPECT_EQ(lines(label), k.lines) << k.text;
    // No glyph stands on another's place: each visible glyph left of the next on its line.
    std::map<float, std::vector<float>> rows;
    for (engine::Node* child : label->getChildren()) {
      if (child->isVisible()) rows[child->getPosition().y].push_back(child->getPosition().x);
    }
    for (auto& row : rows) {
      for (size_t g = 1; g < row.second.size(); ++g) EXPECT_EQ(row.second[g] - row.second[g - 1], 40) << k.text;
    }
  }
}

TEST_F(BMFontLabel, HeightTextsAndAlignment) {
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("one\n", font.c_str());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), engine::Size(120, 40));  // the final line feed adds no line
  label->setString("ab", false);
  EXPECT_STREQ(label->getString(), "one\n");
  const engine::Size before = label->getContentSize();
  label->setString("");
  EXPECT_EQ(label->getContentSize(), before);
  for (engine::Node* child : label->getChildren()) EXPECT_FALSE(child->isVisible());
  // Centred lines: the short one moves by half of what it lacks.
  label->setWidth(1000);
  label->setAlignment(1);
  label->setString("aaaa\nbb");
  engine::Sprite* b = static_cast<engine::Sprite*>(label->getChildByTag(5));
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->getPosition().x, 20 + 40);
  // A line whose last character has no glyph is not shifted.
  label->setAlignment(2);
  LogCapture log;
  label->setString("aaaa\nb#\nc");
  EXPECT_TRUE(log.contains("Attempted to use character not defined in this bitmap: 35"));
  EXPECT_EQ(label->getDisplayedString(), u"aaaa\nb#\nc");
  b = static_cast<engine::Sprite*>(label->getChildByTag(5));
  EXPECT_FLOAT_EQ(b->getPosition().x, 20);
  // The line after it is shown and aligned: its right end at the content width.
  engine::Sprite* c = static_cast<engine::Sprite*>(label->getChildByTag(8));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isVisible());
  EXPECT_FLOAT_EQ(c->getPosition().x, 160 - 20);
  EXPECT_EQ(label->substrlenInPixels("ab\ncd"), 80);
}

TEST_F(BMFontLabel, BadUtf8AndMissingFonts) {
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("ok", font.c_str());
  ASSERT_NE(label, nullptr);
  for (const char* bad : {"\xE4\xBD", "a\xFF" "b", "\xF0\x9F\x98", "\xC0\xAF", "x\xED\xA0\x80y"}) {
    label->setString(bad);
    EXPECT_STREQ(label->getString(), bad);
  }
  label->setString("a\xE4\xBD", false);
  EXPECT_EQ(label->getDisplayedString(), (std::u16string{u'a', 0xFFFD}));
  LogCapture log;
  EXPECT_EQ(LabelBMFontMultiline::create("x", "no/such.fnt"), nullptr);
  EXPECT_TRUE(log.contains("Impossible to create font. Please check file: 'no/such.fnt'"));
  LabelBMFontMultiline* bare = LabelBMFontMultiline::create();
  ASSERT_NE(bare, nullptr);
  bare->setString("text");
  EXPECT_EQ(bare->getChildrenCount(), 0u);
  EXPECT_STREQ(bare->getString(), "text");
}

// A font whose metrics lie near the int range: they are bounded when the font is read, so the
// label's sums stay in range and its size follows from the bounded values.
TEST_F(BMFontLabel, MetricsNearTheIntRangeGiveABoundedSize) {
  const std::string folder = testing::TempDir() + "bmfont_label/";
  {
    std::ofstream fnt(folder + "wide.fnt");
    fnt << "common lineHeight=3000000000 base=32 pages=1\npage id=0 file=\"atlas.png\"\n"
        << "char id=97 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=2147483647\n"
        << "kerning first=97 second=97 amount=2147483647\n";
  }
  LogCapture log;
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("aa\na", (folder + "wide.fnt").c_str());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(log.contains("bounded"));
  const float M = static_cast<float>(engine::BMFontConfiguration::kMaxMetric);
  // The first line: an advance, then kerning and another advance; two lines of the line height.
  EXPECT_EQ(label->getContentSize(), engine::Size(3 * M, 2 * M));
  EXPECT_EQ(label->substrlenInPixels("aa"), static_cast<int>(3 * M));
}

namespace {

// A second font beside the first: glyphs "a" and "b" 20 x 20 and 20 wide, "a" then "b" kerned
// by -10 (and "b" then "a" by 5).
std::string makeKernedFont() {
  const std::string folder = testing::TempDir() + "bmfont_label/";
  std::ofstream fnt(folder + "kerned.fnt");
  fnt << "common lineHeight=20 base=16 pages=1\npage id=0 file=\"atlas.png\"\n"
      << "char id=97 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n"
      << "char id=98 x=40 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n"
      << "kerning first=97 second=98 amount=-10\nkerning first=98 second=97 amount=5\n";
  return folder + "kerned.fnt";
}

float xOf(LabelBMFontMultiline* label, int tag) {
  engine::Node* glyph = label->getChildByTag(tag);
  return glyph ? glyph->getPosition().x : -1;
}

}  // namespace

// Kerning moves a glyph and the ones after it; setFntFile lays the shown text out again in the
// new font (no new wrapping) and keeps the font for a null, the same or a missing file.
TEST_F(BMFontLabel, KerningAndAnotherFontFile) {
  const std::string kerned = makeKernedFont();
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("abab", kerned.c_str(), 1000, 0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kerningAmountForFirst('a', 'b'), -10);
  EXPECT_EQ(label->kerningAmountForFirst('b', 'b'), 0);
  // Pen x before each glyph: 0, 20, 30, 55, ending at 65; each centre 10 right of the pen,
  // moved by the pair's kerning (-10, +5, -10).
  const float want[] = {10, 20, 45, 55};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(xOf(label, i), want[i]) << i;
  EXPECT_EQ(label->getContentSize(), engine::Size(65, 20));
  EXPECT_EQ(label->substrlenInPixels("abab"), 65);

  label->setFntFile(font.c_str());  // every glyph 40 wide, no kerning
  EXPECT_STREQ(label->getFntFile(), font.c_str());
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(xOf(label, i), 20 + 40 * i) << i;
  EXPECT_EQ(label->getContentSize(), engine::Size(160, 40));
  LogCapture log;
  label->setFntFile(nullptr);
  label->setFntFile(font.c_str());
  label->setFntFile("no/such.fnt");
  EXPECT_TRUE(log.contains("Impossible to create font"));
  EXPECT_STREQ(label->getFntFile(), font.c_str());
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(xOf(label, i), 20 + 40 * i) << i;
}

// The label's colour and opacity, with its parent's when that cascades, reach every glyph, also
// those a longer text makes later.
TEST_F(BMFontLabel, ColourAndOpacityReachTheGlyphs) {
  engine::Node* parent = engine::Node::create();
  parent->setCascadeColorEnabled(true);
  parent->setCascadeOpacityEnabled(true);
  parent->setColor(engine::Color3B(255, 128, 0));
  parent->setOpacity(128);
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("ab", font.c_str());
  ASSERT_NE(label, nullptr);
  parent->addChild(label);
  label->setColor(engine::Color3B(128, 255, 255));
  label->setOpacity(200);
  label->setString("ab cd");  // three new glyphs
  ASSERT_EQ(label->getChildrenCount(), 5u);
  for (engine::Node* glyph : label->getChildren()) {
    if (!glyph->isVisible()) continue;
    EXPECT_EQ(glyph->getDisplayedColor(), engine::Color3B(128, 128, 0)) << glyph->getTag();
    EXPECT_EQ(glyph->getDisplayedOpacity(), 200 * 128 / 255) << glyph->getTag();
  }
  EXPECT_EQ(label->getColor(), engine::Color3B(128, 255, 255));
  EXPECT_EQ(label->getOpacity(), 200);
}

// A new scale wraps again: the glyph edges are compared with the width at the label's scale.
TEST_F(BMFontLabel, ANewScaleWrapsAgain) {
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("aa bb cc", font.c_str(), 200, 0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(lines(label), (std::vector<std::string>{"aa bb", "cc"}));
  label->setScale(2);
  EXPECT_EQ(lines(label), (std::vector<std::string>{"aa", "bb", "cc"}));
  label->setScale(0.5f);
  EXPECT_EQ(lines(label), (std::vector<std::string>{"aa bb cc"}));
  label->setScaleX(1);
  EXPECT_EQ(lines(label), (std::vector<std::string>{"aa bb", "cc"}));
  label->setScaleY(3);  // the width is compared along x only
  EXPECT_EQ(lines(label), (std::vector<std::string>{"aa bb", "cc"}));
}

// The displayed text of bad UTF-8: overlong two-byte leads (C0, C1), a surrogate and an overlong
// three-byte form each give U+FFFD per refused part; the text after a cut sequence stays.
TEST_F(BMFontLabel, BadUtf8AsDisplayedText) {
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("", font.c_str());
  ASSERT_NE(label, nullptr);
  const char16_t R = 0xFFFD;
  const struct {
    const char* text;
    std::u16string shown;
  } cases[] = {
      {"\xC0\xAF", {R, R}},
      {"\xC1\x81z", {R, R, u'z'}},
      {"a\xC0", {u'a', R}},
      {"\xE4\xBD" "ab", {R, u'a', u'b'}},
      {"\xF0\x9F\x98" "c", {R, u'c'}},
      {"\xE0\x80\xAF" "d", {R, u'd'}},
      {"x\xED\xA0\x80y", {u'x', R, u'y'}},
      {"\xC3\xA9", {0xE9}},
  };
  for (const auto& c : cases) {
    label->setString(c.text, false);
    EXPECT_EQ(label->getDisplayedString(), c.shown) << c.text;
  }
  // The text after the cut sequence is shown: "a" and "b" have glyphs.
  label->setString("\xE4\xBD" "ab", false);
  EXPECT_TRUE(label->getChildByTag(1) && label->getChildByTag(1)->isVisible());
  EXPECT_TRUE(label->getChildByTag(2) && label->getChildByTag(2)->isVisible());
}

// Heights when the text is laid out without wrapping: a line feed at the very end adds no line,
// any other adds one.
TEST_F(BMFontLabel, HeightOfTextsEndingInALineFeedWithoutWrapping) {
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("", font.c_str());
  ASSERT_NE(label, nullptr);
  const struct {
    const char* text;
    float height;
  } cases[] = {{"one\n", 40}, {"one", 40}, {"a\n\n", 80}, {"a\nb\n", 80}, {"a\n\nb", 120}, {"\na", 80}};
  for (const auto& c : cases) {
    label->setString(c.text, false);
    EXPECT_EQ(label->getContentSize().height, c.height) << c.text;
  }
}
