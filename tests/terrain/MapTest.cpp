#include <gtest/gtest.h>

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Logic/Map/GameTileMap.h"
#include "TerrainPictures.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "tests/support/LogCapture.h"

using terrain_test::Picture;
using zef::Rectangle;
using zef::logic::Map;
using zef::logic::Tile;
using zef::logic::event::MoveEvent;

namespace {

struct Report {
  std::string kind;  // "move" or "fall"
  int x, y;
  float angle;
  int count;
};

class Recorder : public MoveEvent {
 public:
  void livingMove(int x, int y, float angle, int moveStep) override {
    reports.push_back({"move", x, y, angle, moveStep});
  }
  void fallDown(int x, int y, float angle, int fallCount) override {
    reports.push_back({"fall", x, y, angle, fallCount});
  }
  std::vector<Report> reports;
};

// A stand-in fighter with the members the map's fighter operations use.
class FakeFighter : public Recorder {
 public:
  FakeFighter(float x, float y, bool right) : m_x(x), m_y(y), m_right(right) {}
  float getX() const { return m_x; }
  float getY() const { return m_y; }
  bool getDirection() const { return m_right; }
  bool getIsBeAttackFall() const { return m_fallWhenHit; }
  float m_x, m_y;
  bool m_right;
  bool m_fallWhenHit = true;
};

// Map-space picture: solid(x, y) for 0 <= x < width and 1 <= y <= height (row = height - y).
Picture terrainPicture(int width, int height, const std::function<bool(int, int)>& solid) {
  Picture p(width, height, true);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (solid(x, height - row)) p.set(x, row, 90, 60, 30, 255);
    }
  }
  return p;
}

// The angle the walk reports for two sample averages.
float walkAngle(float lx, float ly, float rx, float ry) {
  return std::atan2(rx - lx, ry - ly) * 180.0f / 3.1415926f - 90.0f;
}

class MapTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = terrain_test::makeTempFolder();
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    for (Map* map : m_maps) map->release();
    engine::setLogToStderr(true);
    terrain_test::removeTree(m_folder);
  }
  std::string write(const std::string& name, const Picture& picture) {
    const std::string path = m_folder + "/" + name;
    terrain_test::writeFile(path, terrain_test::encodePng(picture));
    return path;
  }
  Map* load(const std::string& fore, const std::string& dead, bool canDig) {
    Map* map = Map::create();
    m_maps.push_back(map);
    EXPECT_TRUE(map->init(fore, dead, canDig));
    return map;
  }
  // 400 x 200, flat ground whose top solid row is at y = 100, plus what extra() adds or removes.
  Map* flatMap(const std::function<bool(int, int, bool)>& shape = nullptr) {
    Picture p = terrainPicture(kW, kH, [&](int x, int y) {
      const bool ground = y <= 100;
      return shape ? shape(x, y, ground) : ground;
    });
    return load(write("fore" + std::to_string(m_maps.size()) + ".png", p), "", true);
  }
  static constexpr int kW = 400;
  static constexpr int kH = 200;
  std::string m_folder;
  std::vector<Map*> m_maps;
};

void expectReport(const Report& r, const char* kind, int x, int y, float angle, int count) {
  EXPECT_EQ(r.kind, kind);
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_NEAR(r.angle, angle, 0.0001f);
  EXPECT_EQ(r.count, count);
}

}  // namespace

TEST_F(MapTest, EdgesOfTheMap) {
  Map* map = flatMap();
  EXPECT_TRUE(map->getBound().equals(Rectangle(0, 0, kW, kH)));
  EXPECT_TRUE(map->isOutMap(0, 10));
  EXPECT_TRUE(map->isOutMap(10, 0));
  EXPECT_FALSE(map->isOutMap(10, 100000));  // no ceiling
  EXPECT_TRUE(map->isOutMap(kW, 10));
  EXPECT_FALSE(map->isOutMap(kW - 1, 10));
  EXPECT_TRUE(map->isPlayerOutMap(20, 10));
  EXPECT_FALSE(map->isPlayerOutMap(21, 10));
  EXPECT_TRUE(map->isPlayerOutMap(kW - 20, 10));
  EXPECT_FALSE(map->isPlayerOutMap(kW - 21, 10));
  EXPECT_TRUE(map->isPlayerOutMap(30, 0));
  EXPECT_TRUE(map->isPlayerOutMap(engine::Point(20.9f, 10.0f)));  // truncated to 20
  EXPECT_FALSE(map->isPlayerOutMap(engine::Point(21.9f, 10.0f)));
}

TEST_F(MapTest, PointsRowsAndInvertedCanMove) {
  Map* map = flatMap();
  EXPECT_FALSE(map->isEmpty(50, 100));
  EXPECT_TRUE(map->isEmpty(50, 101));
  EXPECT_FALSE(map->isEmpty(50, 1));
  EXPECT_TRUE(map->isEmpty(50, 0));  // just below the bottom row
  EXPECT_TRUE(map->isEmpty(-1, 50));
  EXPECT_TRUE(map->isEmpty(kW, 50));
  // Intended: canMove takes a layer row and is true only for an empty point that lies outside
  // the map by the isOutMap rule; an empty point inside the map gives false.
  EXPECT_FALSE(map->canMove(50, kH - 150));  // empty, inside
  EXPECT_FALSE(map->canMove(50, kH - 50));   // solid
  EXPECT_TRUE(map->canMove(0, kH - 150));    // empty, on the left edge
  EXPECT_TRUE(map->canMove(50, kH + 5));     // below the map
  EXPECT_TRUE(map->canMove(kW + 3, kH - 50));
}

TEST_F(MapTest, RectangleTestUsesCornersOfEachLayer) {
  // Fore: a single solid pixel at (10, 150); dead: ground up to y = 20.
  const std::string fore = write("f.png", terrainPicture(kW, kH, [](int x, int y) {
    return x == 10 && y == 150;
  }));
  const std::string dead = write("d.png", terrainPicture(kW, kH, [](int, int y) { return y <= 20; }));
  Map* map = load(fore, dead, true);
  EXPECT_FALSE(map->isRectangleEmpty(Rectangle(10, 150, 5, 5)));  // fore corner
  EXPECT_TRUE(map->isRectangleEmpty(Rectangle(8, 148, 4, 1)));   // around it, corners empty
  EXPECT_FALSE(map->isRectangleEmpty(Rectangle(50, 15, 20, 20)));  // dead corner
  EXPECT_TRUE(map->isRectangleEmpty(Rectangle(50, 30, 20, 20)));
  EXPECT_TRUE(map->isRectangleEmpty(Rectangle(-100, -100, 10, 10)));
}

// Ground under each corner in turn, in either layer, makes the rectangle not empty; ground inside
// it, away from the corners, does not.
TEST_F(MapTest, RectangleWithGroundUnderEachCornerInTurn) {
  const std::string solid = write("pixel.png", terrainPicture(kW, kH, [](int x, int y) {
    return x == 100 && y == 120;
  }));
  const std::string clear = write("clear.png", terrainPicture(kW, kH, [](int, int) { return false; }));
  struct Case {
    const char* corner;
    Rectangle rect;
    bool empty;
  } cases[] = {
      {"bottom left", Rectangle(100, 120, 10, 10), false}, {"bottom right", Rectangle(90, 120, 10, 10), false},
      {"top left", Rectangle(100, 110, 10, 10), false},    {"top right", Rectangle(90, 110, 10, 10), false},
      {"inside", Rectangle(95, 115, 10, 10), true},        {"beside", Rectangle(101, 120, 10, 10), true},
  };
  for (bool inFore : {true, false}) {
    Map* map = inFore ? load(solid, clear, true) : load(clear, solid, true);
    for (const Case& c : cases) {
      EXPECT_EQ(map->isRectangleEmpty(c.rect), c.empty) << c.corner << (inFore ? " (fore)" : " (dead)");
    }
  }
}

TEST_F(MapTest, LoadingRulesAndMends) {
  const std::string small = write("small.png", terrainPicture(100, 50, [](int, int y) { return y <= 10; }));
  const std::string big = write("big.png", terrainPicture(120, 40, [](int, int y) { return y <= 5; }));

  // Both layers: the bounds take the larger width and height; only fore is dug.
  Map* both = load(small, big, true);
  EXPECT_TRUE(both->getBound().equals(Rectangle(0, 0, 120, 50)));
  EXPECT_TRUE(both->getisCanDig());
  ASSERT_NE(both->getDeadLayer(), nullptr);
  EXPECT_TRUE(both->getForeLayer()->getDigable());
  EXPECT_FALSE(both->getDeadLayer()->getDigable());

  // A missing fore picture: the dead one becomes the only (fore) layer, diggable with canDig.
  Map* single = load(m_folder + "/missing.png", small, true);
  ASSERT_NE(single->getForeLayer(), nullptr);
  EXPECT_EQ(single->getDeadLayer(), nullptr);
  EXPECT_TRUE(single->getForeLayer()->getDigable());
  EXPECT_TRUE(single->getBound().equals(Rectangle(0, 0, 100, 50)));
  Map* emptyName = load("", small, false);
  EXPECT_FALSE(emptyName->getForeLayer()->getDigable());

  std::vector<std::string> lines;
  const int id = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  // Mended: no picture at all, or no dictionary, is a failure (not true with no terrain).
  Map* none = Map::create();
  m_maps.push_back(none);
  EXPECT_FALSE(none->init("", "", true));
  EXPECT_FALSE(none->init(m_folder + "/missing.png", "", true));
  EXPECT_FALSE(none->init(static_cast<engine::Dictionary*>(nullptr), true));
  EXPECT_TRUE(none->isEmpty(10, 10));
  EXPECT_TRUE(none->isRectangleEmpty(Rectangle(0, 0, 10, 10)));
  // A dead picture that fails: false, the fore layer loaded before it stays.
  terrain_test::writeFile(m_folder + "/junk.png", std::vector<uint8_t>(40, 1));
  Map* halfway = Map::create();
  m_maps.push_back(halfway);
  EXPECT_FALSE(halfway->init(small, m_folder + "/junk.png", true));
  EXPECT_NE(halfway->getForeLayer(), nullptr);
  EXPECT_EQ(halfway->getDeadLayer(), nullptr);
  engine::removeLogListener(id);
  bool asserted = false;
  for (const std::string& l : lines) asserted |= l.find("map isn't null") != std::string::npos;
  EXPECT_TRUE(asserted);

  // The dictionary form reads "foreName" and "deadName".
  engine::Dictionary* names = engine::Dictionary::create();
  names->setObject(engine::String::create(small), "foreName");
  Map* fromDict = Map::create();
  m_maps.push_back(fromDict);
  EXPECT_TRUE(fromDict->init(names, false));
  EXPECT_TRUE(fromDict->getBound().equals(Rectangle(0, 0, 100, 50)));
  EXPECT_FALSE(fromDict->getisCanDig());
  names->setObject(engine::String::create(big), "deadName");
  EXPECT_TRUE(fromDict->init(names, false));
  EXPECT_TRUE(fromDict->getBound().equals(Rectangle(0, 0, 120, 50)));
  // Loading again replaces both layers.
  EXPECT_TRUE(fromDict->init(big, "", true));
  EXPECT_EQ(fromDict->getDeadLayer(), nullptr);
  EXPECT_TRUE(fromDict->getBound().equals(Rectangle(0, 0, 120, 40)));

  // The destructor's line.
  lines.clear();
  const int id2 = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  Map* gone = Map::create();
  EXPECT_EQ(gone->retainCount(), 1u);
  gone->release();
  engine::removeLogListener(id2);
  EXPECT_EQ(lines, std::vector<std::string>{"psss"});
}

TEST_F(MapTest, DigCutsForeOnlyAndCentresTheBrush) {
  Picture brushPicture(9, 7, true);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 9; ++c)
      if ((c + r) % 3 != 0) brushPicture.set(c, r, 0, 0, 0, 255);
  Tile brush;
  ASSERT_TRUE(brush.init(write("brush.png", brushPicture).c_str(), false));
  const std::string fore = write("f.png", terrainPicture(kW, kH, [](int, int y) { return y <= 100; }));
  const std::string dead = write("d.png", terrainPicture(kW, kH, [](int, int y) { return y <= 20; }));

  Map* fixed = load(fore, "", false);
  EXPECT_FALSE(fixed->dig(50, 100, &brush, nullptr));
  for (int y = 90; y <= 100; ++y) EXPECT_FALSE(fixed->isEmpty(50, y));

  // Craters at points on and across every edge, checked pixel by pixel.
  const int points[][2] = {{200, 100}, {0, 50}, {kW - 1, 60}, {kW + 3, 60}, {150, kH}, {150, 1},
                           {2, 2}, {150, -2}, {-4, 99}};
  for (const auto& pt : points) {
    SCOPED_TRACE(testing::Message() << pt[0] << "," << pt[1]);
    Map* map = load(fore, dead, true);
    EXPECT_TRUE(map->dig(pt[0], pt[1], &brush, nullptr));
    // Brush pixel (c, r) lands on map (x - 4 + c, y - (-3 + r)): rows go down as y goes up.
    for (int y = -5; y <= kH + 5; ++y) {
      for (int x = -5; x < kW + 5; ++x) {
        const int c = x - (pt[0] - 4);
        const int r = (kH - y) - ((kH - pt[1]) - 3);
        const bool cut = c >= 0 && c < 9 && r >= 0 && r < 7 && (c + r) % 3 != 0;
        const bool inside = x >= 0 && x < kW && y >= 1 && y <= kH;
        const bool solid = inside && (y <= 20 || (y <= 100 && !cut));
        ASSERT_EQ(map->isEmpty(x, y), !solid) << x << "," << y;
      }
    }
  }
  Map* map = load(fore, dead, true);
  EXPECT_TRUE(map->dig(100, 50, nullptr, nullptr));  // diggable, even without a brush
}

namespace {
struct FakeBombInfo {
  static bool crater;
  static Tile* tile;
  static int lastId;
  static int alive;
  explicit FakeBombInfo(int id) {
    lastId = id;
    ++alive;
  }
  ~FakeBombInfo() { --alive; }
  bool getIsCrater() const { return crater; }
  Tile* getCraterTile() const { return tile; }
};
bool FakeBombInfo::crater = false;
Tile* FakeBombInfo::tile = nullptr;
int FakeBombInfo::lastId = 0;
int FakeBombInfo::alive = 0;
}  // namespace

TEST_F(MapTest, DigByShellKind) {
  Picture brushPicture(4, 4, true);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) brushPicture.set(c, r, 0, 0, 0, 255);
  Tile brush;
  ASSERT_TRUE(brush.init(write("brush.png", brushPicture).c_str(), false));
  Map* map = flatMap();
  FakeBombInfo::tile = &brush;
  FakeBombInfo::crater = false;
  EXPECT_FALSE(map->dig<FakeBombInfo>(100, 100, 7));
  EXPECT_FALSE(map->isEmpty(100, 100));
  FakeBombInfo::crater = true;
  EXPECT_TRUE(map->dig<FakeBombInfo>(100, 100, 8));
  EXPECT_TRUE(map->isEmpty(100, 100));
  EXPECT_EQ(FakeBombInfo::lastId, 8);
  EXPECT_EQ(FakeBombInfo::alive, 0);  // the shell kind is deleted
}

TEST_F(MapTest, WalkOnFlatGround) {
  Map* map = flatMap();
  Recorder e;
  map->setMoveEvent(&e);
  map->move(200, 100, 1, 5);
  map->move(200, 100, -1, 3);
  map->move(200, 100, 0, 0);
  map->move(200, 100, 1, 0);
  map->move(200, 100, 1, -2);
  ASSERT_EQ(e.reports.size(), 5u);
  // Level ground: 0.0000076 in single precision.
  expectReport(e.reports[0], "move", 205, 100, 0.0f, 5);
  EXPECT_NEAR(e.reports[0].angle, 0.0f, 0.00001f);
  EXPECT_FLOAT_EQ(e.reports[0].angle, walkAngle(199.5f, 100, 207.5f, 100));
  expectReport(e.reports[1], "move", 197, 100, 0.0f, 3);
  expectReport(e.reports[2], "fall", 200, 100, 0.0f, 0);
  expectReport(e.reports[3], "move", 200, 100, 0.0f, 0);
  expectReport(e.reports[4], "move", 200, 100, 0.0f, 0);

  // Ground up to 7 pixels above is climbed (a step of 7 at x = 210).
  Map* step = flatMap([](int x, int y, bool ground) { return ground || (x >= 210 && y <= 107); });
  Recorder up;
  step->setMoveEvent(&up);
  step->move(200, 100, 1, 30);
  ASSERT_EQ(up.reports.size(), 1u);
  EXPECT_EQ(up.reports[0].kind, "move");
  EXPECT_EQ(up.reports[0].x, 230);
  EXPECT_EQ(up.reports[0].y, 107);
  EXPECT_EQ(up.reports[0].count, 30);

  // A 45-degree slope rising to the right gives about -45.
  Map* slope = flatMap([](int x, int y, bool ground) { return ground || y <= 100 + (x - 150); });
  Recorder s;
  slope->setMoveEvent(&s);
  slope->move(200, 150, 0, 0);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_NEAR(s.reports[0].angle, -45.0f, 0.01f);
}

TEST_F(MapTest, WallStopsTheWalkOnItsSideOnly) {
  // A wall 9 pixels high (up to y = 109) from column 201 on.
  Map* map = flatMap([](int x, int y, bool ground) { return ground || (x >= 201 && y <= 109); });
  Recorder e;
  map->setMoveEvent(&e);
  map->move(200, 100, 1, 10);
  map->move(200, 100, -1, 3);
  ASSERT_EQ(e.reports.size(), 2u);
  // Right: column 200 gives the one sample (200, 100); left: the mean of 192..199.
  expectReport(e.reports[0], "move", 200, 100, walkAngle(195.5f, 100, 200, 100), 0);
  expectReport(e.reports[1], "move", 197, 100, 0.0f, 3);

  // The wall stops a walk that reaches it after some steps, at the last point.
  Recorder later;
  map->setMoveEvent(&later);
  map->move(195, 100, 1, 20);
  ASSERT_EQ(later.reports.size(), 1u);
  EXPECT_EQ(later.reports[0].kind, "move");
  EXPECT_EQ(later.reports[0].x, 200);
  EXPECT_EQ(later.reports[0].y, 100);
  EXPECT_EQ(later.reports[0].count, 5);

  // A wall of 8 (up to y = 108) still blocks; one of 7 (y = 107) is climbed.
  Map* eight = flatMap([](int x, int y, bool ground) { return ground || (x >= 201 && y <= 108); });
  Recorder r8;
  eight->setMoveEvent(&r8);
  eight->move(200, 100, 1, 10);
  ASSERT_EQ(r8.reports.size(), 1u);
  EXPECT_EQ(r8.reports[0].x, 200);
  EXPECT_EQ(r8.reports[0].count, 0);
}

TEST_F(MapTest, CliffFallAndBottomlessPit) {
  // Ground at y = 100 left of x = 250, lower ground at y = 40 from there on.
  Map* cliff = flatMap([](int x, int y, bool ground) { return x < 250 ? ground : y <= 40; });
  Recorder e;
  cliff->setMoveEvent(&e);
  cliff->move(230, 100, 1, 100);
  ASSERT_EQ(e.reports.size(), 1u);
  // Sideways to x = 250 (no ground on the right), then 18 falls of 3 to y = 46, where the cliff
  // blocks every left column (no left sample: the left average is the point itself) and the
  // right side finds the ground at 40: landing at (46 + 40) / 2.
  expectReport(e.reports[0], "fall", 250, 43, walkAngle(250, 46, 253.5f, 40), 18);

  // No bottom: falls out of the map with angle 0.
  Map* pit = flatMap([](int x, int, bool ground) { return x < 250 && ground; });
  Recorder p;
  pit->setMoveEvent(&p);
  pit->move(245, 100, 1, 100);
  ASSERT_EQ(p.reports.size(), 1u);
  expectReport(p.reports[0], "fall", 250, -2, 0.0f, 34);

  // A settle in the air falls straight down and lands.
  Map* flat = flatMap();
  Recorder air;
  flat->setMoveEvent(&air);
  flat->move(200, 130, 0, 0);
  ASSERT_EQ(air.reports.size(), 1u);
  // Falls 130 -> 127 -> ... -> 106 (8 passes), where y - 7 = 99 <= 100 finds the ground.
  expectReport(air.reports[0], "fall", 200, 100, 0.0f, 8);

  // Without a receiver nothing happens.
  Map* quiet = flatMap();
  quiet->move(200, 100, 1, 5);
}

// Falls from far above the map take every 3-pixel pass in whole numbers (a float average at such
// heights rounds back to where it was, so the walk never came down), and starts or directions
// whose steps would leave the int range are refused with a log and no report.
TEST_F(MapTest, FallsFromFarAboveAndStartsBeyondTheWalkLimit) {
  Map* flat = flatMap();
  struct Fall {
    int x, y;
    Report expected;
  } falls[] = {
      // from 130: 8 passes to 106 (see CliffFallAndBottomlessPit); from 130 + 3k: k more passes
      {200, 130, {"fall", 200, 100, 0.0f, 8}},
      {200, 130 + 3 * 1000, {"fall", 200, 100, 0.0f, 1008}},
      {200, 130 + 3 * 100000000, {"fall", 200, 100, 0.0f, 100000008}},
      // the largest start: (2^29 - 106) / 3 passes of 3 to 106, then the window finds the ground
      {200, Map::kWalkLimit - ((Map::kWalkLimit - 106) % 3), {"fall", 200, 100, 0.0f, (Map::kWalkLimit - 106) / 3}},
      // beside the map: straight down through it and out of the bottom
      {-5000, 130 + 3 * 100000000, {"fall", -5000, -2, 0.0f, 100000044}},
  };
  for (const Fall& f : falls) {
    SCOPED_TRACE(std::to_string(f.x) + ", " + std::to_string(f.y));
    Recorder e;
    flat->setMoveEvent(&e);
    flat->move(f.x, f.y, 0, 0);
    ASSERT_EQ(e.reports.size(), 1u);
    expectReport(e.reports[0], f.expected.kind.c_str(), f.expected.x, f.expected.y, f.expected.angle,
                 f.expected.count);
  }
  // a walk sideways that starts high falls first and lands where it started
  Recorder sideways;
  flat->setMoveEvent(&sideways);
  flat->move(200, 130 + 3 * 1000, 1, 5);
  ASSERT_EQ(sideways.reports.size(), 1u);
  expectReport(sideways.reports[0], "fall", 200, 100, 0.0f, 1008);

  const int limit = Map::kWalkLimit;
  struct Refused {
    int x, y, direction;
  } refused[] = {
      {limit + 1, 100, 1}, {-limit - 1, 100, -1}, {200, limit + 1, 0}, {200, -limit - 1, 0},
      {INT_MAX, 100, 1},   {INT_MIN, INT_MIN, 0}, {200, 100, limit + 1}, {200, 100, INT_MIN},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y) + " direction " + std::to_string(r.direction));
    Recorder e;
    flat->setMoveEvent(&e);
    LogCapture log;
    flat->move(r.x, r.y, r.direction, 5);
    EXPECT_TRUE(e.reports.empty());
    EXPECT_TRUE(log.contains("Map::move: the start"));
  }
  // the largest direction steps off the map at once (to the next point in single precision) and
  // falls out of its bottom
  Recorder far;
  flat->setMoveEvent(&far);
  flat->move(200, 100, limit, 5);
  ASSERT_EQ(far.reports.size(), 1u);
  expectReport(far.reports[0], "fall", static_cast<int>(static_cast<float>(200 + limit)), -2, 0.0f, 34);
}

TEST_F(MapTest, EdgeMarginsOfTheWalkEntries) {
  Map* map = flatMap();
  Recorder e;
  map->moveWithMoveEvent(&e, kW - 20, 100, true, 10);
  map->moveWithMoveEvent(&e, 15, 100, false, 5);
  map->moveWithMoveEvent(&e, kW - 25, 100, true, 13);  // 25 - 13 = 12 > 11: walks
  map->moveWithMoveEvent(&e, 17, 100, false, 5);       // 17 - 5 = 12: walks
  map->mapFallDown(&e, 100, 100, true, 99);
  ASSERT_EQ(e.reports.size(), 5u);
  expectReport(e.reports[0], "move", kW - 12, 100, 0.0f, 0);
  expectReport(e.reports[1], "move", 12, 100, 0.0f, 0);
  expectReport(e.reports[2], "move", kW - 12, 100, 0.0f, 13);
  expectReport(e.reports[3], "move", 12, 100, 0.0f, 5);
  expectReport(e.reports[4], "fall", 100, 100, 0.0f, 0);
  EXPECT_EQ(map->getMoveEvent(), &e);

  // The fighter form tests the margin with the floating-point x: W - 16.9 - 5 = 11.9 -> 11, so
  // the walk is replaced, where the truncated x (W - 17) would have walked.
  FakeFighter nearEdge(kW - 16.9f, 100.7f, true);
  map->moveWithAngle(&nearEdge, 5);
  ASSERT_EQ(nearEdge.reports.size(), 1u);
  expectReport(nearEdge.reports[0], "move", kW - 12, 100, 0.0f, 0);
  FakeFighter left(17.5f, 100.0f, false);
  map->moveWithAngle(&left, 5);
  ASSERT_EQ(left.reports.size(), 1u);
  expectReport(left.reports[0], "move", 12, 100, 0.0f, 5);

  // mapMoveWithAngle reports to the given receiver with the fighter's truncated position.
  Recorder other;
  FakeFighter f(kW - 16.9f, 100.0f, true);
  map->mapMoveWithAngle(&other, &f, 5);
  ASSERT_EQ(other.reports.size(), 1u);
  expectReport(other.reports[0], "move", kW - 12, 100, 0.0f, 5);
  EXPECT_TRUE(f.reports.empty());
}

// The walk's margins exactly at the boundary: 11 pixels left over is too close to the edge (the
// fighter is put 12 pixels from it), 12 walks.
TEST_F(MapTest, WalkMarginsExactlyAtTheBoundary) {
  Map* map = flatMap();
  struct Case {
    int x;
    bool right;
    int steps;
    int reportedX;
    int reportedSteps;
  } cases[] = {
      {kW - 21, true, 10, kW - 12, 0},  // 11 left over
      {kW - 22, true, 10, kW - 12, 10},  // 12 left over: walks
      {16, false, 5, 12, 0},             // 11
      {17, false, 5, 12, 5},             // 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + (c.right ? " right" : " left"));
    Recorder e;
    map->moveWithMoveEvent(&e, c.x, 100, c.right, c.steps);
    ASSERT_EQ(e.reports.size(), 1u);
    expectReport(e.reports[0], "move", c.reportedX, 100, 0.0f, c.reportedSteps);
    FakeFighter f(static_cast<float>(c.x), 100.0f, c.right);
    map->moveWithAngle(&f, c.steps);
    ASSERT_EQ(f.reports.size(), 1u);
    expectReport(f.reports[0], "move", c.reportedX, 100, 0.0f, c.reportedSteps);
  }
}

TEST_F(MapTest, FighterFallAndAngle) {
  Map* map = flatMap();
  FakeFighter hit(100.0f, 130.0f, true);
  hit.m_fallWhenHit = false;
  map->fallDown(&hit);
  EXPECT_TRUE(hit.reports.empty());
  hit.m_fallWhenHit = true;
  map->fallDown(&hit);
  ASSERT_EQ(hit.reports.size(), 1u);
  expectReport(hit.reports[0], "fall", 100, 100, 0.0f, 8);

  FakeFighter right(100.0f, 100.0f, true);
  map->adjustLivingAngle(&right);
  ASSERT_EQ(right.reports.size(), 2u);
  expectReport(right.reports[0], "fall", 100, 100, 0.0f, 0);
  expectReport(right.reports[1], "move", 100, 100, 0.0f, 0);
  FakeFighter left(100.0f, 100.0f, false);
  map->adjustLivingAngle(&left);
  ASSERT_EQ(left.reports.size(), 2u);
  expectReport(left.reports[0], "move", 100, 100, 0.0f, 0);
  expectReport(left.reports[1], "fall", 100, 100, 0.0f, 0);
}

TEST_F(MapTest, PrintWritesBothLayers) {
  const std::string fore = write("f.png", terrainPicture(3, 2, [](int x, int y) { return x == 0 && y == 2; }));
  const std::string dead = write("d.png", terrainPicture(2, 1, [](int x, int) { return x == 1; }));
  Map* map = load(fore, dead, true);
  std::vector<std::string> lines;
  const int id = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  map->print();
  engine::removeLogListener(id);
  // The separator "\n\n\n\n" reaches the listeners without its last newline, like every line.
  EXPECT_EQ(lines, (std::vector<std::string>{"100", "000", "\n\n\n", "01"}));
}

// The script receiver: real LuaJIT, a function registered as a handler.
TEST(MoveEventScript, ForwardsToTheScriptFunction) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  lua->executeString(
      "moveEventSeen = {} "
      "function moveEventHandler(t) "
      "  local keys = {} for k in pairs(t) do keys[#keys + 1] = k end table.sort(keys) "
      "  moveEventSeen[#moveEventSeen + 1] = {t = t, keys = table.concat(keys, ',')} "
      "end");
  lua_getglobal(L, "moveEventHandler");
  const int handler = lua->registerHandler(-1);
  lua_pop(L, 1);
  ASSERT_GT(handler, 0);

  MoveEvent silent;
  const int top = lua_gettop(L);
  silent.fallDown(1, 2, 3.0f, 4);  // no handler: nothing
  engine::setLogToStderr(false);
  silent.livingMove(1, 2, 3.0f, 4);  // handler 0 is still called (and is no function)
  engine::setLogToStderr(true);
  EXPECT_EQ(lua_gettop(L), top);

  MoveEvent e;
  e.setScriptHander(handler);
  EXPECT_EQ(e.getScriptHander(), handler);
  e.livingMove(12, -3, 1.5f, 7);
  e.fallDown(40, 41, -2.25f, 9);
  EXPECT_EQ(lua_gettop(L), top);
  const char* check =
      "local a, b = moveEventSeen[1], moveEventSeen[2] "
      "return #moveEventSeen == 2 "
      "and a.keys == 'angle,event,moveStep,x,y' and a.t.event == 'move' and a.t.x == 12 "
      "and a.t.y == -3 and a.t.angle == 1.5 and a.t.moveStep == 7 "
      "and b.keys == 'angle,event,x,y' and b.t.event == 'fallDown' and b.t.x == 40 "
      "and b.t.y == 41 and b.t.angle == -2.25";
  EXPECT_EQ(lua->executeString(check), 1);
  lua->removeHandler(handler);
}
