// The labels of the text-rendering extension on the real Java side and the GL: the re-render
// rules of the outlined and rich-text labels, their numbers at a content scale factor, and
// frames read back (labels, grey and gradient sprites, outlines made of copies).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/EngineExt/sprite/BYGraySprite.h"
#include "Classes/EngineExt/sprite/GraySprite.h"
#include "Classes/Ext/ImageExt.h"
#include "Classes/Ext/LabelTTFExt.h"
#include "Classes/Ext/Texture2DExt.h"
#include "Classes/UE/Widget/GradientSprite.h"
#include "Classes/UE/Widget/RichLabelTTF.h"
#include "Classes/UE/Widget/StrokeLabelTTF.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/TextLabel.h"
#include "platform/text/JavaTextRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/text/RecordedRequests.h"

using Kestro::Ext::FontDefinition;
using Kestro::Ext::LabelTTFExt;
using render_test::Frame;
using render_test::Rgba;
using text_test::recorded;

// The engine's text labels draw through the Java side too (the outline from copies). Installed
// before Java2D first looks up a font, so that the font configuration library stays open.
static platform::JavaTextRenderer* const g_renderer = platform::JavaTextRenderer::install();

namespace {

// Each test starts with a reset Java side and recording on, so the recorded requests are the
// measure of what a setter really did. The base class is set up first and torn down last, with the
// Java side reset while the render support still stands.
struct Labels : render_test::RenderTest {
  void SetUp() override {
    RenderTest::SetUp();
    android_side::reset();
    text_test::startRecording();
  }
  void TearDown() override {
    android_side::reset();
    // The scale factor lives in the Director singleton and outlasts a test. Without this line a
    // test that set 2 or 1.5 would double or stretch the numbers that the next tests expect at
    // scale 1.
    engine::Director::getInstance()->setContentScaleFactor(1.0f);
    RenderTest::TearDown();
  }
  // Counts the requests recorded so far. Tests read it before and after a call and compare the
  // difference, so earlier requests do not matter.
  static size_t requests() { return recorded().size(); }
};

// One setter call on a label and the renderings it must make.
template <typename Label>
struct Rule {
  // Shown with a failed expectation, since all rules of a table run through the same line of the
  // loop.
  const char* what;
  // True starts the label with "" instead of "Hi". Several setters store their value on an empty
  // label without asking for a bitmap, and these rows pin that.
  bool emptyText;
  std::function<void(Label*)> call;
  // Requests the call alone must add; those made while creating the label are left out by the
  // loop.
  size_t renders;
};

// A node that draws by itself what the test gives it.
struct SelfDrawn : engine::Node {
  // Must be set before the node is drawn: calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> paint;
  void draw() override { paint(); }
};

// An n-bit channel as GL expands it to 8 bits.
int expand(int value, int bits) {
  // Scales to 0..255 and rounds to nearest. For example 200 in 5 bits is 200 >> 3 = 25, and 25 *
  // 255 / 31 = 205.6 gives 206; 100 in 6 bits is 25, and 25 * 255 / 63 = 101.2 gives 101.
  return static_cast<int>(std::lround(value * 255.0 / ((1 << bits) - 1)));
}

// The reference from new goes to the autorelease pool, so callers do not release the result.
// Whoever needs it beyond the pool's life has to hold a reference, as a sprite does for its
// texture.
engine::Texture2D* solidTexture(int w, int h, Rgba c) {
  engine::Texture2D* texture = new engine::Texture2D();
  texture->initWithImage(render_test::solidImage(w, h, c));
  texture->autorelease();
  return texture;
}

}  // namespace

// Runs a table of single setter calls, each on a label of its own. A request is expected only when
// the call changes a value that matters and its last argument, where it has one, asks for an
// update.
TEST_F(Labels, OutlinedLabelRendersOnlyOnEffectiveChanges) {
  using L = LabelTTFExt;
  const engine::Color3B red(255, 0, 0), white(255, 255, 255);
  // Some rows are easy to get wrong: text changed to "" still costs one request while null is
  // ignored, a new font name is stored without rendering, and a shadow renders even on an empty
  // label although size and box do not.
  const std::vector<Rule<L>> rules = {
      {"same text", false, [](L* l) { l->setString("Hi"); }, 0},
      {"new text", false, [](L* l) { l->setString("Ho"); }, 1},
      {"empty text", false, [](L* l) { l->setString(""); }, 1},
      {"null text", false, [](L* l) { l->setString(nullptr); }, 0},
      {"font name", false, [](L* l) { l->setFontName("Other"); }, 0},
      {"same size", false, [](L* l) { l->setFontSize(20, true); }, 0},
      {"size", false, [](L* l) { l->setFontSize(24, true); }, 1},
      {"size, no update", false, [](L* l) { l->setFontSize(24, false); }, 0},
      {"size, empty text", true, [](L* l) { l->setFontSize(24, true); }, 0},
      {"box", false, [](L* l) { l->setDimensions(engine::Size(100, 0), true); }, 1},
      {"box, empty text", true, [](L* l) { l->setDimensions(engine::Size(100, 0), true); }, 0},
      {"left", false, [](L* l) { l->setHorizontalAlignment(0, true); }, 1},
      {"same centre", false, [](L* l) { l->setHorizontalAlignment(1, true); }, 0},
      {"middle", false, [](L* l) { l->setVerticalAlignment(1, true); }, 1},
      {"middle, no update", false, [](L* l) { l->setVerticalAlignment(1, false); }, 0},
      {"shadow", false, [](L* l) { l->enableShadow(engine::Size(1, 1), 1, 1, true); }, 1},
      {"shadow, empty text", true, [](L* l) { l->enableShadow(engine::Size(1, 1), 1, 1, true); }, 1},
      {"shadow twice", false, [](L* l) {
         l->enableShadow(engine::Size(1, 1), 1, 1, true);
         // The same offset, opacity and blur again are no change, so the pair costs one request,
         // not two.
         l->enableShadow(engine::Size(1, 1), 1, 1, true);
       }, 1},
      {"no shadow to drop", false, [](L* l) { l->disableShadow(true); }, 0},
      {"stroke", false, [&](L* l) { l->enableStroke(red, 2, true); }, 1},
      {"stroke size stored only", false, [&](L* l) {
         l->enableStroke(red, 2, true);
         // The new size is stored but not rendered; the one request expected comes from the call
         // before it.
         l->enableStroke(red, 3, false);
       }, 1},
      {"stroke off", false, [&](L* l) {
         // Switched on without an update, so this adds no request and the one counted belongs to
         // disableStroke, which has something to switch off.
         l->enableStroke(red, 2, false);
         l->disableStroke(true);
       }, 1},
      {"glow", false, [&](L* l) { l->enableGlow(red, 2, true); }, 1},
      {"same fill", false, [&](L* l) { l->setFontFillColor(white, true); }, 0},
      {"fill", false, [&](L* l) { l->setFontFillColor(red, true); }, 1},
      {"bold", false, [](L* l) { l->setBold(true, true); }, 1},
      {"definition", false, [](L* l) {
         // However many fields of the label a definition replaces, applying it must cost one
         // request and not one for each field.
         FontDefinition d;
         l->setTextDefinition(&d);
       }, 1},
      {"null definition", false, [](L* l) { l->setTextDefinition(nullptr); }, 0},
  };
  for (const auto& rule : rules) {
    // A fresh label for each rule, because the setters compare with stored values: on a shared
    // label the result of a row would depend on the rows before it.
    LabelTTFExt* label = LabelTTFExt::create(rule.emptyText ? "" : "Hi", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    // Read after create(), so that requests made while creating the label are not charged to the
    // rule.
    const size_t before = requests();
    rule.call(label);
    EXPECT_EQ(requests() - before, rule.renders) << rule.what;
  }
  // A size stored on an empty label is used by the next text.
  LabelTTFExt* label = LabelTTFExt::create("", "DejaVu Sans", 20);
  // Neither of these two setters renders here, the size because the text is empty and the name
  // because it never does in this class. The first text must then carry both.
  label->setFontSize(30, true);
  label->setFontName("DejaVu Sans Mono");
  label->setString("Now");
  const auto calls = recorded();
  // A recorded request is a list of strings: field 2 is the font name and field 3 the size in
  // pixels, equal to the points here because the scale factor is 1.
  EXPECT_EQ(calls.back()[2], "DejaVu Sans Mono");
  EXPECT_EQ(calls.back()[3], "30");
}

TEST_F(Labels, OutlinedLabelDefaultsAndNumbersAtContentScaleTwo) {
  // Built without create(), so it shows the constructor's own defaults. They differ from those of
  // the create() without arguments below: centred (1) here, left (0) there, and another font.
  LabelTTFExt bare;
  EXPECT_STREQ(bare.getFontName(), "微软雅黑");
  EXPECT_EQ(bare.getHorizontalAlignment(), 1);
  LabelTTFExt* plain = LabelTTFExt::create();
  EXPECT_STREQ(plain->getFontName(), "Helvetica");
  EXPECT_EQ(plain->getFontSize(), 12);
  EXPECT_EQ(plain->getHorizontalAlignment(), 0);
  // The description prints the size with one decimal although getFontSize() gives a whole number.
  EXPECT_EQ(plain->description(), "<LabelTTFExt | FontName = Helvetica, FontSize = 12.0>");

  // Set before the label is made, so everything sent to Java from here on is in pixels, twice the
  // points given to the setters.
  engine::Director::getInstance()->setContentScaleFactor(2.0f);
  LabelTTFExt* label = LabelTTFExt::create("", "DejaVu Sans", 12.7f, engine::Size(100, 20), 1);
  // The batch node is made with the first text, so an empty label has none and callers must expect
  // null.
  EXPECT_EQ(label->getSpriteBatchNode(), nullptr);
  // Both effects are stored without an update; the text set below is what sends them.
  label->enableShadow(engine::Size(1, -2), 0.5f, 1, false);
  label->enableStroke(engine::Color3B(255, 0, 128), 2, false);
  // Set before there is a batch node or texture. The checks after two renderings show that
  // rendering keeps both values.
  label->setAnchorPoint(engine::Point(0, 1));
  label->setPosition(engine::Point(7, 9));
  label->setString("Scaled");
  engine::SpriteBatchNode* batch = label->getSpriteBatchNode();
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->getCapacity(), 29u);
  label->setString("Again");
  // The second text reuses the node made for the first. A pointer taken earlier by a caller
  // therefore stays good across a change of text.
  EXPECT_EQ(label->getSpriteBatchNode(), batch);
  EXPECT_EQ(label->getAnchorPoint(), engine::Point(0, 1));
  EXPECT_EQ(label->getPosition(), engine::Point(7, 9));
  const auto calls = recorded();
  ASSERT_FALSE(calls.empty());
  const auto& c = calls.back();
  // The product is cut, not the size: 12.7 x 2 = 25.4 gives 25, whereas cutting 12.7 to 12 first
  // would give 24.
  EXPECT_EQ(c[3], "25");                   // 12.7 x 2, truncated
  EXPECT_EQ(c[8], "200");                  // box
  EXPECT_EQ(c[9], "40");
  EXPECT_EQ(c[11], "2.0");                 // shadow x
  // The offset of -2 points becomes -4 pixels, then changes sign because the bitmap's y axis runs
  // down while the engine's runs up.
  EXPECT_EQ(c[12], "4.0");                 // shadow y, y down
  EXPECT_EQ(c[18], "4.0");                 // stroke size
  EXPECT_EQ(c[29], "true");                // the stroke asks for the rich renderer
  // The caller owns the definition it gets, hence the unique_ptr.
  std::unique_ptr<FontDefinition> d(label->getTextDefinition());
  // The definition speaks in points even at scale 2: size 12 and box 100 x 20, not the 25 and 200
  // x 40 that went to Java. Applying it to a label again therefore does not scale twice.
  EXPECT_EQ(d->m_fontSize, 12);
  EXPECT_EQ(d->m_dimensions, engine::Size(100, 20));
  EXPECT_EQ(d->m_shadow.m_shadowOffset, engine::Size(1, -2));
  EXPECT_EQ(d->m_stroke.m_strokeSize, 2.0f);
  // Pixels are drawn at twice the size; the texture's content size is in points.
  EXPECT_EQ(label->getTexture()->getContentSize().width * 2,
            label->getTexture()->getContentSizeInPixels().width);
}

// Checks how a text texture completes a definition before it goes to Java, and which input it
// refuses. The definition is changed in place, so a caller that reuses one sees the rich flag and
// the gradient list as the last call left them.
TEST_F(Labels, TextTextureRichTestAlignmentAndGradientList) {
  struct Case {
    const char* text;
    bool stroke, gradient, was;
    bool rich;
  } cases[] = {
      {"<font color=#FF0000>a</font>", false, false, false, true},
      {"a</font>", false, false, false, true},
      {"plain", true, false, false, true},
      {"plain", false, true, false, true},
      {"plain", false, false, false, false},
      {"plain", false, false, true, true},  // the flag keeps its value
  };
  // The flag ends up true if it was true before, or if there is a stroke, a gradient or a font
  // tag, and a closing tag alone is enough. It is never cleared here, so a reused definition stays
  // rich.
  for (const auto& k : cases) {
    FontDefinition d;
    d.m_fontName = "DejaVu Sans";
    d.m_fontSize = 12;
    d.m_stroke.m_strokeEnabled = k.stroke;
    // Given in every case, to show that a size without the enabled flag does not make the text
    // rich: the fifth case still ends up false.
    d.m_stroke.m_strokeSize = 1;
    d.m_hasGradient = k.gradient;
    d.m_hasRichText = k.was;
    Kestro::Ext::Texture2DExt texture;
    EXPECT_TRUE(texture.initWithString(k.text, &d)) << k.text;
    EXPECT_EQ(d.m_hasRichText, k.rich) << k.text;
  }
  // The high digit is the vertical part (0, 1, 2 give 1, 3, 2) and the low digit the horizontal
  // one (0 gives 1, 1 gives 3). The horizontal value 5 is out of range and is taken as right, 2,
  // so 5 and 0 make 0x12, top right.
  EXPECT_EQ(Kestro::Ext::Texture2DExt::alignmentCode(5, 0), 0x12);
  EXPECT_EQ(Kestro::Ext::Texture2DExt::alignmentCode(0, 1), 0x31);
  EXPECT_EQ(Kestro::Ext::Texture2DExt::alignmentCode(1, 2), 0x23);
  // An unsupported vertical alignment: the assertion, no request.
  {
    LogCapture log;
    // Taken just before the refused call: the vertical alignment has to be checked before Java is
    // asked, not after a bitmap has come back.
    const size_t before = requests();
    FontDefinition d;
    d.m_fontSize = 12;
    d.m_vertAlignment = 3;
    Kestro::Ext::Texture2DExt texture;
    EXPECT_FALSE(texture.initWithString("x", &d));
    EXPECT_TRUE(log.contains("Not supported alignment format!"));
    EXPECT_EQ(requests(), before);
  }
  // The gradient list gets its final comma, written back; a second render sends it unchanged.
  FontDefinition d;
  d.m_fontSize = 12;
  d.m_hasGradient = true;
  d.m_gradientColors = "FF0000,00FF00";
  // Two textures share one definition. The second finds the list already closed with a comma and
  // must not add another.
  Kestro::Ext::Texture2DExt first, second;
  EXPECT_TRUE(first.initWithString("g", &d));
  EXPECT_EQ(d.m_gradientColors, "FF0000,00FF00,");
  EXPECT_TRUE(second.initWithString("g", &d));
  const auto calls = recorded();
  EXPECT_EQ(calls[calls.size() - 2][26], "FF0000,00FF00,");
  EXPECT_EQ(calls.back()[26], "FF0000,00FF00,");
  // Box truncation, the glow sent while off.
  FontDefinition boxed;
  boxed.m_fontSize = 12;
  // Shows that the box is cut and not rounded: 100.9 gives 100 and 0.5 gives 0.
  boxed.m_dimensions = engine::Size(100.9f, 0.5f);
  // The glow is given a colour and a size but not enabled. Field 19 says so, yet the colour fields
  // after it are still filled, as the positions of the later fields depend on them.
  boxed.m_glow.m_glowColor = engine::Color3B(1, 2, 3);
  boxed.m_glow.m_glowSize = 4;
  Kestro::Ext::Texture2DExt third;
  EXPECT_TRUE(third.initWithString("b", &boxed));
  const auto c = recorded().back();
  EXPECT_EQ(c[8], "100");
  EXPECT_EQ(c[9], "0");
  EXPECT_EQ(c[19], "false");
  EXPECT_EQ(c[20] + c[21] + c[22], "123");
  // The alignment is the largest of 8, 4, 2 and 1 that divides the bytes of a row: 12 gives 4, 6
  // gives 2, 1 gives 1. GL accepts nothing above 8, so 16 gives 8. A larger value than the row
  // allows would make GL skip bytes between rows.
  EXPECT_EQ(Kestro::Ext::Texture2DExt::unpackAlignmentForRow(12), 4);
  EXPECT_EQ(Kestro::Ext::Texture2DExt::unpackAlignmentForRow(6), 2);
  EXPECT_EQ(Kestro::Ext::Texture2DExt::unpackAlignmentForRow(1), 1);
  EXPECT_EQ(Kestro::Ext::Texture2DExt::unpackAlignmentForRow(16), 8);
  // An unknown pixel format uploads nothing and says so; PVRTC files are refused.
  const unsigned char pixel[4] = {1, 2, 3, 4};
  Kestro::Ext::Texture2DExt unknown;
  EXPECT_FALSE(unknown.initWithData(pixel, static_cast<engine::Texture2D::PixelFormat>(42), 1, 1,
                                    engine::Size(1, 1)));
  // No GL name may be left behind by the refused upload; the same object is then used for two more
  // failing calls.
  EXPECT_EQ(unknown.getName(), 0u);
  LogCapture log;
  EXPECT_FALSE(unknown.initWithPVRFile("pictures/a.pvr"));
  EXPECT_TRUE(log.contains("the PVR picture pictures/a.pvr could not be loaded"));
  EXPECT_FALSE(unknown.initWithImage(nullptr));
}

// An ETC1 picture (one 4 x 4 block of red: base 31, 0, 0 in differential mode, table 0, every
// pixel +2) loads through the engine's loader and draws as (255, 2, 2).
TEST_F(Labels, EtcPictureLoadsAndDraws) {
  setScreen(8, 8);
  const std::string path = testing::TempDir() + "red.pkm";
  {
    const unsigned char pkm[24] = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 4, 0, 4, 0, 4, 0, 4,
                                   31 << 3, 0, 0, 0x02, 0, 0, 0, 0};
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(pkm, 1, sizeof pkm, file);
    std::fclose(file);
  }
  Kestro::Ext::Texture2DExt* texture = new Kestro::Ext::Texture2DExt();
  texture->autorelease();
  ASSERT_TRUE(texture->initWithETCFile(path.c_str()));
  EXPECT_EQ(texture->getPixelsWide(), 4u);
  // ETC1 holds no alpha, and for an opaque colour the premultiplied form is the colour itself, so
  // the flag fits.
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  sprite->setAnchorPoint(engine::Point(0, 0));
  scene->addChild(sprite);
  // Red is already 255, so the +2 is clamped; green and blue go from 0 to 2. The draw() in the
  // message runs only if the check fails.
  EXPECT_TRUE(render_test::near(draw().at(1, 1), Rgba{255, 2, 2, 255}, 1)) << draw().at(1, 1);
  LogCapture log;
  Kestro::Ext::Texture2DExt cut;
  EXPECT_FALSE(cut.initWithETCFile("no/such.pkm"));
  EXPECT_TRUE(log.contains("the ETC picture no/such.pkm could not be loaded"));
}

// PVR (version 3) pictures: RGBA8888 with two levels loads and draws; PVRTC is refused.
TEST_F(Labels, PvrPictures) {
  setScreen(8, 8);
  // The 64-bit pixel format is passed in two halves. With a non-zero high half, the low one holds
  // the channel letters and the high one the bits of each channel; with a high half of 0, the low
  // one is the number of a compressed format, as in the PVRTC file below.
  auto write = [](const std::string& path, uint32_t formatLow, uint32_t formatHigh,
                  uint32_t levels, const std::vector<unsigned char>& pixels) {
    const uint32_t header[13] = {0x03525650u, 0, formatLow, formatHigh, 0, 0, 2, 2, 1, 1, 1, levels, 0};
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(header, 4, 13, file);
    std::fwrite(pixels.data(), 1, pixels.size(), file);
    std::fclose(file);
  };
  const std::string rgba = testing::TempDir() + "green.pvr";
  std::vector<unsigned char> pixels;
  // Level 0 takes 4 pixels and level 1 one more, 20 bytes in all, with the larger level first.
  for (int i = 0; i < 5; ++i) pixels.insert(pixels.end(), {0, 255, 0, 255});  // 2 x 2, then 1 x 1
  write(rgba, 'r' | 'g' << 8 | 'b' << 16 | static_cast<uint32_t>('a') << 24, 0x08080808u, 2, pixels);
  // A class-wide setting, read when a picture is loaded. It goes back to false right after the
  // load so that later pictures are not marked as premultiplied.
  Kestro::Ext::Texture2DExt::PVRImagesHavePremultipliedAlpha(true);
  Kestro::Ext::Texture2DExt* texture = new Kestro::Ext::Texture2DExt();
  texture->autorelease();
  ASSERT_TRUE(texture->initWithPVRFile(rgba.c_str()));
  Kestro::Ext::Texture2DExt::PVRImagesHavePremultipliedAlpha(false);
  EXPECT_TRUE(texture->hasMipmaps());
  // Asked after the setting is off again: the texture keeps the flag it got at load time.
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  EXPECT_EQ(texture->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  sprite->setAnchorPoint(engine::Point(0, 0));
  scene->addChild(sprite);
  EXPECT_TRUE(render_test::near(draw().at(1, 1), Rgba{0, 255, 0, 255}, 1)) << draw().at(1, 1);
  const std::string pvrtc = testing::TempDir() + "pvrtc.pvr";
  write(pvrtc, 2, 0, 1, std::vector<unsigned char>(32, 0));
  LogCapture log;
  // One object takes all the refused files in turn, and the last check of the test shows that none
  // of them left it a GL name.
  Kestro::Ext::Texture2DExt refused;
  EXPECT_FALSE(refused.initWithPVRFile(pvrtc.c_str()));
  EXPECT_TRUE(log.contains("PVRTC"));
  // A file cut short.
  write(pvrtc, 'r' | 'g' << 8 | 'b' << 16 | static_cast<uint32_t>('a') << 24, 0x08080808u, 2, {1, 2});
  // Two levels of RGBA8888 at 2 x 2 need 16 + 4 = 20 bytes, but the file, written over the PVRTC
  // one, holds only 2.
  EXPECT_FALSE(refused.initWithPVRFile(pvrtc.c_str()));
  EXPECT_TRUE(log.contains("is cut"));
  // A version 2 header (length 52, 2 x 2, RGBA8888, tag "PVR!") is no picture of this loader.
  const std::string old = testing::TempDir() + "old.pvr";
  {
    // This header is 13 words long too, so length does not tell the versions apart and the loader
    // has to go by the contents.
    const uint32_t header[13] = {52, 2, 2, 0, 0x12, 16, 32, 0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u,
                                 0x21525650u, 1};
    FILE* file = std::fopen(old.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(header, 4, 13, file);
    // All 16 bytes of the 2 x 2 level are there, so the refusal is due to the header and not to
    // missing data.
    std::fwrite(pixels.data(), 1, 16, file);
    std::fclose(file);
  }
  EXPECT_FALSE(refused.initWithPVRFile(old.c_str()));
  EXPECT_TRUE(log.contains("the PVR picture " + old + " could not be loaded"));
  EXPECT_EQ(refused.getName(), 0u);
}

// A texture drawn by itself: at a point, its content size in pixels (max S and max T cut the
// pixel block); in a rectangle, stretched. The first row of pixels is at the top.
TEST_F(Labels, TextTextureDrawnByItself) {
  setScreen(12, 12);
  // Rows from the top: red, green / blue, white.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // release() gives up the reference from new; the texture lives on through the one that keep()
  // holds.
  Kestro::Ext::Texture2DExt* texture = keep(new Kestro::Ext::Texture2DExt());
  texture->release();
  ASSERT_TRUE(texture->initWithData(pixels, engine::Texture2D::PixelFormat::RGBA8888, 2, 2,
                                    engine::Size(2, 2)));
  // Nearest filtering, so that the stretched copy has hard edges. With linear filtering the probes
  // would read mixtures of neighbouring texels.
  texture->setAliasTexParameters();
  Kestro::Ext::Texture2DExt* corner = keep(new Kestro::Ext::Texture2DExt());
  corner->release();
  // The same 2 x 2 block with a content size of 1 x 1: max S and max T are 1 / 2 = 0.5, so only
  // the first texel, red, is shown.
  ASSERT_TRUE(corner->initWithData(pixels, engine::Texture2D::PixelFormat::RGBA8888, 2, 2,
                                   engine::Size(1, 1)));
  corner->setAliasTexParameters();
  SelfDrawn* node = new SelfDrawn();
  node->autorelease();
  // Captures the textures by reference, which holds because the only frame of this test is drawn
  // before they go out of scope.
  node->paint = [&] {
    texture->drawAtPoint(engine::Point(1, 1));
    texture->drawInRect(engine::Rect(4, 4, 4, 2));
    corner->drawAtPoint(engine::Point(10, 10));
  };
  scene->addChild(node);
  const Frame frame = draw();
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      white{255, 255, 255, 255}, clear = frame.at(0, 0);
  // Frame coordinates count up from the bottom, so at (1, 1) the lower row blue, white is at y = 1
  // and red, green at y = 2. The rectangle covers x 4 to 7 and y 4 to 5: each texel is two pixels
  // wide and one high. The clear probes lie just outside the edges.
  const struct {
    int x, y;
    Rgba want;
  } probes[] = {
      {1, 2, red}, {2, 2, green}, {1, 1, blue}, {2, 1, white}, {3, 1, clear}, {1, 3, clear},
      {4, 5, red}, {7, 5, green}, {4, 4, blue}, {7, 4, white}, {8, 4, clear}, {4, 6, clear},
      {10, 10, red}, {11, 10, clear}, {10, 11, clear},
  };
  for (const auto& p : probes) {
    EXPECT_TRUE(render_test::near(frame.at(p.x, p.y), p.want, 1))
        << p.x << "," << p.y << " " << frame.at(p.x, p.y) << " want " << p.want;
  }
  // The clear colour must not be white, or a white texel could not be told from an untouched
  // pixel.
  EXPECT_NE(clear.r + clear.g + clear.b, 255 * 3);
  // The three calls in paint must each reach GL with a draw of their own.
  EXPECT_GE(drawCalls(), 3u);
  // An empty texture draws nothing and does not fail.
  Kestro::Ext::Texture2DExt empty;
  empty.drawAtPoint(engine::Point(0, 0));
  empty.drawInRect(engine::Rect(0, 0, 4, 4));
}

// The table of pixel formats: names, bits per pixel (RGB888 counts 32) and what a picture with
// alpha becomes under each default alpha format, drawn over black.
TEST_F(Labels, TextTexturePixelFormats) {
  using F = engine::Texture2D::PixelFormat;
  using T = Kestro::Ext::Texture2DExt;
  const struct {
    F format;
    const char* name;
    unsigned bits;
    // False for formats that are checked by name and bits only; the loop goes on to the next one
    // before any picture is made.
    bool drawn;
    // The channel is cut to its bits and expanded again: in RGB565 the picture gives 206, 101, 49
    // and in RGBA4444 204, 102, 51. A8 keeps no colour, so it samples as black.
    Rgba want;  // of the opaque picture (200, 100, 50)
  } formats[] = {
      {F::RGBA8888, "RGBA8888", 32, true, {200, 100, 50, 255}},
      {F::RGB888, "RGB888", 32, true, {200, 100, 50, 255}},
      {F::RGB565, "RGB565", 16, true, {expand(200 >> 3, 5), expand(100 >> 2, 6), expand(50 >> 3, 5), 255}},
      {F::A8, "A8", 8, true, {0, 0, 0, 255}},
      {F::I8, "I8", 8, false, {}},
      {F::AI88, "AI88", 16, false, {}},
      {F::RGBA4444, "RGBA4444", 16, true, {expand(200 >> 4, 4), expand(100 >> 4, 4), expand(50 >> 4, 4), 255}},
      {F::RGB5A1, "RGB5A1", 16, true, {expand(200 >> 3, 5), expand(100 >> 3, 5), expand(50 >> 3, 5), 255}},
      {F::PVRTC4, "PVRTC4", 4, false, {}},
      {F::PVRTC2, "PVRTC2", 2, false, {}},
  };
  setScreen(8, 8);
  std::vector<unsigned char> opaque;
  for (int i = 0; i < 16; ++i) opaque.insert(opaque.end(), {200, 100, 50, 255});
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    EXPECT_STREQ(T::stringForFormat(f.format), f.name);
    EXPECT_EQ(T::bitsPerPixelForFormat(f.format), f.bits);
    if (!f.drawn) continue;
    // A class-wide setting that decides the format of the next picture with alpha. It is put back
    // to RGBA8888 after the loop so that other textures are not affected.
    T::setDefaultAlphaPixelFormat(f.format);
    Kestro::Ext::ImageExt picture;
    ASSERT_TRUE(picture.initWithImageData(opaque.data(), static_cast<long>(opaque.size()),
                                          Kestro::Ext::ImageExt::kFmtRawData, 4, 4));
    T* texture = new T();
    texture->autorelease();
    ASSERT_TRUE(texture->initWithImage(&picture));
    EXPECT_EQ(texture->getPixelFormat(), f.format);
    EXPECT_STREQ(texture->stringForFormat(), f.name);
    EXPECT_EQ(texture->bitsPerPixelForFormat(), f.bits);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(engine::Point(0, 0));
    scene->addChild(sprite);
    const Rgba got = draw().at(1, 1);
    EXPECT_TRUE(render_test::near(got, f.want, 1)) << got << " want " << f.want;
    // Takes the sprite off before the next round, so that each frame shows one format and nothing
    // left from the last.
    sprite->removeFromParent();
  }
  T::setDefaultAlphaPixelFormat(F::RGBA8888);
  // An unknown format: the assertion, the log line, no name and -1 bits.
  LogCapture log;
  const F unknown = static_cast<F>(42);
  EXPECT_EQ(T::stringForFormat(unknown), nullptr);
  EXPECT_TRUE(log.contains("stringForFormat: 42, cannot give useful result"));
  // The return type is unsigned, so the -1 arrives as the largest unsigned value; a caller has to
  // compare it this way and not with < 0.
  EXPECT_EQ(T::bitsPerPixelForFormat(unknown), static_cast<unsigned>(-1));
  EXPECT_TRUE(log.contains("bitsPerPixelForFormat: 42, cannot give useful result"));
  // One assertion from each of the two lookups.
  EXPECT_EQ(log.countContaining("unrecognized pixel format"), 2);
  // Buffers: kept as they are, released to the system allocator (the leak check sees it).
  void* buffer = std::malloc(16);
  // The same pointer comes back and no copy is made, so the buffer is released once, through
  // releaseData.
  EXPECT_EQ(T::keepData(buffer, 16), buffer);
  T::releaseData(buffer);
}

// The label's pixels on the screen are its Java bitmap over the clear colour (black).
TEST_F(Labels, OutlinedLabelFrameMatchesItsBitmap) {
  setScreen(160, 60);
  LabelTTFExt* label = LabelTTFExt::create("Hello", "DejaVu Sans", 24);
  ASSERT_NE(label, nullptr);
  label->enableStroke(engine::Color3B(255, 0, 0), 2, true);
  label->setAnchorPoint(engine::Point(0, 0));
  label->setPosition(engine::Point(0, 0));
  scene->addChild(label);
  Kestro::Ext::ImageExt bitmap;
  FontDefinition d = label->_prepareTextDefinition(true);
  d.m_hasRichText = true;
  // The arguments have to repeat what the label sends, or the bitmaps differ: no box, 0x13 for
  // centred at the top, white fill, a red stroke of 2, and the rich renderer, which the stroke
  // asks for.
  ASSERT_TRUE(bitmap.initWithStringShadowStroke(
      "Hello", 0, 0, 0x13, "DejaVu Sans", 24, 1, 1, 1, false, 0, 0, 0, 0, true, 1, 0, 0, 2,
      false, 0, 0, 0, 0, false, false, "", 1, 1, true));
  // At scale 1 the points equal the bitmap's pixels. A mismatch stops the test here, since the
  // comparison below would be shifted.
  ASSERT_EQ(label->getContentSize(), engine::Size(bitmap.getWidth(), bitmap.getHeight()));
  const Frame frame = draw();
  int compared = 0, inked = 0;
  // Bounded by the frame as well, because the bitmap may be larger than the 160 x 60 screen.
  for (int y = 0; y < bitmap.getHeight() && y < frame.height; ++y) {
    for (int x = 0; x < bitmap.getWidth() && x < frame.width; ++x) {
      const unsigned char* p = bitmap.getData() + (static_cast<size_t>(y) * bitmap.getWidth() + x) * 4;
      // Premultiplied over opaque black: the colour as it is, alpha 255.
      const Rgba want{p[0], p[1], p[2], 255};
      // The bitmap's first row is the top one and the frame's row 0 is the bottom, so row y is
      // found at height - 1 - y.
      const Rgba got = frame.at(x, bitmap.getHeight() - 1 - y);
      EXPECT_TRUE(render_test::near(got, want, 2)) << x << "," << y << " " << got << " " << want;
      ++compared;
      if (p[3] > 0) ++inked;
    }
  }
  EXPECT_GT(compared, 0);
  // An empty bitmap would match an empty screen at every pixel; this makes sure that glyphs were
  // compared.
  EXPECT_GT(inked, 20);
}

// Four sprites fill the quarters of an 8 x 8 screen: opaque ones at the lower left and upper
// right, half-transparent ones in the other two. Each is read at one inner pixel.
TEST_F(Labels, GreySpritesDrawLuminanceWithTheTexelsAlpha) {
  setScreen(8, 8);
  engine::Texture2D* red = solidTexture(4, 4, Rgba{255, 0, 0, 255});
  GraySprite* grey = GraySprite::createWithTexture(red, engine::Rect(0, 0, 4, 4), false);
  BYGraySprite* by = BYGraySprite::createWithTexture(red, engine::Rect(0, 0, 4, 4));
  ASSERT_NE(grey, nullptr);
  ASSERT_NE(by, nullptr);
  // Red at opacity 0 would hide or tint an ordinary sprite. The grey shader takes only the texel,
  // so the expected result is still a solid grey.
  grey->setColor(engine::Color3B(255, 0, 0));
  grey->setOpacity(0);
  by->setOpacity(10);
  grey->setAnchorPoint(engine::Point(0, 0));
  by->setAnchorPoint(engine::Point(0, 0));
  by->setPosition(engine::Point(4, 4));
  scene->addChild(grey);
  scene->addChild(by);
  // Half-transparent red texels over white: the texel's alpha blends the grey in, whatever the
  // sprite's colour and opacity (128 premultiplied: grey 38, plus half the white).
  engine::Texture2D* halfRed = solidTexture(4, 4, Rgba{255, 0, 0, 128});
  GraySprite* halfGrey = GraySprite::createWithTexture(halfRed, engine::Rect(0, 0, 4, 4), false);
  BYGraySprite* halfBy = BYGraySprite::createWithTexture(halfRed, engine::Rect(0, 0, 4, 4));
  ASSERT_NE(halfGrey, nullptr);
  ASSERT_NE(halfBy, nullptr);
  halfGrey->setColor(engine::Color3B(0, 255, 0));
  halfGrey->setOpacity(0);
  halfBy->setOpacity(255);
  halfGrey->setAnchorPoint(engine::Point(0, 0));
  halfBy->setAnchorPoint(engine::Point(0, 0));
  halfGrey->setPosition(engine::Point(4, 0));
  halfBy->setPosition(engine::Point(0, 4));
  scene->addChild(halfGrey);
  scene->addChild(halfBy);
  engine::Sprite* background = engine::Sprite::createWithTexture(solidTexture(8, 8, Rgba{255, 255, 255, 255}));
  background->setAnchorPoint(engine::Point(0, 0));
  // Order -1 puts the white under the sprites although it is added last.
  scene->addChild(background, -1);
  const Frame frame = draw();
  // Pure red has the luminance 0.299 * 255 = 76.
  EXPECT_TRUE(render_test::near(frame.at(1, 1), Rgba{76, 76, 76, 255}, 1)) << frame.at(1, 1);
  EXPECT_TRUE(render_test::near(frame.at(6, 6), Rgba{76, 76, 76, 255}, 1)) << frame.at(6, 6);
  // The grey is 76 * 128 / 255 = 38, and the white lets through 255 - 128 = 127, together 165.
  EXPECT_TRUE(render_test::near(frame.at(5, 1), Rgba{165, 165, 165, 255}, 1)) << frame.at(5, 1);
  EXPECT_TRUE(render_test::near(frame.at(1, 5), Rgba{165, 165, 165, 255}, 1)) << frame.at(1, 5);
  // One shared program for GraySprite, one each for BYGraySprite.
  GraySprite* other = GraySprite::create();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->getShaderProgram(), grey->getShaderProgram());
  EXPECT_EQ(engine::ShaderCache::getInstance()->programForKey("Shader_GraySprite"),
            grey->getShaderProgram());
  BYGraySprite* by2 = BYGraySprite::createWithTexture(red, engine::Rect(0, 0, 2, 2));
  ASSERT_NE(by2, nullptr);
  EXPECT_NE(by2->getShaderProgram(), by->getShaderProgram());
  // The size follows the 2 x 2 rectangle and not the 4 x 4 texture.
  EXPECT_EQ(by2->getContentSize(), engine::Size(2, 2));
  EXPECT_EQ(BYGraySprite::create("no/such/picture.png"), nullptr);
}

// The sprite keeps its state from step to step, so each expectation builds on the setters before
// it and their order matters.
TEST_F(Labels, GradientCorners) {
  engine::Texture2D* white = solidTexture(2, 2, Rgba{255, 255, 255, 255});
  // The order is bottom left, bottom right, top left, top right; the lists and indices below rely
  // on it.
  auto corners = [](GradientSprite* s) {
    const auto& q = s->getQuad();
    return std::vector<engine::Color4B>{q.bl.colors, q.br.colors, q.tl.colors, q.tr.colors};
  };
  auto alphas = [&](GradientSprite* s) {
    std::vector<int> out;
    for (const auto& c : corners(s)) out.push_back(c.a);
    return out;
  };
  GradientSprite* s = GradientSprite::createWithTexture(white);
  ASSERT_NE(s, nullptr);
  // Default: faded out towards the top.
  EXPECT_EQ(alphas(s), (std::vector<int>{255, 255, 0, 0}));
  EXPECT_EQ(corners(s)[0].r, 255);
  s->setVector(engine::Point(1, 0));
  EXPECT_EQ(alphas(s), (std::vector<int>{255, 0, 255, 0}));
  s->setVector(engine::Point(1, 1));
  s->setCompressedInterpolation(false);
  // With the vector along the diagonal, the two corners off it lie half way: 127.5, cut to 127.
  EXPECT_EQ(alphas(s), (std::vector<int>{255, 127, 127, 0}));
  s->setCompressedInterpolation(true);
  // The start corner has 254 here, not 255. The exact number is pinned, so a change in the order
  // or rounding of the arithmetic shows up.
  EXPECT_EQ(alphas(s)[0], 254);
  s->setVector(engine::Point(0, 0));
  // A zero vector gives no direction to fade along, so the four corners all keep the start alpha,
  // and its length of 0 must not be divided by.
  EXPECT_EQ(alphas(s), (std::vector<int>{255, 255, 255, 255}));
  s->setVector(engine::Point(0, 1));
  s->setOpacity(128);
  EXPECT_EQ(alphas(s), (std::vector<int>{128, 128, 0, 0}));
  s->setColor(engine::Color4B(255, 0, 0, 100), engine::Color4B(0, 0, 255, 255), engine::Point(0, 1));
  EXPECT_EQ(s->getOpacity(), 128);
  // The sprite's opacity multiplies the alpha of the start colour: 100 * 128 / 255 = 50.2, cut to
  // 50. Setting the colours leaves the opacity at 128.
  EXPECT_EQ(corners(s)[0].a, static_cast<int>(100 * (128 / 255.0f) / 255.0f * 255.0f));
  EXPECT_EQ(corners(s)[0].r, 255);
  EXPECT_EQ(corners(s)[2].b, 255);
  {
    LogCapture log;
    EXPECT_EQ(GradientSprite::createWithSpriteFrameName(std::string(300, 'n')), nullptr);
    // The message has to hold all 300 characters, so the name may not be cut to a shorter buffer.
    EXPECT_TRUE(log.contains("Invalid spriteFrameName: " + std::string(300, 'n')));
  }
  // On the screen: the corners' colours within 1.
  setScreen(16, 16);
  GradientSprite* shown = GradientSprite::createWithTexture(solidTexture(16, 16, Rgba{255, 255, 255, 255}));
  shown->setAnchorPoint(engine::Point(0, 0));
  shown->setVector(engine::Point(1, 0));
  shown->setEndColor(engine::Color3B(0, 0, 0));
  // The end opacity is 0 by default. At 255 the gradient is opaque and the red read back comes
  // from the colours alone, not from blending.
  shown->setEndOpacity(255);
  scene->addChild(shown);
  const Frame frame = draw();
  // Red falls from 255 at the left edge to 0 at the right one, read at pixel centres.
  for (int x : {0, 15}) {
    // The pixel centre is half a pixel in from the edge: x = 0 gives 247 and x = 15 gives 8, not
    // 255 and 0.
    const int want = static_cast<int>(255 * (1 - (x + 0.5f) / 16) + 0.5f);
    EXPECT_NEAR(frame.at(x, 8).r, want, 1) << x;
  }
}

// The same scheme as for the outlined label, but with other rules: a new font name does render
// here, and the setters of size, box and alignment have no update argument.
TEST_F(Labels, RichLabelRendersOnlyOnEffectiveChanges) {
  using L = RichLabelTTF;
  const engine::Color3B red(255, 0, 0), white(255, 255, 255);
  // setColor is not a request: it colours the finished sprite, while the fill colour is part of
  // the bitmap. The fill row passes the white that the label already has, so it makes no request
  // either.
  const std::vector<Rule<L>> rules = {
      {"same text", false, [](L* l) { l->setString("Hi"); }, 0},
      {"new text", false, [](L* l) { l->setString("Ho"); }, 1},
      {"empty text", false, [](L* l) { l->setString(""); }, 1},
      {"font name", false, [](L* l) { l->setFontName("Other"); }, 1},
      {"font name, empty text", true, [](L* l) { l->setFontName("Other"); }, 0},
      {"size", false, [](L* l) { l->setFontSize(24); }, 1},
      {"box", false, [](L* l) { l->setDimensions(engine::Size(100, 0)); }, 1},
      {"right", false, [](L* l) { l->setHorizontalAlignment(2); }, 1},
      {"shadow", false, [](L* l) { l->enableShadow(engine::Size(1, 1), 0, 1, true); }, 1},
      {"shadow, no update", false, [](L* l) { l->enableShadow(engine::Size(1, 1), 0, 1, false); }, 0},
      {"no shadow to drop", false, [](L* l) { l->disableShadow(true); }, 0},
      {"stroke", false, [&](L* l) { l->enableStroke(red, 1, true); }, 1},
      {"same fill", false, [&](L* l) { l->setFontFillColor(white, true); }, 0},
      {"one colour", false, [&](L* l) { l->setColor(red); }, 0},
      {"definition with shadow", false, [](L* l) {
         RichFontDefinition d;
         d.m_fontName = "DejaVu Sans";
         d.m_fontSize = 20;
         d.m_shadowEnabled = true;
         d.m_shadowColor = 5;
         l->setTextDefinition(&d);
       }, 1},
  };
  for (const auto& rule : rules) {
    RichLabelTTF* label = RichLabelTTF::create(rule.emptyText ? "" : "Hi", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    const size_t before = requests();
    rule.call(label);
    EXPECT_EQ(requests() - before, rule.renders) << rule.what;
  }
  RichLabelTTF bare;
  EXPECT_STREQ(bare.getFontName(), "");
  // An empty name given to create() is replaced by a default font, whereas the bare object above
  // keeps its empty one.
  EXPECT_EQ(RichLabelTTF::create("", "", 12)->getFontName(), std::string("Helvetica"));
}

TEST_F(Labels, RichLabelNumbersAndRoundTripOfItsStyle) {
  engine::Director::getInstance()->setContentScaleFactor(2.0f);
  // 13.7 x 2 = 27.4 is sent as 27; cutting to 13 first would give 26.
  RichLabelTTF* label = RichLabelTTF::create("", "DejaVu Sans", 13.7f, engine::Size(50, 10), 2);
  label->enableShadow(engine::Size(4, 4), 0x7F102030, 1.5f, false);
  label->enableStroke(engine::Color3B(255, 128, 0), 1, false);
  label->setString("<font color=#00FF00>rich</font>");
  auto c = recorded().back();
  EXPECT_EQ(c[0], "createRichLabelBitmap");
  EXPECT_EQ(c[3], "27");
  // 18 is 0x12: 1 for the top, 2 for the right.
  EXPECT_EQ(c[7], "18");  // top right
  EXPECT_EQ(c[8], "100");
  EXPECT_EQ(c[11], "8.0");
  // 4 points up become -8 pixels on the bitmap's downward axis.
  EXPECT_EQ(c[12], "-8.0");
  EXPECT_EQ(c[13], std::to_string(0x7F102030));
  // The stroke colour goes as fractions of 255: 128 / 255 = 0.5019608.
  EXPECT_EQ(c[16] + "," + c[17] + "," + c[18], "1.0,0.5019608,0.0");
  EXPECT_EQ(c[19], "2.0");
  EXPECT_GT(label->getContentSize().width, 0);
  engine::Director::getInstance()->setContentScaleFactor(1.5f);
  // The detour makes the next call a real change, so a request at the new scale goes out. 13.7 *
  // 1.5 = 20.55 gives 20; from a stored size of 13 it would be 19, so the label keeps the
  // fraction.
  label->setFontSize(13.7f + 1);
  label->setFontSize(13.7f);
  EXPECT_EQ(recorded().back()[3], "20");
  std::unique_ptr<RichFontDefinition> d(label->getTextDefinition());
  // Made with another font, size and text, so that the values checked below can only come from the
  // definition.
  RichLabelTTF* copy = RichLabelTTF::create("x", "Other", 30);
  // The definition stays with the unique_ptr; the label may read it but not delete it.
  copy->setTextDefinition(d.get());
  EXPECT_STREQ(copy->getFontName(), "DejaVu Sans");
  // The definition carries whole points, so the copy gets 13 and not 13.7.
  EXPECT_EQ(copy->getFontSize(), 13);
  EXPECT_EQ(copy->getDimensions(), engine::Size(50, 10));
  EXPECT_EQ(copy->getHorizontalAlignment(), 2);
  std::unique_ptr<RichFontDefinition> back(copy->getTextDefinition());
  EXPECT_EQ(back->m_shadowColor, 0x7F102030);
  EXPECT_EQ(back->m_shadowOffset, engine::Size(4, 4));
  EXPECT_TRUE(back->m_strokeEnabled);
  // A vertical alignment of 3 shows nothing.
  LogCapture log;
  label->setVerticalAlignment(3);
  EXPECT_TRUE(log.contains("Not supported alignment format!"));
  // The refused rendering must not leave the size of the former text behind.
  EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
}

// 100.6 x 40 with outline 1.5 makes a 103 x 43 picture with outline-coloured pixels around the
// glyphs.
TEST_F(Labels, OutlineFromCopies) {
  ASSERT_NE(g_renderer, nullptr);
  setScreen(200, 100);
  StrokeLabelTTF* label = StrokeLabelTTF::create("Stroke", "DejaVu Sans", 30);
  ASSERT_NE(label, nullptr);
  const engine::Size textSize = label->getLabel()->getContentSize();
  // The picture grows by the outline on both sides, 2 * 1.5 = 3, and the sum is cut to whole
  // pixels.
  EXPECT_EQ(label->getContentSize(),
            engine::Size(static_cast<int>(textSize.width + 3), static_cast<int>(textSize.height + 3)));
  // Plain fields: writing them changes nothing on the screen until updateStroke() builds the
  // picture again.
  label->m_strokeColor = engine::Color3B(0, 0, 255);
  label->m_strokeSize = 2;
  label->updateStroke();
  label->setPosition(engine::Point(100, 50));
  scene->addChild(label);
  const Frame frame = draw();
  int blue = 0, white = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Rgba p = frame.at(x, y);
      // The limits leave out the blended edges, so only clearly blue and clearly white pixels
      // count.
      if (p.b > 150 && p.r < 60) ++blue;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  }
  EXPECT_GT(blue, 30);
  EXPECT_GT(white, 10);
  // create() and updateStroke() have each made a picture; the newer one has to replace the older,
  // not join it.
  EXPECT_EQ(label->getChildrenCount(), 1u);
  EXPECT_EQ(label->getAnchorPoint(), engine::Point(0, 0));
  // No render texture of that size: the plain label shows; the next good rendering takes it off.
  LogCapture log;
  label->m_strokeSize = 100000;
  label->updateStroke();
  EXPECT_TRUE(log.contains("create render texture failed !!!!"));
  // When the picture cannot be made, the inner label itself becomes the child, so the text stays
  // visible without its outline.
  EXPECT_EQ(label->getLabel()->getParent(), label);
  label->m_strokeSize = 1;
  label->updateStroke();
  EXPECT_EQ(label->getLabel()->getParent(), nullptr);
  EXPECT_EQ(label->getChildrenCount(), 1u);
  // The Part's numbers: a text of 100.6 x 40 with outline 1.5 gives 103 x 43.
  label->getLabel()->setContentSize(engine::Size(100.6f, 40));
  label->m_strokeSize = 1.5f;
  label->updateStroke();
  // 100.6 + 2 * 1.5 = 103.6 is cut to 103, and 40 + 3 = 43.
  EXPECT_EQ(label->getContentSize(), engine::Size(103, 43));
  // Without a label: logged, nothing else.
  StrokeLabelTTF empty;
  empty.updateStroke();
  empty.setAnchorPoint(engine::Point(1, 1));
  empty.setString("x");
  EXPECT_TRUE(log.contains("StrokeLabelTTF::updateStroke: m_label is null"));
  EXPECT_TRUE(log.contains("StrokeLabelTTF::setAnchorPoint: m_label is null"));
  EXPECT_EQ(empty.getChildrenCount(), 0u);
}
