#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/label/BMFontConfiguration.h"
#include "tests/ext/ExtTestSupport.h"
#include "tests/support/LogCapture.h"

using engine::BMFontConfiguration;

namespace {

const char* const kFont =
    "info face=\"Test\" size=32 bold=0\r\n"
    "common lineHeight=36 base=29 scaleW=128 scaleH=128 pages=1\r\n"
    "page id=0 file=\"atlas one.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=2 y=3 width=20 height=24 xoffset=1 yoffset=5 xadvance=22 page=0 chnl=15\r\n"
    "char id=20320 x=30 y=0 width=32 height=32 xoffset=0 yoffset=0 xadvance=33\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9\r\n"
    "char x=1\r\n"  // no id: skipped
    "char id=99999999 x=1\r\n"  // beyond Unicode: skipped
    "kernings count=1\r\n"
    "kerning first=65 second=32 amount=-3\r\n"
    "kerning first=70000 second=32 amount=-3\r\n"  // beyond 16 bits: skipped
    "garbage = = =\r\n";

}  // namespace

TEST(BMFontConfiguration, ReadsLineHeightAtlasGlyphsAndKerning) {
  BMFontConfiguration config;
  ASSERT_TRUE(config.initWithString(kFont, "/fonts/"));
  EXPECT_EQ(config.getCommonHeight(), 36);
  EXPECT_EQ(config.getAtlasName(), "/fonts/atlas one.png");
  EXPECT_EQ(config.getCharacterSet().size(), 3u);
  const engine::BMFontDef* a = config.fontDefFor('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect.origin.x, 2);
  EXPECT_EQ(a->rect.origin.y, 3);
  EXPECT_EQ(a->rect.size.width, 20);
  EXPECT_EQ(a->rect.size.height, 24);
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, 5);
  EXPECT_EQ(a->xAdvance, 22);
  EXPECT_NE(config.fontDefFor(20320), nullptr);
  EXPECT_EQ(config.fontDefFor('B'), nullptr);
  EXPECT_EQ(config.kerningAmount('A', ' '), -3);
  EXPECT_EQ(config.kerningAmount(' ', 'A'), 0);
  EXPECT_EQ(config.getKerning().size(), 1u);
  EXPECT_EQ(config.getKerning().count(BMFontConfiguration::kerningKey('A', ' ')), 1u);
}

// Metrics near or beyond the int range are bounded to the plausible range when read, with a log.
TEST(BMFontConfiguration, MetricsAreBoundedWhenRead) {
  const int M = BMFontConfiguration::kMaxMetric;
  BMFontConfiguration config;
  LogCapture log;
  ASSERT_TRUE(config.initWithString(
      "common lineHeight=2147483647\npage id=0 file=\"a.png\"\n"
      "char id=65 x=99999999999 y=-7 width=2147483600 height=16384 xoffset=-2147483648 "
      "yoffset=16385 xadvance=2147483647\n"
      "kerning first=65 second=65 amount=-2000000000\nkerning first=65 second=66 amount=-16384\n",
      ""));
  EXPECT_TRUE(log.contains("metrics beyond 16384 bounded"));
  EXPECT_EQ(config.getCommonHeight(), M);
  const engine::BMFontDef* a = config.fontDefFor('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect.origin.x, M);
  EXPECT_EQ(a->rect.origin.y, -7);
  EXPECT_EQ(a->rect.size.width, M);
  EXPECT_EQ(a->rect.size.height, M);
  EXPECT_EQ(a->xOffset, -M);
  EXPECT_EQ(a->yOffset, M);
  EXPECT_EQ(a->xAdvance, M);
  EXPECT_EQ(config.kerningAmount('A', 'A'), -M);
  EXPECT_EQ(config.kerningAmount('A', 'B'), -M);
}

TEST(BMFontConfiguration, RefusedDescriptions) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"no page", "common lineHeight=20\nchar id=65 x=0\n"},
      {"no line height", "page id=0 file=\"a.png\"\n"},
      {"page 1 only", "common lineHeight=20\npage id=1 file=\"a.png\"\n"},
      {"empty", ""},
      {"unterminated quote", "common lineHeight=20\npage id=0 file=\"\n"},
  };
  for (const auto& c : cases) {
    BMFontConfiguration config;
    EXPECT_FALSE(config.initWithString(c.text, "")) << c.name;
  }
}

TEST(BMFontConfiguration, CacheByFullPath) {
  ext_test::TempFolder folder;
  ext_test::writeFile(folder / "font.fnt",
                      std::vector<uint8_t>(kFont, kFont + std::char_traits<char>::length(kFont)));
  BMFontConfiguration* first = BMFontConfiguration::create(folder / "font.fnt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getAtlasName(), folder / "atlas one.png");
  EXPECT_EQ(BMFontConfiguration::create(folder / "font.fnt"), first);
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(first->retainCount(), 1u);  // the cache's
  BMFontConfiguration::purgeCachedData();
  BMFontConfiguration* again = BMFontConfiguration::create(folder / "font.fnt");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getCommonHeight(), 36);
  LogCapture log;
  EXPECT_EQ(BMFontConfiguration::create(folder / "missing.fnt"), nullptr);
  EXPECT_TRUE(log.contains("cannot read"));
  BMFontConfiguration::purgeCachedData();
  engine::AutoreleasePool::getInstance()->clear();
}
