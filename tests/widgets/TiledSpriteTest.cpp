// Nine-piece pictures from the test atlas: compositions compared pixel by pixel with an
// independent rule (which piece covers which pixel), cache keys, removal, re-tiling, and a
// captured frame of a re-tiled sprite.

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "Classes/EngineExt/tiled/BitmapCopy.h"
#include "Classes/EngineExt/tiled/GuiTiledSprite.h"
#include "Classes/EngineExt/tiled/TextureInfo.h"
#include "Classes/EngineExt/tiled/TiledSprite.h"
#include "Classes/EngineExt/tiled/TiledSpriteDataManager.h"
#include "WidgetTestSupport.h"
#include "engine/log/Log.h"
#include "engine/scene/SpriteBatchNode.h"

namespace widgettest {
namespace {

using engine::Rect;
using engine::Size;

// The colour of piece k (1..9) of frame f: distinct for every piece.
Rgba pieceColour(int f, int k) {
  return Rgba{20 + 25 * k, 40 * f + 30, 250 - 20 * k, 255};
}

struct Piece {
  std::string name;
  int x, y, w, h;
  Rgba colour;
};

// Frames: 0 "public/a" (all pieces 10 x 10), 1 "public/button" (10 x 10), 2 "public/big" (30 x
// 30), 3 "public/zero" (10 x 10 but the bottom edge and the centre 0 wide), and the blank frame
// "public/blank.png" (80 x 80, transparent). 4 "public/gap" lacks piece 5.
std::vector<Piece> atlasPieces() {
  std::vector<Piece> pieces;
  const char* names[] = {"public/a", "public/button", "public/big", "public/zero", "public/gap"};
  int y = 0;
  for (int f = 0; f < 5; ++f) {
    const int side = f == 2 ? 30 : 10;
    for (int k = 1; k <= 9; ++k) {
      if (f == 4 && k == 5) continue;
      int w = side;
      if (f == 3 && (k == 6 || k == 9)) w = 0;
      pieces.push_back({std::string(names[f]) + std::to_string(k) + ".png", (k - 1) * (side + 2), y,
                        w, side, pieceColour(f, k)});
    }
    y += side + 2;
  }
  pieces.push_back({"public/blank.png", 0, y, 80, 80, Rgba{0, 0, 0, 0}});
  return pieces;
}

constexpr int kAtlasW = 300, kAtlasH = 180;

void writeAtlas() {
  std::vector<unsigned char> data(kAtlasW * kAtlasH * 4, 0);
  std::ostringstream list;
  list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          "  <key>frames</key>\n  <dict>\n";
  for (const Piece& p : atlasPieces()) {
    for (int y = p.y; y < p.y + p.h; ++y) {
      for (int x = p.x; x < p.x + p.w; ++x) {
        unsigned char* px = &data[(y * kAtlasW + x) * 4];
        px[0] = p.colour.r, px[1] = p.colour.g, px[2] = p.colour.b, px[3] = p.colour.a;
      }
    }
    list << "    <key>" << p.name << "</key>\n    <dict>\n      <key>frame</key><string>{{" << p.x
         << "," << p.y << "},{" << p.w << "," << p.h << "}}</string>\n"
         << "      <key>offset</key><string>{0,0}</string>\n      <key>rotated</key><false/>\n"
         << "      <key>sourceSize</key><string>{" << p.w << "," << p.h << "}</string>\n"
         << "    </dict>\n";
  }
  // Frames like "public/a" but for one piece whose rectangle no atlas holds.
  const struct {
    const char* frame;
    int piece;
    const char* rect;
  } wild[] = {{"public/huge", 5, "{{1e30,0},{10,10}}"}, {"public/inf", 9, "{{0,0},{inf,10}}"},
              {"public/nan", 2, "{{0,nan},{10,10}}"},   {"public/out", 3, "{{295,0},{10,10}}"},
              {"public/neg", 1, "{{-5,0},{10,10}}"},    {"public/tall", 7, "{{0,0},{10,3e9}}"}};
  for (const auto& w : wild) {
    for (int k = 1; k <= 9; ++k) {
      const std::string rect =
          k == w.piece ? w.rect : "{{" + std::to_string((k - 1) * 12) + ",0},{10,10}}";
      list << "    <key>" << w.frame << k << ".png</key>\n    <dict>\n      <key>frame</key><string>"
           << rect << "</string>\n      <key>offset</key><string>{0,0}</string>\n"
           << "      <key>rotated</key><false/>\n      <key>sourceSize</key><string>{10,10}</string>\n"
           << "    </dict>\n";
    }
  }
  list << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key>"
          "<string>tiledPic.png</string>\n  </dict>\n</dict>\n</plist>\n";
  ASSERT_EQ(std::system(("mkdir -p '" + dataDir() + "/ui/public'").c_str()), 0);
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(data.data(), data.size(), kAtlasW, kAtlasH, true));
  ASSERT_TRUE(image.saveToFile(dataDir() + "/ui/public/tiledPic.png"));
  std::ofstream(dataDir() + "/ui/public/tiledPic.plist") << list.str();
}

// Which piece covers a pixel (x, y from the bottom) of a W x H composition whose pieces are
// all side x side: corners, then bands, then the centre.
int coveringPiece(int x, int y, int W, int H, int side) {
  const int c = side, d = side, midW = W - 2 * side, midH = H - 2 * side;
  const bool left = x < c, right = x >= c + midW, bottom = y < d, top = y >= d + midH;
  if (left && bottom) return 7;
  if (right && bottom && x >= 0) return midW >= 0 ? 5 : 7;
  if (left && top) return 1;
  if (right && top) return 3;
  if (bottom) return 6;
  if (top) return 2;
  if (left) return 8;
  if (right) return 4;
  return 9;
}

class TiledSpriteTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    static bool written = false;
    if (!written) {
      writeAtlas();
      written = true;
    }
    TiledSpriteDataManager::purge();
    manager = TiledSpriteDataManager::shareTiledSpriteDataManager();
  }
  void TearDown() override {
    engine::Director::getInstance()->purge();
    TiledSpriteDataManager::purge();
    WidgetTest::TearDown();
  }
  // Every pixel against the rule; the first mismatch is reported.
  void expectComposition(const std::string& name, int frame, int W, int H, int side) {
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(manager->composePixels(name, W, H, pixels)) << name;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const unsigned char* p = &pixels[((H - 1 - y) * W + x) * 4];
        const Rgba got{p[0], p[1], p[2], p[3]};
        const int piece = coveringPiece(x, y, W, H, side);
        if (!near(got, pieceColour(frame, piece), 0)) {
          ADD_FAILURE() << name << " " << W << " x " << H << " at (" << x << ", " << y << "): "
                        << got << " instead of piece " << piece;
          return;
        }
      }
    }
  }
  TiledSpriteDataManager* manager = nullptr;
};

TEST_F(TiledSpriteTest, CompositionsMatchTheirPieces) {
  expectComposition("public/a", 0, 35, 25, 10);
  expectComposition("public/button", 1, 120, 48, 10);
  expectComposition("public/big", 2, 128, 256, 30);
  // Smaller than two corners: every copy is cut to the target.
  expectComposition("public/a", 0, 9, 9, 10);
  expectComposition("public/a", 0, 1, 1, 10);
}

// A piece of zero width makes no tiles; a missing piece makes no texture.
TEST_F(TiledSpriteTest, ZeroAndMissingPieces) {
  std::vector<unsigned char> pixels;
  ASSERT_TRUE(manager->composePixels("public/zero", 50, 50, pixels));
  // Bottom band (piece 6) and centre (piece 9) stay transparent.
  EXPECT_EQ(pixels[((49 - 5) * 50 + 25) * 4 + 3], 0);
  EXPECT_EQ(pixels[((49 - 25) * 50 + 25) * 4 + 3], 0);
  EXPECT_EQ(manager->getTexture("public/gap", 50, 50), nullptr);
  EXPECT_EQ(manager->getTexture("public/none", 50, 50), nullptr);
  EXPECT_EQ(manager->textureCount(), 0u);
}

// Piece rectangles that are not finite, negative or outside the atlas are refused with a log,
// as the sprite-frame cache refuses them: no texture, no tiling.
TEST_F(TiledSpriteTest, PieceRectanglesOutsideTheAtlasAreRefused) {
  for (const char* frame : {"public/huge", "public/inf", "public/nan", "public/out", "public/neg", "public/tall"}) {
    SCOPED_TRACE(frame);
    std::vector<std::string> lines;
    int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
    std::vector<unsigned char> pixels;
    EXPECT_FALSE(manager->composePixels(frame, 50, 50, pixels));
    EXPECT_EQ(manager->getTexture(frame, 50, 50), nullptr);
    GuiTiledSprite* sprite = GuiTiledSprite::create(frame, 60, 60);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getChildByTag(GuiTiledSprite::kBatchTag), nullptr);
    engine::removeLogListener(listener);
    bool logged = false;
    for (const std::string& line : lines) logged |= line.find("refused (its frame") != std::string::npos;
    EXPECT_TRUE(logged);
  }
  EXPECT_EQ(manager->textureCount(), 0u);
}

TEST_F(TiledSpriteTest, BitmapCopyIsCutToBothPictures) {
  std::vector<unsigned char> source(4 * 4 * 4, 7), target(3 * 3 * 4, 0);
  // A rectangle running past the source and placed past the target's corner.
  bitmapcpy(source.data(), target.data(), Rect(2, 2, 5, 5), Size(3, 3), engine::Point(1, -1),
            Size(4, 4));
  // Rows: top = 3 - (-1) - 5 = -1, so target rows 0 and 1 get source rows 3 and 4 (only 3
  // exists): one row, columns 1 and 2 from source columns 2 and 3.
  std::vector<unsigned char> want(3 * 3 * 4, 0);
  for (int x = 1; x < 3; ++x) {
    for (int b = 0; b < 4; ++b) want[(0 * 3 + x) * 4 + b] = 7;
  }
  EXPECT_EQ(target, want);
}

TEST_F(TiledSpriteTest, TextureKeysAndRemoval) {
  TextureInfo* a = manager->getTexture("ui/public/a", 100, 40);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(manager->getTexture("public/a", 100, 40), a);
  EXPECT_EQ(TiledSpriteDataManager::textureKey("public/frame", 128, 256), "public/frame128-256.png");
  TextureInfo* kept = manager->getTexture("public/a", 20, 20);
  kept->retain();
  engine::AutoreleasePool::getInstance()->clear();
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
  manager->removeUnusedTextures();
  engine::removeLogListener(listener);
  EXPECT_EQ(manager->textureCount(), 1u);
  EXPECT_EQ(manager->getTexture("public/a", 20, 20), kept);
  bool logged = false;
  for (const std::string& line : lines) {
    logged |= line.find("TiledSpriteDataManager: removing unused texture: public/a100-40.png") !=
              std::string::npos;
  }
  EXPECT_TRUE(logged);
  kept->release();
}

// Re-tiling a 128 x 256 texture with 30-point corners to 40 wide: left pieces keep their left
// 20 columns, right pieces their right 20, and the right corners start at x = 20.
TEST_F(TiledSpriteTest, RetilingNarrowerThanTwoCorners) {
  GuiTiledSprite* sprite = GuiTiledSprite::create("public/big", 40, 100);
  ASSERT_NE(sprite, nullptr);
  auto* batch = dynamic_cast<engine::SpriteBatchNode*>(sprite->getChildByTag(GuiTiledSprite::kBatchTag));
  ASSERT_NE(batch, nullptr);
  TextureInfo* info = manager->getTexture("public/big", 128, 256);
  // The last four children are the corners: top-left, top-right, bottom-right, bottom-left.
  const auto& pieces = batch->getChildren();
  ASSERT_GE(pieces.size(), 4u);
  auto* topLeft = static_cast<engine::Sprite*>(pieces[pieces.size() - 4]);
  auto* topRight = static_cast<engine::Sprite*>(pieces[pieces.size() - 3]);
  EXPECT_EQ(topLeft->getTextureRect(), Rect(info->rects[7].origin.x, info->rects[7].origin.y, 20, 30));
  EXPECT_EQ(topRight->getTextureRect(),
            Rect(info->rects[8].origin.x + 10, info->rects[8].origin.y, 20, 30));
  EXPECT_EQ(topRight->getPositionX(), 20);
  EXPECT_EQ(topLeft->getPositionY(), 70);
}

TEST_F(TiledSpriteTest, SizesAnchorsAndRepeatedSizes) {
  GuiTiledSprite* small = GuiTiledSprite::create("public/big", 9.5f, 200);
  EXPECT_EQ(small->getTiledSpriteSize(), Size(9, 200));
  EXPECT_EQ(small->getChildByTag(GuiTiledSprite::kBatchTag), nullptr);

  GuiTiledSprite* sprite = GuiTiledSprite::create("public/big", 300, 100);
  sprite->setAnchorPoint(engine::Point(0, 0));
  EXPECT_EQ(sprite->getChildByTag(GuiTiledSprite::kBatchTag)->getPosition(), engine::Point(0, 0));
  sprite->setAnchorPoint(engine::Point(1, 1));
  EXPECT_EQ(sprite->getChildByTag(GuiTiledSprite::kBatchTag)->getPosition(),
            engine::Point(-220, -20));
  // A second size replaces the first tiling.
  sprite->setPrefferedSize(Size(120, 90));
  int batches = 0;
  for (engine::Node* child : sprite->getChildren()) batches += child->getTag() == GuiTiledSprite::kBatchTag;
  EXPECT_EQ(batches, 1);

  // "button" frames are composed at the size and shown whole.
  GuiTiledSprite* button = GuiTiledSprite::create("public/button", 120, 48);
  EXPECT_EQ(button->getContentSize(), Size(120, 48));
  EXPECT_EQ(button->getChildByTag(GuiTiledSprite::kBatchTag), nullptr);
}

// A size beyond the largest composition is bounded to it with a log, whether it comes with the
// sprite or later: re-tiled, the pieces cover 4096 points, not the size asked for.
TEST_F(TiledSpriteTest, HugeSizesAreBoundedToTheLargestSide) {
  const int side = TiledSpriteDataManager::kMaxSide;
  struct Case {
    const char* frame;
    float width, height;
    Size bounded;
  } cases[] = {
      {"public/a", 1e6f, 20, Size(static_cast<float>(side), 20)},
      {"public/big", 40, 3e5f, Size(40, static_cast<float>(side))},
      {"public/a", std::numeric_limits<float>::infinity(), 30, Size(static_cast<float>(side), 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    for (bool later : {false, true}) {
      std::vector<std::string> lines;
      int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
      GuiTiledSprite* sprite = later ? GuiTiledSprite::create(c.frame, 50, 50) : GuiTiledSprite::create(c.frame, c.width, c.height);
      ASSERT_NE(sprite, nullptr);
      if (later) sprite->setPrefferedSize(Size(c.width, c.height));
      engine::removeLogListener(listener);
      EXPECT_EQ(sprite->getTiledSpriteSize(), c.bounded);
      bool logged = false;
      for (const std::string& line : lines) logged |= line.find("bounded to 4096") != std::string::npos;
      EXPECT_TRUE(logged);
      auto* batch = dynamic_cast<engine::SpriteBatchNode*>(sprite->getChildByTag(GuiTiledSprite::kBatchTag));
      ASSERT_NE(batch, nullptr);
      // The far corner stands at the bounded size.
      float right = 0, top = 0;
      for (engine::Node* piece : batch->getChildren()) {
        right = std::max(right, piece->getPositionX() + piece->getContentSize().width);
        top = std::max(top, piece->getPositionY() + piece->getContentSize().height);
      }
      EXPECT_EQ(right, c.bounded.width);
      EXPECT_EQ(top, c.bounded.height);
    }
  }
}

// A re-tiled sprite drawn on Mesa shows each piece's colour in its place.
TEST_F(TiledSpriteTest, CapturedFrameOfARetiledSprite) {
  GuiTiledSprite* sprite = GuiTiledSprite::create("public/big", 100, 80);
  sprite->setAnchorPoint(engine::Point(0, 0));
  sprite->setPosition(20, 30);
  scene->addChild(sprite);
  const Frame frame = draw();
  struct Probe {
    int x, y, piece;
  } probes[] = {{5, 5, 7}, {95, 5, 5}, {5, 75, 1}, {95, 75, 3}, {50, 5, 6},
                {50, 75, 2}, {5, 40, 8}, {95, 40, 4}, {50, 40, 9}};
  for (const Probe& p : probes) {
    EXPECT_TRUE(near(frame.at(20 + p.x, 30 + p.y), pieceColour(2, p.piece), 2))
        << "piece " << p.piece << " at (" << p.x << ", " << p.y << "): " << frame.at(20 + p.x, 30 + p.y);
  }
  EXPECT_TRUE(near(frame.at(10, 10), Rgba{0, 0, 0, 255}, 0)) << "nothing outside";
}

// Nine separate files drawn once and kept under the prefix; a missing file gives no sprite.
TEST_F(TiledSpriteTest, SpriteFromNineFiles) {
  for (int k = 1; k <= 8; ++k) writePicture("nine/p" + std::to_string(k) + ".png", 10, 10, pieceColour(0, k));
  writePicture("nine/p9.png", 10, 10, Rgba{200, 100, 50, 128});  // half transparent
  TiledSprite* sprite = TiledSprite::create("nine/p", 35, 30);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(35, 30));
  EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("nine/p.png"), nullptr);
  sprite->setAnchorPoint(engine::Point(0, 0));
  scene->addChild(sprite);
  const Frame frame = draw();
  EXPECT_TRUE(near(frame.at(2, 2), pieceColour(0, 7), 2)) << frame.at(2, 2);
  EXPECT_TRUE(near(frame.at(32, 27), pieceColour(0, 3), 2)) << frame.at(32, 27);
  // Over the black screen: the straight colour at half strength, not premultiplied twice.
  EXPECT_TRUE(near(frame.at(12, 12), Rgba{100, 50, 25, 255}, 3)) << frame.at(12, 12);
  // midW = 15 holds one whole 10-wide tile: a gap from x = 20 to 25 in the bottom band.
  EXPECT_TRUE(near(frame.at(22, 2), Rgba{0, 0, 0, 255}, 0)) << frame.at(22, 2);
  EXPECT_EQ(TiledSprite::create("nine/missing", 35, 30), nullptr);
}

}  // namespace
}  // namespace widgettest
