#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Classes/Ext/ImageExt.h"
#include "Classes/Ext/UserSetting.h"
#include "Classes/UE/Widget/Image_richlabel.h"
#include "engine/core/Director.h"
#include "platform/JavaVirtualMachine.h"
#include "tests/android/AndroidSide.h"
#include "tests/text/RecordedRequests.h"
#include "tests/support/LogCapture.h"

using Kestro::Ext::ImageExt;
using text_test::recorded;

// The VM checks every JNI call of these tests; a warning fails the test (see CMakeLists.txt).
static const bool g_checked = platform::JavaVirtualMachine::addOption("-Xcheck:jni");

namespace {

// The arguments of a full request, with neutral defaults.
struct Request {
  std::string text = "Hello";
  int width = 0, height = 0, align = 0x33;
  std::string font = "DejaVu Sans";
  int size = 20;
  float tint[3] = {1, 1, 1};
  bool shadow = false;
  float shadowX = 0, shadowY = 0, shadowOpacity = 0, shadowBlur = 0;
  bool stroke = false;
  float strokeColor[3] = {0, 0, 0};
  float strokeSize = 0;
  bool glow = false;
  unsigned char glowColor[3] = {0, 0, 0};
  float glowSize = 0;
  bool gradient = false, bold = false;
  std::string gradientColors;
  float scale = 1, lineSpacing = 1;
  bool rich = false;

  bool into(ImageExt& image) const {
    return image.initWithStringShadowStroke(
        text.c_str(), width, height, align, font.c_str(), size, tint[0], tint[1], tint[2], shadow,
        shadowX, shadowY, shadowOpacity, shadowBlur, stroke, strokeColor[0], strokeColor[1],
        strokeColor[2], strokeSize, glow, glowColor[0], glowColor[1], glowColor[2], glowSize,
        gradient, bold, gradientColors, scale, lineSpacing, rich);
  }
};

// What a picture's pixels hold.
struct Ink {
  int pixels = 0;  // alpha > 0
  int firstColumn = -1, lastColumn = -1, firstRow = -1, lastRow = -1;
  bool colourWithinAlpha = true;
};

Ink inkOf(const ImageExt& image, int fromColumn = 0, int toColumn = -1) {
  Ink ink;
  const int w = image.getWidth();
  const int h = image.getHeight();
  if (toColumn < 0) toColumn = w;
  const unsigned char* p = image.getData();
  for (int y = 0; y < h; ++y) {
    for (int x = fromColumn; x < toColumn; ++x) {
      const unsigned char* px = p + (static_cast<size_t>(y) * w + x) * 4;
      if (px[0] > px[3] || px[1] > px[3] || px[2] > px[3]) ink.colourWithinAlpha = false;
      if (px[3] == 0) continue;
      ++ink.pixels;
      if (ink.firstColumn < 0 || x < ink.firstColumn) ink.firstColumn = x;
      ink.lastColumn = std::max(ink.lastColumn, x);
      if (ink.firstRow < 0) ink.firstRow = y;
      ink.lastRow = y;
    }
  }
  return ink;
}

// Rows that hold ink, as bands of consecutive rows.
int inkBands(const ImageExt& image) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < image.getHeight(); ++y) {
    bool any = false;
    for (int x = 0; x < image.getWidth() && !any; ++x) {
      any = image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4 + 3] > 0;
    }
    if (any && !inBand) ++bands;
    inBand = any;
  }
  return bands;
}

class TextBitmap : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_checked);
    android_side::reset();
  }
  void TearDown() override {
    android_side::reset();
    Kestro::Ext::UserSetting* s = Kestro::Ext::UserSetting::sharedUserSetting();
    s->setDefaultFont("");
    s->setDefaultFontSize(-1);
    s->setDefaultFontSizeScale(0);
    s->setDefaultFontSizeConst(0);
    engine::Director::getInstance()->setContentScaleFactor(1.0f);
  }
  static void startRecording() { android_side::setSetting("recordTextRequests", "true"); }
};

}  // namespace

TEST_F(TextBitmap, HelloInDejaVuSans) {
  ImageExt image;
  ASSERT_TRUE(Request().into(image));
  EXPECT_GE(image.getHeight(), 15);
  EXPECT_LE(image.getHeight(), 35);
  EXPECT_GE(image.getWidth(), 30);
  EXPECT_LE(image.getWidth(), 80);
  EXPECT_TRUE(image.hasAlpha());
  EXPECT_TRUE(image.isPremultipliedAlpha());
  const Ink ink = inkOf(image);
  EXPECT_GT(ink.pixels, 50);
  EXPECT_TRUE(ink.colourWithinAlpha);
  // White fill: inked pixels are grey levels of their alpha.
  const unsigned char* p = image.getData();
  for (size_t i = 0; i < image.getDataLen(); i += 4) ASSERT_EQ(p[i], p[i + 3]);
}

// Asked as "微软雅黑" (not on this machine): DejaVu Sans with WenQuanYi Micro Hei for the
// characters it cannot show; every character cell has ink.
TEST_F(TextBitmap, ChineseInEveryCell) {
  Request r;
  r.text = "你好世界";
  r.font = "微软雅黑";
  ImageExt image;
  ASSERT_TRUE(r.into(image));
  const int w = image.getWidth();
  EXPECT_GE(w, 60);
  for (int cell = 0; cell < 4; ++cell) {
    EXPECT_GT(inkOf(image, w * cell / 4, w * (cell + 1) / 4).pixels, 20) << cell;
  }
}

TEST_F(TextBitmap, WrapsInsideANonZeroBox) {
  Request oneLine;
  oneLine.text = "one two three four five";
  ImageExt wide;
  ASSERT_TRUE(oneLine.into(wide));
  EXPECT_EQ(inkBands(wide), 1);
  Request boxed = oneLine;
  boxed.width = 100;
  ImageExt wrapped;
  ASSERT_TRUE(boxed.into(wrapped));
  EXPECT_EQ(wrapped.getWidth(), 100);
  EXPECT_GE(inkBands(wrapped), 2);
  EXPECT_GE(wrapped.getHeight(), 2 * wide.getHeight());
  // Between CJK characters too.
  boxed.text = "你好世界你好世界你好世界";
  ASSERT_TRUE(boxed.into(wrapped));
  EXPECT_GE(inkBands(wrapped), 2);
  // Line feeds break; a larger line spacing makes the text taller.
  Request feeds = oneLine;
  feeds.text = "one\ntwo";
  ImageExt two;
  ASSERT_TRUE(feeds.into(two));
  EXPECT_EQ(inkBands(two), 2);
  feeds.lineSpacing = 2;
  ImageExt spaced;
  ASSERT_TRUE(feeds.into(spaced));
  EXPECT_GT(spaced.getHeight(), two.getHeight() + 15);
}

// The alignment codes place the text in its box.
TEST_F(TextBitmap, AlignmentCodes) {
  Request r;
  r.text = "Hi";
  r.width = 200;
  r.height = 80;
  const struct {
    int code;
    int minColumn, maxColumn, minRow, maxRow;
  } cases[] = {
      {0x11, 0, 10, 0, 10},      {0x13, 80, 100, 0, 10},   {0x12, 160, 200, 0, 10},
      {0x31, 0, 10, 20, 40},     {0x33, 80, 100, 20, 40},  {0x21, 0, 10, 50, 80},
      {0x22, 160, 200, 50, 80},  {0x23, 80, 100, 50, 80},  {0x32, 160, 200, 20, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    r.align = c.code;
    ImageExt image;
    ASSERT_TRUE(r.into(image));
    ASSERT_EQ(image.getWidth(), 200);
    ASSERT_EQ(image.getHeight(), 80);
    const Ink ink = inkOf(image);
    EXPECT_GE(ink.firstColumn, c.minColumn);
    EXPECT_LE(ink.firstColumn, c.maxColumn);
    EXPECT_GE(ink.firstRow, c.minRow);
    EXPECT_LE(ink.firstRow, c.maxRow);
  }
}

// Every effect adds ink where it should; colour never exceeds alpha.
TEST_F(TextBitmap, Effects) {
  ImageExt plain;
  ASSERT_TRUE(Request().into(plain));
  const Ink base = inkOf(plain);

  Request stroke;
  stroke.stroke = true;
  stroke.strokeColor[0] = 1;
  stroke.strokeSize = 2;
  ImageExt stroked;
  ASSERT_TRUE(stroke.into(stroked));
  const Ink s = inkOf(stroked);
  EXPECT_GT(s.pixels, base.pixels * 13 / 10);
  EXPECT_GE(stroked.getWidth(), plain.getWidth() + 4);
  EXPECT_TRUE(s.colourWithinAlpha);
  // Red outline pixels around the white glyphs.
  bool red = false;
  for (size_t i = 0; i < stroked.getDataLen() && !red; i += 4) {
    const unsigned char* p = stroked.getData() + i;
    red = p[3] == 255 && p[0] == 255 && p[1] < 40 && p[2] < 40;
  }
  EXPECT_TRUE(red);

  Request glow;
  glow.glow = true;
  glow.glowColor[2] = 255;
  glow.glowSize = 3;
  ImageExt glowing;
  ASSERT_TRUE(glow.into(glowing));
  EXPECT_GT(inkOf(glowing).pixels, base.pixels * 13 / 10);
  EXPECT_TRUE(inkOf(glowing).colourWithinAlpha);

  Request shadow;
  shadow.shadow = true;
  shadow.shadowX = 4;
  shadow.shadowY = -4;  // y up: the shadow falls below
  shadow.shadowBlur = 1;
  ImageExt shadowed;
  ASSERT_TRUE(shadow.into(shadowed));
  EXPECT_GT(inkOf(shadowed).pixels, base.pixels);
  EXPECT_TRUE(inkOf(shadowed).colourWithinAlpha);

  Request bold;
  bold.bold = true;
  ImageExt boldImage;
  ASSERT_TRUE(bold.into(boldImage));
  EXPECT_GT(inkOf(boldImage).pixels, base.pixels);

  // A gradient from red at the top to blue at the bottom.
  Request gradient;
  gradient.text = "HHHH";
  gradient.size = 40;
  gradient.gradient = true;
  gradient.gradientColors = "FF0000,#0000FF,";
  ImageExt graded;
  ASSERT_TRUE(gradient.into(graded));
  const Ink g = inkOf(graded);
  auto pixelAt = [&](int row) {
    for (int x = 0; x < graded.getWidth(); ++x) {
      const unsigned char* p = graded.getData() + (static_cast<size_t>(row) * graded.getWidth() + x) * 4;
      if (p[3] == 255) return std::vector<int>{p[0], p[1], p[2]};
    }
    return std::vector<int>{};
  };
  const std::vector<int> top = pixelAt(g.firstRow + 2);
  const std::vector<int> bottom = pixelAt(g.lastRow - 2);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  EXPECT_GT(top[0], top[2]);
  EXPECT_GT(bottom[2], bottom[0]);
  EXPECT_TRUE(g.colourWithinAlpha);
}

// "<font>" runs in the rich form: their colour and size.
TEST_F(TextBitmap, FontRuns) {
  Request r;
  r.text = "A<font color=#FF0000 size=40>B</font>";
  r.rich = true;
  ImageExt rich;
  ASSERT_TRUE(r.into(rich));
  bool red = false;
  for (size_t i = 0; i < rich.getDataLen() && !red; i += 4) {
    const unsigned char* p = rich.getData() + i;
    red = p[3] == 255 && p[0] == 255 && p[1] == 0 && p[2] == 0;
  }
  EXPECT_TRUE(red);
  EXPECT_GE(rich.getHeight(), 40);
  // Without the rich flag the markup is text.
  r.rich = false;
  ImageExt literal;
  ASSERT_TRUE(r.into(literal));
  EXPECT_GT(literal.getWidth(), rich.getWidth() * 2);
  // The rich label's class always reads markup.
  Image_richlabel label;
  ASSERT_TRUE(label.initWithRichStringShadowStroke("A<font color='#00FF00'>B</font>", 0, 0, 0x33,
                                                   "DejaVu Sans", 20, 1, 1, 1, false, 0, 0, 0, 0,
                                                   false, 0, 0, 0, 0));
  bool green = false;
  for (size_t i = 0; i < label.getDataLen() && !green; i += 4) {
    const unsigned char* p = label.getData() + i;
    green = p[3] == 255 && p[0] == 0 && p[1] == 255 && p[2] == 0;
  }
  EXPECT_TRUE(green);
}

// The arguments as the Java side receives them: the full request's table.
TEST_F(TextBitmap, FullRequestArguments) {
  startRecording();
  Request r;
  r.text = "tab\there";
  r.width = 120;
  r.height = 30;
  r.align = 0x21;
  r.font = "assets/fonts/none.ttf";
  r.size = 18;
  r.tint[0] = 0.5f;
  r.shadow = true;
  r.shadowX = 2;
  r.shadowY = 3;
  r.shadowOpacity = 0.7f;
  r.shadowBlur = 1.5f;
  r.stroke = true;
  r.strokeColor[0] = 255 / 255.0f;
  r.strokeColor[1] = 0;
  r.strokeColor[2] = 128 / 255.0f;
  r.strokeSize = 2;
  r.glow = false;
  r.glowColor[0] = 255;
  r.glowColor[2] = 128;
  r.glowSize = 4;
  r.gradient = true;
  r.bold = true;
  r.gradientColors = "FF0000,00FF00,";
  r.scale = 2;
  r.lineSpacing = 1.25f;
  r.rich = true;
  ImageExt image;
  ASSERT_TRUE(r.into(image));
  const auto calls = recorded();
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<std::string> expected = {
      "createTextBitmapShadowStrokeExt", "tab\\there", "fonts/none.ttf", "18", "0.5", "1.0",
      "1.0", "33", "120", "30", "true", "2.0", "-3.0", "1.5", "true", "1.0", "0.0", "0.5019608",
      "2.0", "false", "255", "0", "128", "4.0", "true", "true", "FF0000,00FF00,", "2.0", "1.25",
      "true"};
  EXPECT_EQ(calls[0], expected);
}

// The font path: "assets/" is cut only at the start; the overrides apply to the full and plain
// requests.
TEST_F(TextBitmap, FontPathsAndOverrides) {
  startRecording();
  const struct {
    const char* font;
    const char* sent;
  } paths[] = {
      {"assets/fonts/a.ttf", "fonts/a.ttf"},
      {"x/assets/a.ttf", "x/assets/a.ttf"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Helvetica", "Helvetica"},
  };
  for (const auto& p : paths) {
    Request r;
    r.font = p.font;
    ImageExt image;
    ASSERT_TRUE(r.into(image)) << p.font;
  }
  Kestro::Ext::UserSetting::sharedUserSetting()->setDefaultFont("assets/fonts/b.ttf");
  Kestro::Ext::UserSetting::sharedUserSetting()->setDefaultFontSizeScale(2.0f);
  Request r;
  r.font = "Helvetica";
  r.size = 10;
  ImageExt image;
  ASSERT_TRUE(r.into(image));
  ASSERT_TRUE(image.initWithString("plain", 0, 0, 0x33, "Helvetica", 10));
  const auto calls = recorded();
  ASSERT_EQ(calls.size(), 6u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(calls[i][2], paths[i].sent);
  EXPECT_EQ(calls[4][2], "fonts/b.ttf");
  EXPECT_EQ(calls[4][3], "20");
  // The plain request: its neutral values.
  const std::vector<std::string> plain = {
      "createTextBitmapShadowStrokeExt", "plain", "fonts/b.ttf", "20", "1.0", "1.0", "1.0", "51",
      "0", "0", "false", "0.0", "-0.0", "0.0", "false", "0.0", "0.0", "0.0", "0.0", "false",
      "255", "0", "0", "0.0", "false", "false", "", "1.0", "1.0", "false"};
  EXPECT_EQ(calls[5], plain);
}

// The rich label's request: shadow y negated, colours as floats, no font overrides, zeros for
// the effects that are off, the content scale factor last.
TEST_F(TextBitmap, RichRequestArguments) {
  startRecording();
  Kestro::Ext::UserSetting::sharedUserSetting()->setDefaultFont("Other");
  Kestro::Ext::UserSetting::sharedUserSetting()->setDefaultFontSizeScale(3.0f);
  engine::Director::getInstance()->setContentScaleFactor(1.5f);
  Image_richlabel on;
  ASSERT_TRUE(on.initWithRichStringShadowStroke("rich", 100, 40, 0x13, "assets/f.ttf", 20, 1, 0,
                                                0.5f, true, 8, 8, static_cast<int>(0xFF333333),
                                                2.5f, true, 1, 128 / 255.0f, 0, 3));
  Image_richlabel off;
  ASSERT_TRUE(off.initWithRichStringShadowStroke("rich", 0, 0, 0x33, "Helvetica", 20, 1, 1, 1,
                                                 false, 8, 8, 77, 2.5f, false, 1, 1, 1, 3));
  const auto calls = recorded();
  ASSERT_EQ(calls.size(), 2u);
  const std::vector<std::string> expectedOn = {
      "createRichLabelBitmap", "rich", "f.ttf", "20", "1.0", "0.0", "0.5", "19", "100", "40",
      "true", "8.0", "-8.0", "-13421773", "2.5", "true", "1.0", "0.5019608", "0.0", "3.0", "1.5"};
  EXPECT_EQ(calls[0], expectedOn);
  const std::vector<std::string> expectedOff = {
      "createRichLabelBitmap", "rich", "Helvetica", "20", "1.0", "1.0", "1.0", "51", "0", "0",
      "false", "0.0", "0.0", "0", "0.0", "false", "0.0", "0.0", "0.0", "0.0", "1.5"};
  EXPECT_EQ(calls[1], expectedOff);
}

// Texts reach Java as UTF-16 with bad bytes replaced: an emoji and a cut sequence draw.
TEST_F(TextBitmap, EmojiAndCutUtf8Draw) {
  startRecording();
  for (const char* text : {"smile \xF0\x9F\x98\x80", "cut \xE4\xBD", "\xFF\xFE bad", ""}) {
    Request r;
    r.text = text;
    ImageExt image;
    EXPECT_TRUE(r.into(image)) << text;
    EXPECT_GT(image.getWidth(), 0);
  }
  const auto calls = recorded();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0][1], "smile \xF0\x9F\x98\x80");
  // Each byte of the cut sequence is one replacement character.
  EXPECT_EQ(calls[1][1], "cut \xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(calls[2][1], "\xEF\xBF\xBD\xEF\xBF\xBD bad");
}

// 10 000 requests inside one native call: every local reference is deleted (the VM checks).
TEST_F(TextBitmap, TenThousandRendersInOneNativeCall) {
  int ok = 0;
  for (int i = 0; i < 10000; ++i) {
    ImageExt image;
    if (i % 2 == 0) {
      ok += image.initWithString(("t" + std::to_string(i)).c_str(), 0, 0, 0x33, "DejaVu Sans", 8);
    } else {
      Request r;
      r.text = std::to_string(i);
      r.size = 8;
      ok += r.into(image);
    }
  }
  EXPECT_EQ(ok, 10000);
  EXPECT_FALSE(platform::JniHelper::getEnv()->ExceptionCheck());
}

// A bitmap too large for the Java side's limits is refused there: the exception is cleared and
// the request fails.
TEST_F(TextBitmap, HugeBoxFails) {
  Request r;
  r.width = 70000;
  r.height = 10;
  ImageExt image;
  LogCapture log;
  EXPECT_FALSE(r.into(image));
  EXPECT_TRUE(log.contains("refused"));
  EXPECT_TRUE(Request().into(image));
}

// A long text in a narrow box is refused as soon as its picture is known to be too tall: the
// layout stops within a line of the limit instead of laying out every line it may hold first.
TEST_F(TextBitmap, TallTextIsRefusedOnceItsHeightIsKnown) {
  Request r;
  r.text = std::string(20000, 'x');
  r.width = 1;
  ImageExt image;
  LogCapture log;
  EXPECT_FALSE(r.into(image));
  long height = -1;
  const std::regex refusal("x (at least )?([0-9]+) pixels refused");
  for (const std::string& line : log.lines()) {
    std::smatch m;
    if (std::regex_search(line, m, refusal)) height = std::stol(m[2]);
  }
  EXPECT_GT(height, 65535) << "no refusal with a height";
  EXPECT_LT(height, 65535 + 100) << "the layout went on past the largest side";
  EXPECT_TRUE(Request().into(image));
}
