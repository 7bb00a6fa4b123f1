#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Classes/Logic/Map/CollisionDetect.h"
#include "Classes/Logic/Map/MapData.h"
#include "Classes/Logic/Map/MapManager.h"
#include "PictureFolderTest.h"
#include "TerrainPictures.h"
#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"

using terrain_test::Picture;
using zef::logic::CollisionDetect;
using zef::logic::MapData;

namespace {

// Reference mask of a picture with the mask rules: bit i % 8 of byte i / 8 set when empty.
std::vector<uint8_t> referenceMask(const Picture& p) {
  std::vector<uint8_t> mask((static_cast<size_t>(p.width) * p.height + 7) / 8, 0);
  for (int r = 0; r < p.height; ++r) {
    for (int c = 0; c < p.width; ++c) {
      const size_t i = static_cast<size_t>(r) * p.width + c;
      if (terrain_test::maskEmpty(p, c, r)) mask[i / 8] |= uint8_t(1u << (i % 8));
    }
  }
  return mask;
}

Picture randomPicture(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  Picture p(width, height, true);
  const uint8_t values[] = {0, 1, 200, 250, 251, 255};
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      p.set(c, r, values[rng() % 6], values[rng() % 6], values[rng() % 6], values[rng() % 6]);
  return p;
}

// Map-space picture: solid(x, y) for 1 <= y <= height; empty pixels are clear.
Picture terrainPicture(int width, int height, const std::function<bool(int, int)>& solid) {
  Picture p(width, height, true);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x)
      if (solid(x, height - row)) p.set(x, row, 20, 20, 20, 255);
  return p;
}

class MapDataTest : public terrain_test::PictureFolderTest {};

}  // namespace

// Masks of every fixture kind match, bit for bit, the reference from the tools' pixels; the
// buffer holds every pixel (the byte count is rounded up).
TEST_F(MapDataTest, FixtureMasksMatchTheirPixels) {
  MapData data;
  for (const terrain_test::Fixture& fixture : terrain_test::loadFixtures()) {
    SCOPED_TRACE(fixture.name);
    auto loaded = data.loadMapData((terrain_test::fixturesFolder() + "/" + fixture.file).c_str());
    EXPECT_EQ(loaded.first, MapData::PicMap(fixture.pixels.width, fixture.pixels.height));
    EXPECT_EQ(loaded.second, referenceMask(fixture.pixels));
  }
  LogCapture log;
  auto failed = data.loadMapData((m_folder + "/none.png").c_str());
  EXPECT_EQ(failed.first, MapData::PicMap(0, 0));
  EXPECT_TRUE(failed.second.empty());
  data.loadMapData(nullptr);
  bool asserted = false;
  for (const std::string& l : log.lines())
    asserted |= l.find("TextureCache: fileimage MUST not be NULL") != std::string::npos;
  EXPECT_TRUE(asserted);
}

TEST_F(MapDataTest, PixelRulesAndPointValues) {
  Picture p(3, 2, true);
  p.set(0, 0, 255, 255, 255, 255);  // pure white, opaque: empty
  p.set(1, 0, 0, 0, 0, 1);          // alpha 1, black: solid
  p.set(2, 0, 0, 0, 0, 0);          // alpha 0: empty
  p.set(0, 1, 251, 251, 250, 255);  // one component at 250: solid
  p.set(1, 1, 251, 251, 251, 40);   // all above 250: empty
  p.set(2, 1, 9, 9, 9, 255);
  write("fore.png", p);
  MapData data;
  LogCapture log;
  ASSERT_TRUE(data.init(m_folder.c_str()));
  EXPECT_TRUE(log.hasLine("W=3,H=2"));
  EXPECT_EQ(data.getMapWidth(), 3);
  EXPECT_EQ(data.getMapHeight(), 2);
  // Map space: y = 2 is the top row, y = 1 the bottom one.
  EXPECT_EQ(data.getPointValue(0, 2), 0);
  EXPECT_EQ(data.getPointValue(1, 2), 1);
  EXPECT_EQ(data.getPointValue(2, 2), 0);
  EXPECT_EQ(data.getPointValue(0, 1), 1);
  EXPECT_EQ(data.getPointValue(1, 1), 0);
  EXPECT_EQ(data.getPointValue(2, 1), 1);
  EXPECT_EQ(data.getPointValue(1, 3), 0);  // above the map
  EXPECT_EQ(data.getPointValue(1, 0), 0);
  EXPECT_EQ(data.getPointValue(-1, 1), 0);
  EXPECT_EQ(data.getPointValue(3, 1), 0);
  data.setPointValue(0, 2, 5, MapData::PicMap(3, 2));
  EXPECT_EQ(data.getPointValue(0, 2), 1);
  data.setPointValue(0, 2, 0, MapData::PicMap(3, 2));
  EXPECT_EQ(data.getPointValue(0, 2), 0);
  data.setPointValue(7, 2, 1, MapData::PicMap(3, 2));  // outside: nothing
  data.setPointValue(1, 9, 0, MapData::PicMap(3, 2));

  // Mended: the mask holds every pixel. 3 x 3 pixels take 2 bytes; the last pixel (bottom right,
  // map (2, 1)) is the first bit of the second byte.
  Picture nine(3, 3, true);
  nine.set(2, 2, 0, 0, 0, 255);
  const std::string nineFolder = m_folder + "/nine";
  ASSERT_EQ(mkdir(nineFolder.c_str(), 0700), 0);
  terrain_test::writeFile(nineFolder + "/fore.png", terrain_test::encodePng(nine));
  MapData small;
  ASSERT_TRUE(small.init(nineFolder.c_str()));
  EXPECT_EQ(small.getMask(), (std::vector<uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(small.getPointValue(2, 1), 1);
  EXPECT_EQ(small.getPointValue(1, 1), 0);

  // Without alpha the load logs its warning and only near-white is empty.
  Picture rgb(2, 1, false);
  rgb.set(0, 0, 251, 251, 251, 255);
  rgb.set(1, 0, 251, 250, 251, 255);
  MapData plain;
  LogCapture log2;
  auto loaded = plain.loadMapData(write("rgb.png", rgb).c_str());
  EXPECT_TRUE(log2.hasLine("Map load error!"));
  EXPECT_EQ(loaded.second, std::vector<uint8_t>{0x01});
}

TEST_F(MapDataTest, ForeAndDeadCombine) {
  const Picture fore = randomPicture(21, 13, 3);
  write("fore.png", fore);
  MapData single;
  ASSERT_TRUE(single.init(m_folder.c_str()));
  EXPECT_EQ(single.getMask(), referenceMask(fore));  // only "fore.png": its mask alone

  // Same size: empty only where both are empty.
  const Picture dead = randomPicture(21, 13, 4);
  write("dead.png", dead);
  MapData both;
  ASSERT_TRUE(both.init(m_folder.c_str()));
  std::vector<uint8_t> expected = referenceMask(fore);
  const std::vector<uint8_t> deadMask = referenceMask(dead);
  for (size_t i = 0; i < expected.size(); ++i) expected[i] &= deadMask[i];
  EXPECT_EQ(both.getMask(), expected);

  // Mended: pictures of different sizes meet only over the part both have (no read past the
  // smaller mask), in either direction.
  for (const auto& size : {std::make_pair(9, 5), std::make_pair(40, 30), std::make_pair(30, 7)}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    const Picture other = randomPicture(size.first, size.second, 5 + size.first);
    write("dead.png", other);
    MapData combined;
    ASSERT_TRUE(combined.init(m_folder.c_str()));
    EXPECT_EQ(combined.getMapWidth(), 21);
    EXPECT_EQ(combined.getMapHeight(), 13);
    for (int r = 0; r < 13; ++r) {
      for (int c = 0; c < 21; ++c) {
        bool empty = terrain_test::maskEmpty(fore, c, r);
        if (c < size.first && r < size.second) empty = empty && terrain_test::maskEmpty(other, c, r);
        ASSERT_EQ(combined.getPointValue(c, 13 - r), empty ? 0 : 1) << c << "," << r;
      }
    }
  }

  // Mended: no folder, or no fore picture, is a failure.
  LogCapture log;
  MapData none;
  EXPECT_FALSE(none.init(nullptr));
  bool asserted = false;
  for (const std::string& l : log.lines()) asserted |= l.find("MAP IMAGE PATH CAN NOT NULL") != std::string::npos;
  EXPECT_TRUE(asserted);
  EXPECT_FALSE(none.init((m_folder + "/nowhere").c_str()));
  EXPECT_EQ(none.getMapData(), nullptr);
  EXPECT_EQ(none.getPointValue(1, 1), 0);

  // A "dead.png" that is there but does not decode is a failure too; the fore mask stays.
  terrain_test::writeFile(m_folder + "/dead.png", std::vector<uint8_t>(60, 3));
  MapData brokenDead;
  EXPECT_FALSE(brokenDead.init(m_folder.c_str()));
  EXPECT_EQ(brokenDead.getMask(), referenceMask(fore));
}

// Folder names of any length make whole picture paths (nothing cut at a fixed buffer size).
TEST_F(MapDataTest, LongFolderNames) {
  std::string folder = m_folder;
  for (int level = 0; level < 6; ++level) {
    folder += "/" + std::string(200, static_cast<char>('a' + level));
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  ASSERT_GT(folder.size(), 1100u);
  Picture p(5, 4, true);
  p.set(1, 1, 0, 0, 0, 255);
  terrain_test::writeFile(folder + "/fore.png", terrain_test::encodePng(p));
  MapData data;
  ASSERT_TRUE(data.init(folder.c_str()));
  EXPECT_EQ(data.getMask(), referenceMask(p));
}

// Craters against a pixel-by-pixel reference, across every edge. Intended: the brush loop runs
// j from 1 to height - 1 (map space, upward), so the brush's top row is never dug.
TEST_F(MapDataTest, DigMapMatchesPixelReference) {
  const int W = 30, H = 20;
  const Picture ground = terrainPicture(W, H, [](int, int) { return true; });
  Picture brush(7, 5, true);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 7; ++c)
      if ((c * 3 + r) % 4 != 0) brush.set(c, r, 0, 0, 0, 255);
  write("fore.png", ground);
  const std::string brushFile = write("brush.png", brush);
  const int points[][2] = {{15, 10}, {0, 10}, {W - 1, 10}, {15, 1}, {15, H}, {-3, -2}, {W + 2, H + 2},
                           {2, H - 1}};
  for (const auto& pt : points) {
    SCOPED_TRACE(testing::Message() << pt[0] << "," << pt[1]);
    MapData data;
    ASSERT_TRUE(data.init(m_folder.c_str()));
    LogCapture log;
    EXPECT_EQ(data.digMap(pt[0], pt[1], brushFile.c_str()), data.getMapData());
    EXPECT_TRUE(log.hasLine("DigMap    W7   H5"));
    for (int y = 1; y <= H; ++y) {
      for (int x = 0; x < W; ++x) {
        bool cut = false;
        for (int i = 0; i < 7; ++i) {
          for (int j = 1; j < 5; ++j) {
            const bool brushSolid = !terrain_test::maskEmpty(brush, i, 5 - j);
            if (brushSolid && x == pt[0] + i - 3 && y == pt[1] + j - 2) cut = true;
          }
        }
        ASSERT_EQ(data.getPointValue(x, y), cut ? 0 : 1) << x << "," << y;
      }
    }
  }
  // The top brush row alone never digs.
  Picture topOnly(3, 3, true);
  for (int c = 0; c < 3; ++c) topOnly.set(c, 0, 0, 0, 0, 255);
  MapData data;
  ASSERT_TRUE(data.init(m_folder.c_str()));
  data.digMap(10, 10, write("top.png", topOnly).c_str());
  EXPECT_EQ(data.getMask(), referenceMask(ground));
}

TEST_F(MapDataTest, PrintMapData) {
  Picture p(3, 2, true);
  p.set(0, 0, 0, 0, 0, 255);
  p.set(2, 1, 0, 0, 0, 255);
  write("fore.png", p);
  MapData data;
  ASSERT_TRUE(data.init(m_folder.c_str()));
  LogCapture log;
  data.printMapData(MapData::PicMap(3, 2));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"0:+--", "1:--+"}));
}

namespace {

struct FakeShell {
  enum BombState { Bomb_Move = 0, Bomb_Outside = 1, Bomb_Bomb = 2 };
  float x, y;
  int state = -1;
  float getX() const { return x; }
  float getY() const { return y; }
  void setBombState(BombState s) { state = s; }
};

struct FakeWalker {
  FakeWalker(float fx, float fy) : x(fx), y(fy) {}
  float x, y;
  std::vector<std::string> calls;
  float getX() const { return x; }
  float getY() const { return y; }
  void move(int mx, int my, float angle, int step) {
    calls.push_back("move " + std::to_string(mx) + " " + std::to_string(my) + " " +
                    std::to_string(static_cast<int>(std::lround(angle))) + " " +
                    std::to_string(step));
  }
  void fallDown(int fx, int fy, float angle, int count) {
    calls.push_back("fall " + std::to_string(fx) + " " + std::to_string(fy) + " " +
                    std::to_string(static_cast<int>(std::lround(angle))) + " " +
                    std::to_string(count));
  }
};

}  // namespace

TEST_F(MapDataTest, CollisionDetectorShellsAndWalks) {
  const int W = 200, H = 100;
  // Ground up to y = 40 for x < 150 (nothing from 150 on), a wall up to y = 70 at 60 <= x < 80.
  write("fore.png", terrainPicture(W, H, [](int x, int y) {
    return (x < 150 && y <= 40) || (x >= 60 && x < 80 && y <= 70);
  }));
  CollisionDetect detect;
  ASSERT_TRUE(detect.init(m_folder.c_str()));
  EXPECT_TRUE(detect.isInMap(engine::Point(0, 0)));
  EXPECT_FALSE(detect.isInMap(engine::Point(W, 10)));
  EXPECT_FALSE(detect.isInMap(engine::Point(10, H)));
  EXPECT_TRUE(detect.isEmpty(engine::Point(10, 41)));
  EXPECT_FALSE(detect.isEmpty(engine::Point(10.7f, 40.9f)));

  struct ShellCase {
    float x, y;
    int state;
  };
  const ShellCase shells[] = {{10, H + 50, 0}, {-1, 10, 1}, {W + 1, 10, 1}, {10, -1, 1},
                              {10, 30, 2},     {10, 60, 0}, {W, 50, 0}};
  for (const ShellCase& c : shells) {
    FakeShell shell{c.x, c.y};
    detect.bombMove(&shell);
    EXPECT_EQ(shell.state, c.state) << c.x << "," << c.y;
  }

  // Flat ground: one pixel a call, angle 0 (rounded).
  FakeWalker walker{20, 40};
  detect.livingMove(&walker, 1);
  detect.livingMove(&walker, -1);
  // At the wall (15 of the 16 right columns, 60 to 74, blocked at y + 10): no report; with 14
  // blocked columns the step is made.
  FakeWalker atWall{59, 40};
  detect.livingMove(&atWall, 1);
  FakeWalker beforeWall{58, 40};
  detect.livingMove(&beforeWall, 1);
  // In the air above the ground: falls of 3 until the window reaches it.
  FakeWalker inAir{20, 70};
  detect.livingMove(&inAir, 1);
  EXPECT_EQ(walker.calls, (std::vector<std::string>{"move 21 40 0 1", "move 19 40 0 1"}));
  EXPECT_TRUE(atWall.calls.empty());
  EXPECT_EQ(beforeWall.calls.size(), 1u);
  // 70 -> 67 -> ... -> 49 (7 falls), where y - 9 = 40 finds the ground.
  EXPECT_EQ(inAir.calls, (std::vector<std::string>{"fall 20 40 0 7"}));

  // Mended: over a pit without bottom the step ends below the map instead of looping.
  FakeWalker overPit{180, 40};
  detect.livingMove(&overPit, 1);
  ASSERT_EQ(overPit.calls.size(), 1u);
  EXPECT_EQ(overPit.calls[0], "fall 180 -2 0 14");

  EXPECT_EQ(zef::logic::MapManager::sharedMapManager(), zef::logic::MapManager::sharedMapManager());
  char text[] = "a,b;c";
  EXPECT_STREQ(zef::logic::split(text, ",;"), "a");
  EXPECT_STREQ(zef::logic::split(nullptr, ",;"), "b");
  EXPECT_STREQ(zef::logic::split(nullptr, ",;"), "c");
  EXPECT_EQ(zef::logic::split(nullptr, ",;"), nullptr);
}
