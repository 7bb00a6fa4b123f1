// The aim solver on real terrains: every solution flown again by a real ordinary shell touches
// the target box; unreachable targets keep the markers; on an empty map the search agrees with
// a brute-force power scan; the aim line, the walk planner, the flying-prop plan and the small
// geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "PlayerTestSupport.h"
#include "engine/base/String.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using zef::logic::ai::AutoAim;
using Msg = zef::logic::message::BaseMessage;

namespace {

int zeroNext() { return 0; }
unsigned int g_seed = 1;
void testSeed(unsigned int seed) { g_seed = seed; }
int testNext() {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 16) & 0x7FFF);
}

class AutoAimTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    m_saved = setRandomSource({nullptr, testSeed, testNext});
    m_kind = defaultKind();
    m_aim = new AutoAim();
  }
  void TearDown() override {
    delete m_aim;
    setRandomSource(m_saved);
    PlayerTest::TearDown();
  }
  void setUpSolver(zef::logic::Map* map) {
    m_aim->setGame(m_game);
    m_aim->setMap(map);
    m_aim->setWeaponInfo(m_kind);
  }
  // Flies a real ordinary shell from the muzzle and tells whether a detection point of its
  // recorded track comes within the probe's reach of the target box.
  bool realShotTouches(zef::logic::Map* map, Point from, Point target, bool right, float body, int angle, float power) {
    m_game->timeActionStart();
    m_recorder->createMessage();
    auto* shell = newShell<zef::SimpleBomb>();
    const Point muzzle = from + zef::BombObject::getPlayerStartRunningOffsetPos(right, body);
    if (m_owner == nullptr) m_owner = fighter("owner", 50, from.x, from.y);
    setUpShell(shell, m_kind, m_owner, map, muzzle.x, muzzle.y, power, angle);
    shell->startMoving();
    std::vector<Point> track{muzzle};
    for (const shelltest::Record& r : records()) {
      if (r.type == Msg::BOMB_MOVE || r.type == Msg::BOMB_BOMB || r.type == Msg::BOMB_OUTSIDE) {
        track.push_back(Point(r.x, r.y));
      }
    }
    track.push_back(shell->getPoint());  // where it stopped
    m_game->timeActionOver();
    for (size_t i = 0; i + 1 < track.size(); ++i) {
      std::vector<Point> points;
      zef::BombObject::getNeedDetectionPos(points, track[i], track[i + 1], 3);
      points.push_back(track[i + 1]);
      for (const Point& p : points) {
        if (std::fabs(p.x - target.x) <= 15 + 3 + 1 && std::fabs(p.y - target.y) <= 15 + 3 + 1) return true;
      }
    }
    return false;
  }

  RandomSource m_saved{};
  zef::BombInfo* m_kind = nullptr;
  AutoAim* m_aim = nullptr;
  shelltest::Fighter* m_owner = nullptr;
};

TEST_F(AutoAimTest, EverySolutionHitsWhenFlownAgain) {
  struct Case {
    const char* name;
    std::function<bool(int, int)> ground;
    Point from, target;
    bool right;
    float wind, body;
  } cases[] = {
      {"flat", [](int, int y) { return y <= 100; }, {200, 101}, {700, 115}, true, 0, 0},
      {"hill between", [](int x, int y) { return y <= 100 || (x >= 430 && x <= 480 && y <= 180); },
       {200, 101}, {700, 115}, true, 0, 0},
      {"target higher", [](int x, int y) { return y <= 100 || (x >= 650 && y <= 300); }, {200, 101}, {700, 315}, true, 0, 0},
      {"target lower", [](int x, int y) { return y <= 100 || (x < 400 && y <= 300); }, {200, 301}, {700, 115}, true, 0, 0},
      {"facing left", [](int, int y) { return y <= 100; }, {900, 101}, {400, 115}, false, 0, 0},
      {"wind with", [](int, int y) { return y <= 100; }, {200, 101}, {700, 115}, true, 4, 0},
      {"wind against", [](int, int y) { return y <= 100; }, {200, 101}, {700, 115}, true, -4, 0},
      {"left, wind", [](int, int y) { return y <= 100; }, {900, 101}, {400, 115}, false, 3, 0},
      {"body angle", [](int, int y) { return y <= 100; }, {200, 101}, {700, 115}, true, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zef::logic::Map* map = loadMap(1200, 800, c.ground);
    setUpSolver(map);
    m_game->m_wind = c.wind;
    int angle = AutoAim::kNoAngle;
    float power = static_cast<float>(AutoAim::kNoPower);
    m_aim->findFitAngleAndPower(angle, power, c.from, c.target, c.body, c.right, false);
    ASSERT_NE(angle, AutoAim::kNoAngle);
    EXPECT_GT(power, 0.0f);
    EXPECT_LE(power, 100.0f);
    EXPECT_TRUE(realShotTouches(map, c.from, c.target, c.right, c.body, angle, power)) << angle << " " << power;
  }
  m_game->m_wind = 0;
}

TEST_F(AutoAimTest, FirstAngleTriedAndUnreachableTargets) {
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  setUpSolver(map);
  // a target every angle reaches: the first angle tried wins
  int angle = -1;
  float power = 0;
  m_aim->findFitAngleAndPower(angle, power, {200, 101}, {600, 115}, 0, true, false);
  EXPECT_EQ(angle, 45);
  EXPECT_EQ(m_aim->getGunsightLow(), 345);
  EXPECT_EQ(m_aim->getGunsightHigh(), 315);
  angle = -1;
  m_aim->findFitAngleAndPower(angle, power, {900, 101}, {500, 115}, 0, false, false);
  EXPECT_EQ(angle, 165);
  EXPECT_EQ(m_aim->getGunsightLow(), 195);
  EXPECT_EQ(m_aim->getGunsightHigh(), 225);

  // buried in the ground, or without weapon: the markers stay
  angle = AutoAim::kNoAngle;
  power = static_cast<float>(AutoAim::kNoPower);
  m_aim->findFitAngleAndPower(angle, power, {200, 101}, {700, 40}, 0, true, false);
  EXPECT_EQ(angle, AutoAim::kNoAngle);
  EXPECT_EQ(power, static_cast<float>(AutoAim::kNoPower));
  AutoAim bare;
  LogCapture log;
  bare.findFitAngleAndPower(angle, power, {200, 101}, {600, 115}, 0, true, false);
  EXPECT_EQ(angle, AutoAim::kNoAngle);
  EXPECT_TRUE(log.contains("the solver has no weapon; the outputs stay as they are"));
  std::vector<Point> line;
  bare.findFitPowerWithAngle(315, power, line, {200, 101}, {600, 115}, 0, true, false);
  EXPECT_EQ(power, static_cast<float>(AutoAim::kNoPower));
}

TEST_F(AutoAimTest, EmptyMapAgreesWithABruteForceScan) {
  setRandomSource({nullptr, nullptr, zeroNext});  // angles 3 apart
  zef::logic::Map* map = loadMap(2000, 1000, [](int, int) { return false; });
  setUpSolver(map);
  const Point from(300, 400);
  const Point targets[] = {{900, 400}, {1500, 300}, {1900, 600}, {350, 900}, {700, 200}, {1200, 950}};
  int solved = 0;
  for (const Point& target : targets) {
    SCOPED_TRACE(target.x);
    int angle = AutoAim::kNoAngle;
    float power = static_cast<float>(AutoAim::kNoPower);
    m_aim->findFitAngleAndPower(angle, power, from, target, 0, true, true);
    if (angle != AutoAim::kNoAngle) {
      ++solved;
      EXPECT_EQ(m_aim->clacRoute(power, angle, from, target, true, true), 0);
      continue;
    }
    for (int a = 315; a <= 345; a += 3) {
      float widest = 0, run = 0;
      for (float p = 0; p <= 100; p += 0.05f) {
        if (m_aim->clacRoute(p, 360 - a, from, target, true, true) == 0) {
          run += 0.05f;
          widest = std::max(widest, run);
        } else {
          run = 0;
        }
      }
      EXPECT_LE(widest, 2.0f + 0.1f) << "angle " << 360 - a;
    }
  }
  EXPECT_GT(solved, 0);
  EXPECT_LT(solved, 6);  // both kinds of answer were checked
}

TEST_F(AutoAimTest, AimLineAndGeometry) {
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  setUpSolver(map);
  // straight only, 270: the muzzle and 50 points 30 apart straight up
  std::vector<Point> line;
  float power = 7;
  m_aim->findFitPowerWithAngle(270, power, line, {200, 101}, {600, 115}, 0, true, true);
  EXPECT_EQ(power, -1.0f);
  ASSERT_EQ(line.size(), 51u);
  EXPECT_EQ(line[0], Point(230, 136));
  for (size_t i = 1; i < line.size(); ++i) EXPECT_EQ(line[i], Point(230, 136 + 30.0f * i));

  // the aim line of a found power follows the flight and ends where it meets the target
  power = -5;
  engine::Array* texts = m_aim->findFitPowerWithAngleByLua(315, power, {200, 101}, {600, 115}, 0, true);
  EXPECT_GT(power, 0.0f);
  ASSERT_GT(texts->count(), 5u);
  EXPECT_EQ(static_cast<engine::String*>(texts->objectAtIndex(0))->getString(), "230.000000,136.000000");
  EXPECT_EQ(m_aim->clacRoute(power, 45, {200, 101}, {600, 115}, true, true), 0);
  m_aim->findFitPowerWithAngleByLua(315, power, {200, 101}, {600, 115}, 0, true);
  EXPECT_EQ(m_aim->getAimLine(), texts);  // refilled, not replaced

  // a flight that never comes down (no gravity, wind or air) ends at the step bound: 2
  class Floating : public zef::BombInfo {
   public:
    Floating() { m_mass = 10.0f; }
  };
  auto* floating = new Floating();
  m_owned.push_back(floating);
  m_aim->setWeaponInfo(floating);
  {
    LogCapture log;
    EXPECT_EQ(m_aim->clacRoute(10, 90, {200, 101}, {600, 115}, true, false), 2);
    EXPECT_TRUE(log.contains("the trial flight reached 2000 steps; this angle is given up"));
    int angle = AutoAim::kNoAngle;
    float found = static_cast<float>(AutoAim::kNoPower);
    m_aim->findFitAngleAndPower(angle, found, {200, 101}, {600, 115}, 0, true, false);
    EXPECT_EQ(angle, AutoAim::kNoAngle);
    std::vector<Point> endless;
    m_aim->findFitPowerWithAngle(270, found, endless, {200, 101}, {200, 100000}, 0, true, false);
    EXPECT_LE(endless.size(), 1u + zef::BombObject::kMaxFlightSteps);
  }
  m_aim->setWeaponInfo(m_kind);

  // a muzzle outside the map: 2
  EXPECT_EQ(m_aim->clacRoute(50, 45, {-200, 101}, {600, 115}, true, false), 2);
  // a power whose step is longer than the map's diagonal: out of the map at the first step,
  // in both modes, with a log
  for (bool pathMode : {false, true}) {
    LogCapture log;
    EXPECT_EQ(m_aim->clacRoute(1.0e5f, 90, {200, 101}, {600, 115}, true, pathMode), 1);
    EXPECT_EQ(log.countStartingWith("AutoAim::moveTo: the step from"), 1);
  }
  // a step below one pixel on both axes: 2 without a test
  EXPECT_EQ(m_aim->moveTo({600, 115}, {600.5f, 115.5f}, {600, 115}, false), 2);
  EXPECT_EQ(m_aim->getVectorPositionalRelationship({0, 0}, {1, 0}, {0, 1}), -1);
  EXPECT_EQ(m_aim->getVectorPositionalRelationship({0, 0}, {1, 0}, {0, -1}), 1);
  EXPECT_EQ(m_aim->getVectorPositionalRelationship({0, 0}, {1, 0}, {2, 0}), 0);
  struct AngleCase {
    Point p1, p2;
    bool right;
    int result;
  } angles[] = {{{10, 10}, {0, 0}, true, 1},    // 45 <= 60
                {{0, 10}, {0, 0}, true, -1},    // 90 > 60
                {{0, -10}, {0, 0}, false, 1},   // 270 >= 30
                {{10, 1}, {0, 0}, false, -1},   // 5.7 < 30
                {{3, 3}, {3, 3}, false, 1}};
  for (const AngleCase& c : angles) EXPECT_EQ(m_aim->clacAngle(30, 60, c.p1, c.p2, c.right), c.result);

  // gunsight with a body angle
  m_aim->setBodyAngle(10);
  m_aim->setAngle(0, 0, 99, true);
  m_aim->setGunsightRange();
  EXPECT_EQ(m_aim->getGunsightLow(), 355);
  EXPECT_EQ(m_aim->getGunsightHigh(), 325);
  m_aim->setAngle(0, 0, 99, false);
  m_aim->setGunsightRange();
  EXPECT_EQ(m_aim->getGunsightLow(), 205);
  EXPECT_EQ(m_aim->getGunsightHigh(), 235);
}

// From the scripts, the fixed-angle search with a path list (a bound list of points, as the
// native callers pass one) and the aim-line search give the same power for the same shot, and
// the path holds the aim line's points; without a hit both give the script's power back.
TEST_F(AutoAimTest, BothFixedAngleSearchesFromTheScriptsAgree) {
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  setUpSolver(map);
  std::vector<Point> path;
  tolua_pushusertype(L, m_aim, "zef::logic::ai::AutoAim");
  lua_setglobal(L, "aim");
  tolua_pushusertype(L, &path, "vector<Point>");
  lua_setglobal(L, "path");
  struct Case {
    const char* target;
    bool hits;
  } cases[] = {{"engine.Point(600, 115)", true}, {"engine.Point(-500, -500)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    path.clear();
    run(std::string("from, to = engine.Point(200, 101), ") + c.target +
        " line, byLua = aim:findFitPowerWithAngleByLua(315, -5, from, to, 0, true)"
        " results = {aim:findFitPowerWithAngle(315, -5, path, from, to, 0, true)}");
    EXPECT_EQ(evalNumber("#results"), 1);
    const double found = evalNumber("results[1]");
    EXPECT_EQ(found, evalNumber("byLua"));
    if (c.hits) {
      EXPECT_GT(found, 0.0);
      EXPECT_EQ(m_aim->clacRoute(static_cast<float>(found), 45, {200, 101}, {600, 115}, true, true), 0);
    } else {
      EXPECT_EQ(found, -5.0);
    }
    engine::Array* line = m_aim->getAimLine();
    ASSERT_EQ(path.size(), line->count());
    ASSERT_GT(path.size(), 5u);
    for (size_t i = 0; i < path.size(); ++i) {
      auto* entry = static_cast<engine::String*>(line->objectAtIndex(static_cast<unsigned int>(i)));
      const std::string text = entry->getString();
      char expected[64];
      std::snprintf(expected, sizeof(expected), "%f,%f", path[i].x, path[i].y);
      EXPECT_EQ(text, expected) << i;
    }
  }
  run("aim = nil path = nil collectgarbage()");
}

// Angles and points the scripts hand the solver beyond the int range or not finite: no search
// converts them out of range (the sanitized build aborts on that), a gunsight range that is no
// range of angles searches nothing with a log, and one wider than a full turn searches one turn
// (before, 0 to 1e9 degrees tried some 2.5e8 angles).
TEST_F(AutoAimTest, ScriptNumbersOutOfRangeReachNoConversionAndNoEndlessSearch) {
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  setUpSolver(map);
  std::vector<Point> path;
  tolua_pushusertype(L, m_aim, "zef::logic::ai::AutoAim");
  lua_setglobal(L, "aim");
  tolua_pushusertype(L, &path, "vector<Point>");
  lua_setglobal(L, "path");
  struct Case {
    const char* start;
    const char* end;
    const char* log;  // null: searched as usual
  } gunsights[] = {
      {"1e30", "20", "is no range of angles"}, {"0/0", "20", "is no range of angles"},
      {"20", "1/0", "is no range of angles"},  {"-1/0", "20", "is no range of angles"},
      {"0", "1e9", "is no range of angles"},   {"0", "720", "wider than a full turn"},
      {"20", "60", nullptr},
  };
  for (const Case& c : gunsights) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    LogCapture log;
    run(std::string("aim:setStartAngle(") + c.start + ") aim:setEndAngle(" + c.end + ")"
        " angle, power = aim:findFitAngleAndPower(-1, -1, engine.Point(200, 101), engine.Point(600, 101), 0, true)");
    if (c.log != nullptr) {
      EXPECT_TRUE(log.contains(c.log));
    } else {
      EXPECT_FALSE(log.contains("gunsight range"));
    }
    if (c.log != nullptr && std::string(c.log) == "is no range of angles") {
      EXPECT_EQ(evalNumber("angle"), -1);
      EXPECT_EQ(evalNumber("power"), -1);
    }
  }
  run("aim:setStartAngle(20) aim:setEndAngle(60)");
  const char* numbers[] = {"1e30", "-1e30", "1/0", "-1/0", "0/0"};
  for (const char* n : numbers) {
    SCOPED_TRACE(n);
    run(std::string("v = ") + n +
        " aim:clacRoute(50, 45, engine.Point(200, 101), engine.Point(v, v), true)"
        " aim:clacRoute(50, 45, engine.Point(200, 101), engine.Point(v, 101), true, true)"
        " aim:findFitPowerWithAngle(v, -5, path, engine.Point(200, 101), engine.Point(600, 101), 0, true)"
        " aim:findFitPowerWithAngleByLua(v, -5, engine.Point(200, 101), engine.Point(v, v), 0, true)"
        " aim:moveToFitDistance(engine.Point(v, v), engine.Point(600, 101), 150, true)"
        " aim:moveToFitDistance(engine.Point(200, v), engine.Point(600, 101), 150, false)"
        " aim:moveToChangleAngle(0, true)");
  }
  run("aim = nil path = nil collectgarbage()");
}

TEST_F(AutoAimTest, WalkPlanner) {
  zef::logic::Map* map = loadMap(1200, 800, [](int x, int y) { return y <= 100 || x <= 150; });
  setUpSolver(map);
  struct Case {
    Point from, target;
    float distance;
    bool right;
    int result;
  } cases[] = {
      {{300, 101}, {400, 101}, 150, true, AutoAim::kMoveLeftTrue},    // right is too far, left works
      {{300, 101}, {200, 101}, 150, true, AutoAim::kMoveRightTrue},
      {{300, 101}, {900, 101}, 150, true, AutoAim::kMoveFalse},       // already farther: no walk
      {{200, 101}, {300, 101}, 180, false, AutoAim::kMoveFalse},      // the wall and the budget stop both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(m_aim->moveToFitDistance(c.from, c.target, c.distance, c.right), c.result);
    EXPECT_EQ(map->getMoveEvent(), m_aim);
    if (c.result != AutoAim::kMoveFalse) {
      const Point at = m_aim->getPosition();
      EXPECT_GT(std::hypot(at.x - c.target.x, at.y - c.target.y), c.distance);
    }
  }
  // on flat ground from the target itself, 67 walks of 3 pixels reach 201 as the budget runs
  // out: the first walk's direction for a distance up to 201, then nothing
  zef::logic::Map* flat = loadMap(2000, 800, [](int, int y) { return y <= 100; });
  setUpSolver(flat);
  struct Budget {
    float distance;
    bool right;
    int result;
  } budgets[] = {
      {150, true, AutoAim::kMoveRightTrue}, {199, true, AutoAim::kMoveRightTrue},
      {200, true, AutoAim::kMoveRightTrue}, {201, true, AutoAim::kMoveRightTrue},
      {201, false, AutoAim::kMoveLeftTrue}, {202, true, AutoAim::kMoveFalse},
  };
  for (const Budget& b : budgets) {
    SCOPED_TRACE(b.distance);
    EXPECT_EQ(m_aim->moveToFitDistance({1000, 101}, {1000, 101}, b.distance, b.right), b.result);
  }
  setUpSolver(map);

  // one report of the ground where the solver stands
  m_aim->setPosition({500, 130});
  m_aim->moveToChangleAngle(0, false);
  EXPECT_EQ(m_aim->getPosition().x, 500);
  EXPECT_LT(m_aim->getPosition().y, 130);
}

TEST_F(AutoAimTest, FlyingPropPlanWithAPlainPlayer) {
  zef::logic::Map* map = loadMap(2000, 800, [](int, int y) { return y <= 100; });
  setUpSolver(map);
  zef::Player* flier = player("F", 2, 300, 101, map);
  m_game->timeActionStart();
  m_recorder->createMessage();
  m_recorder->WillDeleteLine();
  int angle = AutoAim::kNoAngle;
  float power = static_cast<float>(AutoAim::kNoPower);
  m_aim->clacOneFly(flier, angle, power, {300, 101}, {400, 101}, 0, true, false);
  ASSERT_NE(angle, AutoAim::kNoAngle);
  EXPECT_GE(angle, 15);
  EXPECT_LE(angle, 45);
  const Point landing = flier->getPoint();
  EXPECT_GT(std::hypot(landing.x - 400, landing.y - 101), 300);
  EXPECT_GE(landing.y, 60);
  EXPECT_EQ(m_aim->getPosition(), landing);
  EXPECT_FALSE(m_game->getStartTimeAction());  // lowered with the plan
  EXPECT_TRUE(flier->m_isLiving);
  int created = 0;
  for (const shelltest::Record& r : records()) created += r.type == Msg::BOMB_CREATE ? 1 : 0;
  EXPECT_EQ(created, 1);  // the earlier trials were discarded

  // without a game: nothing planned
  AutoAim bare;
  angle = AutoAim::kNoAngle;
  bare.clacOneFly(flier, angle, power, {300, 101}, {400, 101}, 0, true, false);
  EXPECT_EQ(angle, AutoAim::kNoAngle);
}

}  // namespace
