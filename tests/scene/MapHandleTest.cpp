// Terrain drawing on the Mesa rasteriser: craters read back from the terrain texture, agreeing
// with the battle terrain's own dig of the same brush, digs at the edge and twice, masks over
// empty ground, the antialiasing setting and pictures that cannot be loaded.
#include <cmath>

#include "Classes/EngineExt/gui/Button.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Map/Tile.h"
#include "Classes/Scene/Effect/MapHandle.h"
#include "SceneRenderSupport.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"

namespace {

using render_test::Rgba;
using scenetest::Assets;

// Draws craters and masks into a MapHandle's terrain texture, then reads the texture back and
// compares pixels with expected colours, an earlier reading or a logic map dug with the same
// brush. SetUp writes the pictures that the tests load, so handles can be made only after it. A
// reading is a copy, so it keeps its values through later digs and can serve as the "before"
// picture. The antialiasing setting outlives a handle, which is why the fixture purges it on both
// sides of a test.
constexpr int kWidth = 96, kHeight = 64;
const Rgba kGround{200, 120, 40, 255};
const Rgba kRim{0, 0, 255, 255};
const Rgba kEmpty{0, 0, 0, 0};

class MapHandleTest : public scenetest::SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    // ground on the left 64 columns, nothing on the right
    terrain_test::Picture ground(kWidth, kHeight, true);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < 64; ++x) ground.set(x, y, 200, 120, 40, 255);
    assets->picture("map/fore.png", ground);
    // The hole's radius is 8 and the rim's 11, so a blue ring about 3 pixels wide is left once the
    // inside is cleared.
    assets->picture("bomb/crater/1/hole.png", Assets::disc(8, {255, 255, 255, 255}));
    assets->picture("bomb/crater/1/rim.png", Assets::disc(11, {0, 0, 255, 255}));
    assets->picture("mask.png", Assets::solid(20, 20, {0, 255, 0, 255}));
    gui::Button::purgeAntialiasingSetting();
  }
  void TearDown() override {
    gui::Button::purgeAntialiasingSetting();
    SceneRenderTest::TearDown();
  }
  MapHandle* terrain() {
    MapHandle* handle = MapHandle::create("map/fore.png");
    // A fatal assertion cannot be used in a function that returns a value, so callers check the
    // pointer again before they use it.
    EXPECT_NE(handle, nullptr);
    return handle;
  }
  // Gives a frame without pixels when the texture yields no image; tests check the size before
  // they index into it.
  static render_test::Frame read(MapHandle* handle) {
    render_test::Frame f;
    engine::Image* image = handle->getForeTexture()->newImage();
    if (image == nullptr) return f;
    f.width = image->getWidth();
    f.height = image->getHeight();
    f.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    // newImage() hands over a reference; the bytes are copied by now, so the image can go.
    image->release();
    return f;
  }
  static double distance(int x, int y, engine::Point c) {
    // Measures from the pixel's centre: pixel (32, 30) lies about 0.71 from the point (32, 30),
    // not 0.
    return std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
  }
};

TEST_F(MapHandleTest, TheTerrainTextureIsAnExactCopy) {
  MapHandle* handle = terrain();
  ASSERT_NE(handle, nullptr);
  const render_test::Frame f = read(handle);
  ASSERT_EQ(f.width, kWidth);
  ASSERT_EQ(f.height, kHeight);
  EXPECT_TRUE(render_test::near(f.at(10, 5), kGround, 1)) << f.at(10, 5);
  EXPECT_TRUE(render_test::near(f.at(80, 60), kEmpty, 1)) << f.at(80, 60);
  EXPECT_TRUE(handle->getForeMap()->isFlipY());
}

TEST_F(MapHandleTest, ACraterIsClearInsideWithItsRimOnTheEdgeLikeTheLogicsDig) {
  MapHandle* handle = terrain();
  ASSERT_NE(handle, nullptr);
  const engine::Point at{32, 30};
  // Unusual values on purpose: a dig that moved the sprite for drawing and did not put it back
  // would show in the checks below.
  handle->getForeMap()->setAnchorPoint({0.3f, 0.7f});
  handle->getForeMap()->setPosition(5, 6);
  handle->digHole("bomb/crater/1/hole.png", "bomb/crater/1/rim.png", at);
  EXPECT_EQ(handle->getForeMap()->getAnchorPoint(), (engine::Point{0.3f, 0.7f}));
  EXPECT_EQ(handle->getForeMap()->getPosition(), (engine::Point{5, 6}));
  const render_test::Frame f = read(handle);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = distance(x, y, at);
      const Rgba c = f.at(x, y);
      // The bands leave gaps at 7 to 9 and 10.5 to 12.5, where a pixel on a disc's edge may be
      // partly covered and has no exact colour.
      if (d < 7) EXPECT_LE(c.a, 1) << x << "," << y;
      if (d > 9 && d < 10.5) EXPECT_TRUE(render_test::near(c, kRim, 2)) << x << "," << y << " " << c;
      if (d > 12.5) EXPECT_TRUE(render_test::near(c, kGround, 1)) << x << "," << y << " " << c;
    }
  }

  // the battle terrain dug with the same brush at the same point
  zef::logic::Map* logic = zef::logic::Map::create();
  ASSERT_TRUE(logic->init("map/fore.png", "", true));
  zef::logic::Tile brush;
  ASSERT_TRUE(brush.init("bomb/crater/1/hole.png", false));
  logic->dig(static_cast<int>(at.x), static_cast<int>(at.y), &brush, nullptr);
  auto drawnEmpty = [&](int x, int y) {
    // Ground ends at the picture's border, so neighbours outside it count as empty and are never
    // read.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return true;
    return f.at(x, y).a < 128;
  };
  int disagreements = 0;
  // Starts at 1 because logic row y is picture row y - 1: row 1 is the picture's row 0.
  for (int y = 1; y < kHeight; ++y) {
    for (int x = 1; x < kWidth; ++x) {
      // the logic's point (x, y) is the picture's pixel (x, y - 1); 1 px of tolerance covers
      // where each side puts the centre of an even-sized brush
      const bool logicEmpty = logic->isEmpty(x, y);
      bool matched = false;
      // One agreeing pixel among the nine around the point is enough, so a border shifted by 1 px
      // passes and a wider difference is counted.
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) matched = drawnEmpty(x + dx, y - 1 + dy) == logicEmpty;
      if (!matched) ++disagreements;
    }
  }
  EXPECT_EQ(disagreements, 0);
  logic->release();
}

TEST_F(MapHandleTest, EdgeDigsChangeOnlyThePicture) {
  MapHandle* handle = terrain();
  ASSERT_NE(handle, nullptr);
  // The hole would span -6 to 10 on both axes, so part of the brush falls outside the picture.
  handle->digHole("bomb/crater/1/hole.png", "bomb/crater/1/rim.png", {2, 2});
  const render_test::Frame f = read(handle);
  ASSERT_EQ(f.width, kWidth);
  EXPECT_LE(f.at(0, 0).a, 1);
  EXPECT_LE(f.at(5, 3).a, 1);
  // 9.5 from the dig's centre, which is inside the ring between 8 and 11.
  EXPECT_TRUE(render_test::near(f.at(2, 11), kRim, 2)) << f.at(2, 11);
  EXPECT_TRUE(render_test::near(f.at(30, 30), kGround, 1));
  // The far end of the same column: a brush that wrapped around the edge would leave its mark
  // here.
  EXPECT_TRUE(render_test::near(f.at(2, kHeight - 1), kGround, 1));
}

TEST_F(MapHandleTest, ASecondDigErasesNothingNewAndPaintsTheRimAgain) {
  MapHandle* handle = terrain();
  ASSERT_NE(handle, nullptr);
  const engine::Point at{30, 30};
  handle->digHole("bomb/crater/1/hole.png", "bomb/crater/1/rim.png", at);
  const render_test::Frame first = read(handle);
  handle->digHole("bomb/crater/1/hole.png", "bomb/crater/1/rim.png", at);
  const render_test::Frame second = read(handle);
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (!render_test::near(first.at(x, y), second.at(x, y), 2)) ++changed;
  EXPECT_EQ(changed, 0);
}

TEST_F(MapHandleTest, MasksPaintOnlyWhereThereIsGround) {
  MapHandle* handle = terrain();
  ASSERT_NE(handle, nullptr);
  // The mask is 20 wide, so it covers columns 54 to 73. Column 58 is painted, 70 has no ground to
  // paint on and 50 lies outside the mask.
  handle->placeMask("mask.png", {64, 32});  // half over ground, half over nothing
  const render_test::Frame f = read(handle);
  EXPECT_TRUE(render_test::near(f.at(58, 32), Rgba{0, 255, 0, 255}, 2)) << f.at(58, 32);
  EXPECT_TRUE(render_test::near(f.at(70, 32), kEmpty, 1)) << f.at(70, 32);
  EXPECT_TRUE(render_test::near(f.at(50, 32), kGround, 1));
}

TEST_F(MapHandleTest, TheAntialiasingSettingTurnsOnLinearFiltering) {
  const std::string writable = assets->folder() + "/writable/";
  // The writable path is shared by the whole process, so it is kept here and put back after the
  // last case.
  const std::string saved = engine::FileUtils::getInstance()->getWritablePath();
  engine::FileUtils::getInstance()->setWritablePath(writable);
  struct Case {
    const char* conf;  // null: no file
    bool linear;
  };
  // Filtering is linear when the bit worth 2 is set: 6 is 110 in binary and has it, 5 is 101 and
  // has not. A negative number, text and a missing file all count as off.
  const Case cases[] = {{"2", true},  {"3", true},  {"6", true},  {"7", true},   {"0", false}, {"1", false},
                        {"4", false}, {"5", false}, {"-1", false}, {"x", false}, {nullptr, false}};
  for (const Case& c : cases) {
    // Removes the previous case's file, so the null case really runs without one.
    std::remove((writable + "antialiasing.conf").c_str());
    if (c.conf != nullptr) assets->file("writable/antialiasing.conf", c.conf);
    // The setting is remembered after its first use; without the purge later cases would see the
    // first case's value.
    gui::Button::purgeAntialiasingSetting();
    MapHandle* handle = terrain();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getForeMap()->getTexture()->isAntiAliased(), c.linear) << (c.conf ? c.conf : "none");
  }
  engine::FileUtils::getInstance()->setWritablePath(saved);
}

TEST_F(MapHandleTest, PicturesThatDoNotLoadSkipTheirStep) {
  LogCapture log;
  EXPECT_EQ(MapHandle::create("map/none.png"), nullptr);
  EXPECT_TRUE(log.contains("map/none.png"));
  MapHandle* handle = terrain();
  ASSERT_NE(handle, nullptr);
  const render_test::Frame before = read(handle);
  handle->digHole("none.png", "bomb/crater/1/rim.png", {30, 30});  // no hole: the rim alone
  EXPECT_TRUE(log.contains("none.png"));
  handle->digHole("bomb/crater/1/hole.png", "none.png", {10, 50});  // no rim: the hole alone
  handle->placeMask("none.png", {30, 30});
  const render_test::Frame after = read(handle);
  EXPECT_TRUE(render_test::near(after.at(30, 30), kRim, 2));      // nothing erased, the rim painted
  // 15.5 from the centre, beyond the rim's reach of 11.
  EXPECT_TRUE(render_test::near(after.at(30, 45), kGround, 1));
  EXPECT_LE(after.at(10, 50).a, 1);                                // the hole dug
  // 9.5 from the second dig, where a rim would have been painted, so an unchanged pixel shows that
  // this step was skipped.
  EXPECT_TRUE(render_test::near(before.at(10, 60 - 1), after.at(10, 60 - 1), 1));
  // A sprite without a picture gives no mask, whether or not there is a terrain sprite to go with
  // it.
  engine::Sprite* empty = engine::Sprite::create();
  EXPECT_EQ(handle->createMask(empty, handle->getForeMap(), {1, 1}), nullptr);
  EXPECT_EQ(handle->createMask(empty, nullptr, {1, 1}), nullptr);
  // Null sprites must simply be ignored; reaching the end of the test is the check.
  handle->maskFore(nullptr, nullptr, {1, 1});
}

}  // namespace
