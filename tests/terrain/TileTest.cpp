#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Classes/Logic/Map/Tile.h"
#include "PictureFolderTest.h"
#include "TerrainPictures.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

using terrain_test::Picture;
using zef::Rectangle;
using zef::logic::Tile;

namespace {

class TileTest : public terrain_test::PictureFolderTest {};

// Expected bytes of a layer built from solid[r][c], in the packed layout.
std::vector<uint8_t> packBits(const std::vector<std::vector<bool>>& solid, int width) {
  const int bw = width / 8 + 1;
  std::vector<uint8_t> bytes(solid.size() * bw, 0);
  for (size_t r = 0; r < solid.size(); ++r) {
    for (int c = 0; c < width; ++c) {
      if (solid[r][c]) bytes[r * bw + c / 8] |= uint8_t(0x80 >> (c % 8));
    }
  }
  return bytes;
}

std::vector<std::vector<bool>> solidOf(const Picture& p) {
  std::vector<std::vector<bool>> solid(p.height, std::vector<bool>(p.width));
  for (int r = 0; r < p.height; ++r) {
    for (int c = 0; c < p.width; ++c) solid[r][c] = terrain_test::layerSolid(p, c, r);
  }
  return solid;
}

Picture randomPicture(int width, int height, unsigned seed, int solidPercent) {
  std::mt19937 rng(seed);
  Picture p(width, height, true);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const bool solid = static_cast<int>(rng() % 100) < solidPercent;
      p.set(c, r, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()),
            solid ? uint8_t(101 + rng() % 155) : uint8_t(rng() % 101));
    }
  }
  return p;
}

}  // namespace

// The bitmap of every fixture picture (all PNG kinds, JPEG, TIFF) matches, bit for bit, the mask
// computed from the tools' pixels with the layer thresholds.
TEST_F(TileTest, FixtureMasksMatchTheirPixels) {
  for (const terrain_test::Fixture& fixture : terrain_test::loadFixtures()) {
    SCOPED_TRACE(fixture.name);
    Tile tile;
    ASSERT_TRUE(tile.init((terrain_test::fixturesFolder() + "/" + fixture.file).c_str(), true));
    ASSERT_EQ(tile.getWidth(), fixture.pixels.width);
    ASSERT_EQ(tile.getHeight(), fixture.pixels.height);
    EXPECT_EQ(tile.getBytesPerRow(), fixture.pixels.width / 8 + 1);
    const std::vector<uint8_t> expected = packBits(solidOf(fixture.pixels), fixture.pixels.width);
    const std::vector<uint8_t> actual(tile.getData(), tile.getData() + expected.size());
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(TileTest, LoadingRulesAndLogs) {
  // 16 wide: 3 bytes a row. Alpha 100 is empty, 101 solid.
  Picture p(16, 2, true);
  p.set(0, 0, 0, 0, 0, 100);
  p.set(1, 0, 0, 0, 0, 101);
  p.set(15, 1, 255, 255, 255, 255);
  std::vector<std::string> lines;
  const int id = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  Tile tile;
  ASSERT_TRUE(tile.init(write("a.png", p).c_str(), false));
  engine::removeLogListener(id);
  EXPECT_EQ(tile.getBytesPerRow(), 3);
  EXPECT_TRUE(tile.isEmpty(0, 0));
  EXPECT_FALSE(tile.isEmpty(1, 0));
  EXPECT_FALSE(tile.isEmpty(15, 1));
  EXPECT_TRUE(tile.getBounds().equals(Rectangle(0, 0, 16, 2)));
  EXPECT_EQ(tile.getData()[2], 0);  // the padding byte of row 0
  EXPECT_EQ(tile.getData()[5], 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "tile init"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "the bpp:32  width:16  height:2  a:1  format:0"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "bw:3 bh:2"), lines.end());

  // Without alpha: solid when any component is above 122; the load logs its warning line.
  Picture rgb(4, 1, false);
  rgb.set(0, 0, 122, 122, 122, 255);
  rgb.set(1, 0, 0, 123, 0, 255);
  rgb.set(2, 0, 0, 0, 123, 255);
  rgb.set(3, 0, 123, 0, 0, 255);
  lines.clear();
  const int id2 = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  Tile tile2;
  ASSERT_TRUE(tile2.init(write("b.png", rgb).c_str(), true));
  engine::removeLogListener(id2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "-------------load map error-------------"),
            lines.end());
  EXPECT_TRUE(tile2.isEmpty(0, 0));
  EXPECT_FALSE(tile2.isEmpty(1, 0));
  EXPECT_FALSE(tile2.isEmpty(2, 0));
  EXPECT_FALSE(tile2.isEmpty(3, 0));

  // Outside the bitmap is empty.
  Picture full(5, 4, true);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) full.set(c, r, 0, 0, 0, 255);
  Tile solid;
  ASSERT_TRUE(solid.init(write("c.png", full).c_str(), true));
  EXPECT_TRUE(solid.isEmpty(-1, 0));
  EXPECT_TRUE(solid.isEmpty(0, -1));
  EXPECT_TRUE(solid.isEmpty(5, 0));
  EXPECT_TRUE(solid.isEmpty(0, 4));
  EXPECT_FALSE(solid.isEmpty(4, 3));
}

TEST_F(TileTest, FailedLoadsKeepNoBitmap) {
  std::vector<std::string> lines;
  const int id = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  Tile tile;
  EXPECT_FALSE(tile.init(nullptr, true));
  EXPECT_FALSE(tile.init((m_folder + "/missing.png").c_str(), true));
  terrain_test::writeFile(m_folder + "/junk.png", std::vector<uint8_t>(100, 7));
  EXPECT_FALSE(tile.init((m_folder + "/junk.png").c_str(), true));
  engine::removeLogListener(id);
  bool asserted = false;
  for (const std::string& l : lines) {
    if (l.find("TextureCache: fileimage MUST not be NULL") != std::string::npos) asserted = true;
  }
  EXPECT_TRUE(asserted);
  EXPECT_EQ(tile.getData(), nullptr);
  EXPECT_EQ(tile.getWidth(), 0);
  EXPECT_TRUE(tile.isEmpty(0, 0));
  EXPECT_TRUE(tile.isRectangleEmptyQuick(Rectangle(0, 0, 10, 10)));
  Tile brush;
  tile.dig(0, 0, &brush, nullptr);  // nothing to cut, nothing breaks
}

// Every placement of a brush across every edge (and wholly outside) clears exactly the solid
// brush pixels inside the layer, checked against a pixel-by-pixel reference, padding included.
TEST_F(TileTest, BrushCutsMatchPixelReference) {
  struct Shape {
    int width, height, brushWidth, brushHeight;
  };
  const Shape shapes[] = {{45, 37, 13, 11}, {32, 20, 16, 9}, {24, 17, 7, 21}};
  unsigned seed = 1;
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " brush " << s.brushWidth
                                    << "x" << s.brushHeight);
    const Picture terrain = randomPicture(s.width, s.height, seed++, 70);
    const Picture brushPicture = randomPicture(s.brushWidth, s.brushHeight, seed++, 60);
    const std::string terrainPath = write("terrain.png", terrain);
    const std::string brushPath = write("brush.png", brushPicture);
    Tile brush;
    ASSERT_TRUE(brush.init(brushPath.c_str(), false));
    const auto terrainSolid = solidOf(terrain);
    const auto brushSolid = solidOf(brushPicture);
    int checked = 0;
    for (int top = -s.brushHeight - 1; top <= s.height + 1; ++top) {
      for (int left = -s.brushWidth - 1; left <= s.width + 1; ++left) {
        Tile layer;
        ASSERT_TRUE(layer.init(terrainPath.c_str(), true));
        layer.remove(left, top, &brush);
        auto expected = terrainSolid;
        for (int r = 0; r < s.brushHeight; ++r) {
          for (int c = 0; c < s.brushWidth; ++c) {
            const int tr = top + r, tc = left + c;
            if (brushSolid[r][c] && tr >= 0 && tr < s.height && tc >= 0 && tc < s.width) {
              expected[tr][tc] = false;
            }
          }
        }
        const std::vector<uint8_t> want = packBits(expected, s.width);
        const std::vector<uint8_t> got(layer.getData(), layer.getData() + want.size());
        ASSERT_EQ(got, want) << "brush at " << left << "," << top;
        ++checked;
      }
    }
    EXPECT_GT(checked, 1000);
  }
}

TEST_F(TileTest, DigCentresTheBrushOnlyOnDiggableLayers) {
  Picture full(200, 100, true);
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 200; ++c) full.set(c, r, 0, 0, 0, 255);
  Picture brushPicture(40, 30, true);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) brushPicture.set(c, r, 0, 0, 0, 255);
  const std::string terrainPath = write("full.png", full);
  Tile brush;
  ASSERT_TRUE(brush.init(write("brush.png", brushPicture).c_str(), false));

  Tile layer;
  ASSERT_TRUE(layer.init(terrainPath.c_str(), true));
  layer.dig(100, 50, &brush, nullptr);
  // The 40 x 30 brush dug at (100, 50) has its top-left corner at (80, 35).
  for (int r = 0; r < 100; ++r) {
    for (int c = 0; c < 200; ++c) {
      const bool cut = c >= 80 && c < 120 && r >= 35 && r < 65;
      ASSERT_EQ(layer.isEmpty(c, r), cut) << c << "," << r;
    }
  }
  Tile fixed;
  ASSERT_TRUE(fixed.init(terrainPath.c_str(), false));
  fixed.dig(100, 50, &brush, &brush);
  fixed.dig(0, 0, &brush, nullptr);
  fixed.dig(10, 10, nullptr, &brush);
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 200; ++c) ASSERT_FALSE(fixed.isEmpty(c, r));
  // The brush itself is not diggable, but remove ignores that flag.
  Tile other;
  ASSERT_TRUE(other.init(terrainPath.c_str(), false));
  other.remove(0, 0, &brush);
  EXPECT_TRUE(other.isEmpty(0, 0));
}

TEST_F(TileTest, QuickRectangleTestLooksAtCornersOnly) {
  // 20 x 10 layer; rows grow downward, map y = 10 - row.
  Picture p(20, 10, true);
  p.set(5, 5, 0, 0, 0, 255);  // map (5, 5)
  Tile tile;
  ASSERT_TRUE(tile.init(write("r.png", p).c_str(), true));
  EXPECT_TRUE(tile.isRectangleEmptyQuick(Rectangle(2, 2, 6, 6)));   // covers it, corners empty
  EXPECT_FALSE(tile.isRectangleEmptyQuick(Rectangle(5, 5, 3, 3)));  // bottom-left corner
  EXPECT_FALSE(tile.isRectangleEmptyQuick(Rectangle(1, 1, 4, 4)));  // top-right corner
  EXPECT_FALSE(tile.isRectangleEmptyQuick(Rectangle(5, 0, 2, 5)));  // top-left corner
  EXPECT_TRUE(tile.isRectangleEmptyQuick(Rectangle(100, 100, 5, 5)));  // wholly outside
  // Clipped to the bounds first: a corner at x = 20 lies outside the bitmap.
  Picture edge(20, 10, true);
  edge.set(19, 5, 0, 0, 0, 255);
  Tile edgeTile;
  ASSERT_TRUE(edgeTile.init(write("e.png", edge).c_str(), true));
  EXPECT_FALSE(edgeTile.isRectangleEmptyQuick(Rectangle(19, 5, 0, 0)));
  EXPECT_TRUE(edgeTile.isRectangleEmptyQuick(Rectangle(15, 5, 10, 0)));
}

TEST_F(TileTest, YLineAndPrint) {
  Picture p(3, 6, true);
  p.set(0, 0, 0, 0, 0, 255);
  p.set(1, 4, 0, 0, 0, 255);
  Tile tile;
  ASSERT_TRUE(tile.init(write("y.png", p).c_str(), true));
  EXPECT_TRUE(tile.isYLineEmpty(1, 0, 4));
  EXPECT_FALSE(tile.isYLineEmpty(1, 0, 5));
  EXPECT_FALSE(tile.isYLineEmpty(1, -3, 5));   // starts at row 0
  EXPECT_FALSE(tile.isYLineEmpty(1, 2, 100));  // ends with the bitmap
  EXPECT_TRUE(tile.isYLineEmpty(1, 5, 100));
  EXPECT_TRUE(tile.isYLineEmpty(1, 0, 0));
  EXPECT_TRUE(tile.isYLineEmpty(-1, 0, 6));
  EXPECT_TRUE(tile.isYLineEmpty(3, 0, 6));

  Picture small(3, 2, true);
  small.set(0, 0, 0, 0, 0, 255);
  Tile printed;
  ASSERT_TRUE(printed.init(write("p.png", small).c_str(), true));
  std::vector<std::string> lines;
  const int id = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  printed.printfPic();
  engine::removeLogListener(id);
  EXPECT_EQ(lines, (std::vector<std::string>{"100", "000"}));
}

// The picture kind comes from the lower-cased name (it is logged as "format:%d"); a name of no
// known kind leaves the kind to the decoder.
TEST_F(TileTest, PictureKindFromTheName) {
  struct Case {
    const char* fixture;
    const char* name;
    int kind;  // 0 PNG, 1 JPEG, 2 TIFF, 3 unknown
    const char* size;
  };
  const Case cases[] = {
      {"png_rgba8.png", "Terrain.PNG", 0, "width:37  height:23  a:1"},
      {"png_rgb8.png", "map.png.bak", 0, "width:37  height:23  a:0"},
      {"jpeg_baseline.jpg", "Sky.JPG", 1, "width:45  height:31  a:0"},
      {"jpeg_grey.jpg", "sky.jpeg", 1, "width:45  height:31  a:0"},
      {"tiff_rgba8.tif", "rock.TIFF", 2, "width:29  height:18  a:1"},
      {"tiff_rgb8.tif", "rock.tif", 2, "width:29  height:18  a:0"},
      {"png_rgba8.png", "layer.bin", 3, "width:37  height:23  a:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_folder + "/" + c.name;
    terrain_test::writeFile(path, terrain_test::readFile(terrain_test::fixturesFolder() + "/" +
                                                         c.fixture));
    std::vector<std::string> lines;
    const int id = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
    Tile tile;
    const bool loaded = tile.init(path.c_str(), true);
    engine::removeLogListener(id);
    EXPECT_TRUE(loaded);
    const std::string bits = c.size[std::strlen(c.size) - 1] == '1' ? "32" : "24";
    const std::string expected = "the bpp:" + bits + "  " + c.size + "  format:" +
                                 std::to_string(c.kind);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
}
