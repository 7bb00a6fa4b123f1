// Text labels drawn by the Java side through the embedded VM: sizes that follow the text,
// alignment in a box, fonts by file and the fallbacks for missing families (Chinese included),
// one rendering per effective change, and the label's tint on the screen.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "Classes/Ext/UserSetting.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Scene.h"
#include "engine/lua/LuaEngine.h"
#include "engine/text/TextLabel.h"
#include "platform/text/JavaTextRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Image;
using engine::Size;
using engine::TextLabel;
using engine::TextRequest;

// Counts the renderings and keeps the last bitmap.
struct Counting : engine::TextRenderer {
  engine::TextRenderer* inner = nullptr;
  int calls = 0;
  Image::Pixels last;
  bool render(const TextRequest& request, Image::Pixels& out) override {
    ++calls;
    if (!inner->render(request, out)) return false;
    last = out;
    return true;
  }
};

struct TextLabelTest : ::testing::Test {
  void SetUp() override {
    engine::Director::getInstance()->purge();
    counting.inner = platform::JavaTextRenderer::install();
    engine::TextRenderer::install(&counting);
  }
  void TearDown() override {
    engine::TextRenderer::install(counting.inner);
    engine::Director::getInstance()->purge();
    engine::AutoreleasePool::getInstance()->clear();
  }
  Image::Pixels render(const std::string& text, const std::string& font, int size, int box = 0,
                       int alignment = engine::kTextAlignLeft | engine::kTextAlignTop) {
    TextRequest request;
    request.text = text;
    request.font = font;
    request.fontSize = size;
    request.width = box;
    request.height = box ? 40 : 0;
    request.alignment = alignment;
    Image::Pixels out;
    EXPECT_TRUE(counting.inner->render(request, out)) << text;
    return out;
  }
  Counting counting;
};

// Keeps the requests' font sizes and fonts; draws one white pixel.
struct Recording : engine::TextRenderer {
  std::vector<int> sizes;
  std::vector<std::string> fonts;
  bool render(const TextRequest& request, Image::Pixels& out) override {
    sizes.push_back(request.fontSize);
    fonts.push_back(request.font);
    out.width = out.height = 1;
    out.data.assign(4, 255);
    return true;
  }
};

// The first label of a fresh process, made before anything asks for the shared font
// overrides: its request has them applied all the same (a size of 0 becomes 1). The label is
// made in a process of its own, where nothing ran before it.
TEST(TextLabelOverrides, ReachTheFirstLabelOfTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Recording recording;
        engine::TextRenderer::install(&recording);
        TextLabel* label = TextLabel::create("first", "DejaVu Sans", 0);
        std::exit(label && recording.sizes.size() == 1 ? 10 + recording.sizes[0] : 99);
      },
      testing::ExitedWithCode(11), "");
  // And later labels follow a change of the overrides.
  Recording recording;
  engine::TextRenderer* before = engine::TextRenderer::get();
  engine::TextRenderer::install(&recording);
  Kestro::Ext::UserSetting* settings = Kestro::Ext::UserSetting::sharedUserSetting();
  settings->setDefaultFontSize(30);
  settings->setDefaultFont("DejaVu Serif");
  TextLabel* label = TextLabel::create("later", "DejaVu Sans", 12);
  settings->setDefaultFontSize(-1);
  settings->setDefaultFont("");
  engine::TextRenderer::install(before);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(recording.sizes, std::vector<int>{30});
  EXPECT_EQ(recording.fonts, std::vector<std::string>{"DejaVu Serif"});
  engine::AutoreleasePool::getInstance()->clear();
}

// The first and last columns and rows with ink (alpha above 0): {left, right, top, bottom}.
std::array<int, 4> ink(const Image::Pixels& p) {
  std::array<int, 4> box{p.width, -1, p.height, -1};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.data[(static_cast<size_t>(y) * p.width + x) * 4 + 3] == 0) continue;
      box[0] = std::min(box[0], x);
      box[1] = std::max(box[1], x);
      box[2] = std::min(box[2], y);
      box[3] = std::max(box[3], y);
    }
  }
  return box;
}

TEST_F(TextLabelTest, SizeFollowsTheTextAndTheBitmapIsPremultipliedWhite) {
  TextLabel* shortLabel = TextLabel::create("Hi", "DejaVu Sans", 20);
  TextLabel* longLabel = TextLabel::create("Hi there, friend", "DejaVu Sans", 20);
  TextLabel* twoLines = TextLabel::create("Hi\nthere", "DejaVu Sans", 20);
  ASSERT_TRUE(shortLabel && longLabel && twoLines);
  EXPECT_GT(shortLabel->getContentSize().width, 10);
  EXPECT_GT(longLabel->getContentSize().width, 3 * shortLabel->getContentSize().width);
  EXPECT_EQ(longLabel->getContentSize().height, shortLabel->getContentSize().height);
  EXPECT_EQ(twoLines->getContentSize().height, 2 * shortLabel->getContentSize().height);
  const Image::Pixels& p = counting.last;
  ASSERT_EQ(p.data.size(), static_cast<size_t>(p.width) * p.height * 4);
  for (size_t i = 0; i < p.data.size(); i += 4) {
    // White, premultiplied: every colour byte equals the alpha.
    ASSERT_LE(std::abs(p.data[i] - p.data[i + 3]), 1) << i;
    ASSERT_EQ(p.data[i], p.data[i + 2]);
  }
  EXPECT_GE(ink(p)[1], 0);  // something was drawn
}

TEST_F(TextLabelTest, AlignmentPlacesTheTextInTheBox) {
  using namespace engine;
  const auto left = ink(render("I", "DejaVu Sans", 20, 200, kTextAlignLeft | kTextAlignTop));
  const auto centre = ink(render("I", "DejaVu Sans", 20, 200, kTextAlignCenter | kTextAlignMiddle));
  const auto right = ink(render("I", "DejaVu Sans", 20, 200, kTextAlignRight | kTextAlignBottom));
  EXPECT_LT(left[0], 10);
  EXPECT_NEAR((centre[0] + centre[1]) / 2.0, 100, 4);
  EXPECT_GT(right[1], 190);
  EXPECT_LT(left[2], centre[2]);
  EXPECT_LT(centre[2], right[2]);
  EXPECT_GT(right[3], 30);  // the line's descent stays under the glyph
  // A long text wraps inside the width.
  const Image::Pixels wrapped = render("one two three four five six seven", "DejaVu Sans", 20, 80);
  EXPECT_EQ(wrapped.width, 80);
  EXPECT_LE(ink(wrapped)[1], 79);
}

TEST_F(TextLabelTest, FontFilesAndFallbacksForMissingFamilies) {
  engine::FileUtils::getInstance()->setSearchPaths({"/usr/share/fonts/truetype/"});
  EXPECT_EQ(TextLabel::resolveFont("assets/dejavu/DejaVuSans.ttf"),
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(TextLabel::resolveFont("Arial"), "Arial");
  const Image::Pixels fromFile =
      render("Word", TextLabel::resolveFont("assets/dejavu/DejaVuSans-Bold.ttf"), 20);
  const Image::Pixels plain = render("Word", "DejaVu Sans", 20);
  EXPECT_GT(fromFile.width, 0);
  EXPECT_NE(fromFile.data, plain.data);  // bold, from the file
  // A missing family: DejaVu for Latin text, WenQuanYi for Chinese.
  EXPECT_EQ(render("Word", "No Such Family", 20).data, plain.data);
  const Image::Pixels chinese = render("你好世界", "No Such Family", 20);
  EXPECT_EQ(chinese.data, render("你好世界", "WenQuanYi Micro Hei", 20).data);
  // A font that cannot show the characters hands them to WenQuanYi as well.
  EXPECT_EQ(chinese.data, render("你好世界", "DejaVu Sans", 20).data);
  EXPECT_GE(ink(chinese)[1], 0);
}

TEST_F(TextLabelTest, RendersOncePerChangeAndIsTintedOnTheScreen) {
  TextLabel* label = TextLabel::create("", "DejaVu Sans", 24);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(counting.calls, 0);  // an empty text is not rendered
  EXPECT_EQ(label->getTexture(), nullptr);
  label->setString("Score");
  label->setString("Score");
  label->setFontSize(24);
  EXPECT_EQ(counting.calls, 1);
  EXPECT_STREQ(label->getString(), "Score");
  label->setFontSize(30);
  EXPECT_EQ(counting.calls, 2);
  // A rendering that fails shows nothing, not the text before.
  engine::TextRenderer::install(nullptr);
  label->setString("Lost");
  EXPECT_EQ(label->getTexture(), nullptr);
  EXPECT_EQ(label->getContentSize().width, 0);
  engine::TextRenderer::install(&counting);
  label->setString("Score");
  EXPECT_EQ(counting.calls, 3);

  engine::Director* director = engine::Director::getInstance();
  ASSERT_TRUE(engine::GLContext::getInstance()->ensure());
  director->setFrameSize(200, 100);
  director->setDesignResolutionSize(200, 100, engine::ResolutionPolicy::SHOW_ALL);
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  label->setColor(engine::Color3B(255, 0, 0));
  label->setPosition(100, 50);
  scene->addChild(label);
  director->tick(1.0f / 60);
  engine::Image* frame = new engine::Image();
  ASSERT_TRUE(engine::RenderView::getInstance()->readPixels(frame, false));
  int red = 0, other = 0;
  for (size_t i = 0; i < frame->getDataLen(); i += 3) {
    const unsigned char* p = frame->getData() + i;
    if (p[0] > 128 && p[1] == 0 && p[2] == 0) ++red;
    if (p[1] != 0 || p[2] != 0) ++other;
  }
  frame->release();
  EXPECT_GT(red, 50);
  EXPECT_EQ(other, 0);
}

// A bitmap over the styled texts' limits (65535 pixels a side, 16 Mi pixels in all) is refused
// by the Java side before it is allocated, with a log, and the request fails; one at the limit
// is drawn. A script label with a huge font size or box is left without a picture, and draws
// again once its settings are sound.
TEST_F(TextLabelTest, BitmapsOverTheLimitsAreRefused) {
  struct Case {
    const char* name;
    int fontSize, width, height;
    bool drawn;
  } cases[] = {
      {"huge font", 100000, 0, 0, false},
      {"a side too wide", 20, 65536, 10, false},
      {"a side too tall", 20, 10, 65536, false},
      {"too many pixels", 20, 5000, 5000, false},
      {"a wide strip", 20, 32768, 1, true},
      {"plain", 20, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextRequest request;
    request.text = "Hi";
    request.font = "DejaVu Sans";
    request.fontSize = c.fontSize;
    request.width = c.width;
    request.height = c.height;
    request.alignment = engine::kTextAlignLeft | engine::kTextAlignTop;
    Image::Pixels out;
    LogCapture log;
    EXPECT_EQ(counting.inner->render(request, out), c.drawn);
    EXPECT_EQ(log.contains("pixels refused"), !c.drawn);
    if (c.drawn) {
      EXPECT_GT(out.width, 0);
      EXPECT_EQ(out.data.size(), static_cast<size_t>(out.width) * out.height * 4);
    }
  }

  engine::LuaEngine::destroyInstance();
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  LogCapture log;
  ASSERT_EQ(luaL_dostring(L, R"(
    big = engine.TextLabel:create("Hi", "DejaVu Sans", 200000)
    assert(big:getContentSize().width == 0)
    big:setFontSize(20)
    assert(big:getContentSize().width > 0)
    big:setDimensions(engine.Size(6000, 6000))
    big:setDimensions(engine.Size(100, 40))
    assert(big:getContentSize().width == 100)
    big = nil
    collectgarbage('collect')
  )"), 0) << lua_tostring(L, -1);
  EXPECT_EQ(log.countContaining("pixels refused"), 2);
  engine::LuaEngine::destroyInstance();
}

}  // namespace
