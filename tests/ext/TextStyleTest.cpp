/*
 * Checks the starting values of a FontDefinition and the font and size overrides held by
 * UserSetting. The overrides live in one shared object, so the fixture puts them back before and
 * after a test; otherwise a scale set in one test would change the sizes seen by the next. The
 * size and font tests call setDefaultValue directly, while the last one goes through a TextLabel
 * and reads what arrives at a recording renderer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Classes/Ext/FontDefinition.h"
#include "Classes/Ext/UserSetting.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/text/TextLabel.h"
#include "engine/text/TextRenderer.h"

using Kestro::Ext::FontDefinition;
using Kestro::Ext::UserSetting;

namespace {

// The overrides back at their values of creation for every test.
class UserSettingTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // A fixed size of -1 means no override, while 0 is a real one (it turns a request of 20 into 1).
  // For the scale and the constant, 0 is the neutral value.
  static void reset() {
    UserSetting* s = UserSetting::sharedUserSetting();
    s->setDefaultFont("");
    s->setDefaultFontSize(-1);
    s->setDefaultFontSizeScale(0.0f);
    s->setDefaultFontSizeConst(0);
  }
  // setDefaultValue rewrites the size and font handed to it, so the request goes in as a local
  // copy and the font result is dropped.
  static int sizeFor(int requested) {
    int size = requested;
    std::string font;
    UserSetting::sharedUserSetting()->setDefaultValue("Arial", size, font);
    return size;
  }
};

}  // namespace

TEST(FontDefinition, DefaultsOfANewDefinition) {
  const FontDefinition d;
  EXPECT_EQ(d.m_alignment, 1);
  EXPECT_EQ(d.m_vertAlignment, 0);
  EXPECT_EQ(d.m_dimensions, engine::Size(0, 0));
  EXPECT_EQ(d.m_fontFillColor, engine::Color3B(255, 255, 255));
  EXPECT_FALSE(d.m_shadow.m_shadowEnabled);
  EXPECT_FALSE(d.m_stroke.m_strokeEnabled);
  EXPECT_FALSE(d.m_glow.m_glowEnabled);
  EXPECT_EQ(d.m_lineSpacing, 1.0f);
  EXPECT_FALSE(d.m_hasBold);
  EXPECT_FALSE(d.m_hasGradient);
  EXPECT_TRUE(d.m_gradientColors.empty());
  EXPECT_FALSE(d.m_hasRichText);
  EXPECT_TRUE(d.m_fontName.empty());
}

TEST_F(UserSettingTest, OneInstanceWithItsValuesOfCreation) {
  UserSetting* s = UserSetting::sharedUserSetting();
  EXPECT_EQ(s, UserSetting::sharedUserSetting());
  EXPECT_EQ(s->getDefaultFontSize(), -1);
  EXPECT_EQ(s->getDefaultFontSizeScale(), 0.0f);
  EXPECT_EQ(s->getDefaultFontSizeConst(), 0);
  EXPECT_EQ(s->getDefaultFont(), "");
  EXPECT_EQ(s->getClassTypeInfo(), engine::TypeInfo::classTypeId("UserSetting"));
  // One changed letter at the end must give another id.
  EXPECT_NE(s->getClassTypeInfo(), engine::TypeInfo::classTypeId("UserSettinh"));
}

// Size overrides, in the order fixed size, scale (floor), constant, at least 1.
TEST_F(UserSettingTest, SizeOverrides) {
  // Two rows traced: a fixed 16 replaces the requested 99, 16 x 1.5 is 24, plus 1 is 25. Without a
  // fixed size, 13 x 1.5 is 19.5, floored to 19, plus 2 is 21.
  const struct {
    int fixed;
    float scale;
    int constant;
    int requested;
    int expected;
  } cases[] = {
      {-1, 0.0f, 0, 13, 13},   {-1, 0.0f, 0, 0, 1},     {-1, 0.0f, 0, -7, 1},
      {0, 0.0f, 0, 20, 1},     {30, 0.0f, 0, 12, 30},   {-1, 0.5f, 0, 13, 6},
      {-1, 0.1f, 0, 5, 1},     {-1, 0.0f, -20, 12, 1},  {-1, 1.5f, 2, 13, 21},
      {-1, 2.0f, 0, 10, 20},   {16, 1.5f, 1, 99, 25},   {-1, -1.0f, 0, 10, 1},
      // A script's scale of 1e10 is held at the int range instead of overflowing.
      {-1, 1e10f, 0, 12, INT_MAX}, {-1, 1e10f, 5, 12, INT_MAX}, {-1, -1e10f, 3, 12, 1},
      {-1, NAN, 0, 12, 1},     {-1, 0.0f, INT_MAX, 12, INT_MAX},
  };
  UserSetting* s = UserSetting::sharedUserSetting();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixed << " " << c.scale << " " << c.constant << " "
                                    << c.requested);
    // All three are set for each row, so nothing carries over from the row before.
    s->setDefaultFontSize(c.fixed);
    s->setDefaultFontSizeScale(c.scale);
    s->setDefaultFontSizeConst(c.constant);
    EXPECT_EQ(sizeFor(c.requested), c.expected);
  }
}

TEST_F(UserSettingTest, DefaultFont) {
  UserSetting* s = UserSetting::sharedUserSetting();
  int size = 12;
  std::string font;
  s->setDefaultValue("Arial", size, font);
  EXPECT_EQ(font, "Arial");
  s->setDefaultFont("fonts/a.ttf");
  s->setDefaultValue("Arial", size, font);
  EXPECT_EQ(font, "fonts/a.ttf");
  s->setDefaultFont(nullptr);  // keeps the previous one
  EXPECT_EQ(s->getDefaultFont(), "fonts/a.ttf");
  s->setDefaultFont("");  // back to the requested fonts
  s->setDefaultValue("Arial", size, font);
  EXPECT_EQ(font, "Arial");
}

namespace {
// Keeps what the engine's plain text labels ask for, and draws a 1 x 1 bitmap.
struct RecordingRenderer : engine::TextRenderer {
  engine::TextRequest last;
  int calls = 0;
  bool render(const engine::TextRequest& request, engine::Image::Pixels& out) override {
    last = request;
    ++calls;
    return out.allocate(1, 1, true);
  }
};
}  // namespace

TEST_F(UserSettingTest, TheEngineTextLabelsTakeTheOverridesBeforeTheFontLookup) {
  RecordingRenderer recording;
  // The recorder is a local object, so the former renderer is kept and put back before this test
  // returns.
  engine::TextRenderer* before = engine::TextRenderer::get();
  engine::TextRenderer::install(&recording);
  UserSetting::sharedUserSetting()->setDefaultFontSizeScale(2.0f);
  engine::TextLabel* label = engine::TextLabel::create("Hi", "Arial", 10);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(recording.last.font, "Arial");
  EXPECT_EQ(recording.last.fontSize, 20);
  // The default font goes through the font-file lookup like a named one.
  UserSetting::sharedUserSetting()->setDefaultFont("No Such Family");
  // A new string makes the existing label render again with the current overrides. The size is
  // worked out from the requested 10 once more: scaling the earlier result would give 40.
  label->setString("Ho");
  EXPECT_EQ(recording.last.font, "No Such Family");
  EXPECT_EQ(recording.last.fontSize, 20);
  engine::TextRenderer::install(before);
  engine::AutoreleasePool::getInstance()->clear();
}
