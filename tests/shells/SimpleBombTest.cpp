// Ordinary shells flown on a real terrain and recorded by a real game's recorder, the scripts
// answered by LuaJIT: hits, the terrain, the map edge, the hand-over to "SimpleBomb.bomb",
// server flights, the step bound, releases during the flight and determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/CollisionDetect.h"
#include "Classes/Logic/Map/Tile.h"
#include "Classes/Logic/PhysicsObject/CGuideBomb.h"
#include "Classes/Logic/PhysicsObject/CPropsFlyObject.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "FlightSupport.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using shelltest::Fighter;
using shelltest::Record;
using zef::BombObject;
using zef::SimpleBomb;
using Msg = zef::logic::message::BaseMessage;

namespace {

// Counts destroyed shells.
int g_destroyed = 0;
class CountedBomb : public SimpleBomb {
 public:
  ~CountedBomb() override { ++g_destroyed; }
};

class SimpleBombTest : public shelltest::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    m_map = flatMap(800, 400, 100);
    m_a = fighter("A", 1, 100, 101);
    m_b = fighter("B", 2, 300, 101);
    m_kind = defaultKind();
  }
  // Launch from (150, 160) straight to the right at power 20 (speed 400) without air: the
  // shell meets B's body (x 290..310, y 101..121) in the seventh step.
  SimpleBomb* flatShot(SimpleBomb* shell = nullptr) {
    m_game->m_air = 0.0f;
    if (shell == nullptr) shell = newShell<SimpleBomb>();
    setUpShell(shell, m_kind, m_a, m_map, 150, 160, 20, 0);
    return shell;
  }
  zef::logic::Map* m_map = nullptr;
  Fighter* m_a = nullptr;
  Fighter* m_b = nullptr;
  zef::BombInfo* m_kind = nullptr;
};

// y of step n from y0 without air: y0 + a dt^2 n (n + 1) / 2, truncated.
float ballisticY(double y0, int n) {
  const double a = static_cast<double>(-9.8f) * 70.0;
  return static_cast<float>(std::trunc(y0 + a * 0.0025 * n * (n + 1) / 2.0));
}

}  // namespace

// The fighter list query of a script's setBombState may drop the shell (here the only claim on
// it): the state change ends on the held shell, which goes right after it.
TEST_F(SimpleBombTest, SetBombStateOutlivesAScriptThatDropsTheShell) {
  for (int state : {BombObject::Bomb_Outside, BombObject::Bomb_Bomb}) {
    SCOPED_TRACE(state);
    g_destroyed = 0;
    auto* shell = new CountedBomb();
    setUpShell(shell, m_kind, m_a, m_map, 150, 160, 20, 0);
    publish("doomed", shell, "zef::SimpleBomb");
    run("answers['game.getLivingList'] = function(list) doomed:release() end");
    run("doomed:setBombState(" + std::to_string(state) + ")");
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(evalString("pcall(function() return doomed:getId() end)"), "false");  // emptied
  }
}

TEST_F(SimpleBombTest, HitOnAFighterIsHandedToTheScripts) {
  answerFighters("A, B");
  run("answers['SimpleBomb.bomb'] = function(v) bombValue = v['bomb.object']; "
      "bx, by = shellPoint(v['bomb.object']); bombKeys = 0; for _ in pairs(v) do bombKeys = bombKeys + 1 end end");
  SimpleBomb* shell = flatShot();
  LogCapture log;
  shell->startMoving();

  EXPECT_EQ(shell->m_state, BombObject::Bomb_Bomb);
  EXPECT_FALSE(shell->m_isLiving);
  EXPECT_EQ(shell->getPoint(), Point(288, 113));  // the first point whose box meets B
  EXPECT_EQ(countEvents("game.getLivingList"), 7);
  EXPECT_EQ(countEvents("SimpleBomb.bomb"), 1);
  EXPECT_TRUE(holdsAs("bombValue", static_cast<engine::Ref*>(shell), "zef::SimpleBomb"));
  EXPECT_FALSE(holdsAs("bombValue", static_cast<engine::Ref*>(shell), "zef::Living"));
  EXPECT_EQ(evalNumber("bombKeys"), 1);
  EXPECT_EQ(evalNumber("bx"), 288);
  EXPECT_EQ(evalNumber("by"), 113);
  EXPECT_TRUE(log.hasLine("BOMB-----------------------"));

  const std::vector<Record> line = records();
  ASSERT_EQ(line.size(), 7u);
  EXPECT_EQ(line[0].type, Msg::BOMB_CREATE);
  EXPECT_EQ(line[0].stamp, 0);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(line[n].type, Msg::BOMB_MOVE);
    EXPECT_EQ(line[n].stamp, n);
    EXPECT_EQ(line[n].sender, 1);
    EXPECT_EQ(line[n].bombId, 0);
    EXPECT_EQ(Point(line[n].x, line[n].y), Point(150.0f + 20.0f * n, ballisticY(160, n))) << n;
  }
  EXPECT_EQ(m_recorder->getFrameId(), 7);
}

// The handler's point digs the kind's crater into the terrain, natively.
TEST_F(SimpleBombTest, TheHandlersPointDigsTheCrater) {
  writeCrater(12, shelltest::solidPicture(10, 10));
  open(bulletDatabase("game.db", "(7, 1, 2, 12, 4, 10, 20, 1, 1, 1, 70, 'l', 'e', 0, 0, 1, 0, 10, '', '')"));
  auto* kind = new zef::BombInfo(7);
  m_owned.push_back(kind);
  ASSERT_NE(kind->getCraterTile(), nullptr);
  run("answers['SimpleBomb.bomb'] = function(v) bombValue = v['bomb.object']; "
      "bx, by = shellPoint(v['bomb.object']) end");
  auto* shell = newShell<SimpleBomb>();
  setUpShell(shell, kind, m_a, m_map, 400, 160, 10, -90);  // straight down
  shell->startMoving();
  ASSERT_TRUE(holdsAs("bombValue", static_cast<engine::Ref*>(shell), "zef::SimpleBomb"));
  const int bx = static_cast<int>(evalNumber("bx"));
  const int by = static_cast<int>(evalNumber("by"));
  EXPECT_EQ(bx, 400);
  EXPECT_EQ(by, 103);  // the box's bottom (y - 3) reaches the ground at y = 100
  EXPECT_FALSE(m_map->isEmpty(bx, 100));
  EXPECT_TRUE(m_map->dig(bx, by, kind->getCraterTile(), nullptr));
  // 10 x 10 centred on (400, row 400 - 103): x 395..404, y 99..108
  EXPECT_TRUE(m_map->isEmpty(400, 100));
  EXPECT_TRUE(m_map->isEmpty(395, 99));
  EXPECT_FALSE(m_map->isEmpty(400, 98));
  EXPECT_FALSE(m_map->isEmpty(394, 100));
}

TEST_F(SimpleBombTest, TerrainAtTheFirstStepRecordsNoMove) {
  auto* shell = newShell<SimpleBomb>();
  setUpShell(shell, m_kind, m_a, m_map, 400, 104, 5, -90);
  shell->startMoving();
  const std::vector<Record> line = records();
  ASSERT_EQ(line.size(), 1u);  // the creation only
  EXPECT_EQ(countEvents("SimpleBomb.bomb"), 1);
  EXPECT_EQ(countType(line, Msg::BOMB_MOVE), 0);

  auto* twin = newShell<SimpleBomb>();
  setUpShell(twin, m_kind, m_a, m_map, 400, 104, 5, -90);
  EXPECT_EQ(twin->bombMoveFrame(), 2);
  auto* away = newShell<SimpleBomb>();
  setUpShell(away, m_kind, m_a, m_map, 60, 300, 20, 180);
  EXPECT_EQ(away->bombMoveFrame(), 0);
}

TEST_F(SimpleBombTest, LeavingTheMapIsRecordedOnceAndNotHandedOver) {
  answerFighters("A, B");
  auto* shell = newShell<SimpleBomb>();
  m_game->m_air = 0.0f;
  setUpShell(shell, m_kind, m_b, m_map, 60, 300, 20, 180);  // 20 px a step to the left
  LogCapture log;
  shell->startMoving();
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Outside);
  EXPECT_EQ(countEvents("SimpleBomb.bomb"), 0);
  EXPECT_EQ(countEvents("game.getLivingList"), 3);
  EXPECT_TRUE(log.hasLine("OUTSIDE------------"));
  const std::vector<Record> line = records();
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line[1].type, Msg::BOMB_MOVE);
  EXPECT_EQ(line[1].x, 40.0f);
  EXPECT_EQ(line[2].x, 20.0f);
  EXPECT_EQ(line[3].type, Msg::BOMB_OUTSIDE);
  EXPECT_EQ(line[3].x, 0.0f);
  EXPECT_EQ(line[3].stamp, 3);
  EXPECT_EQ(countType(line, Msg::BOMB_OUTSIDE), 1);
}

TEST_F(SimpleBombTest, TeamBattlesAskForTheOtherTeamOffline) {
  m_a->setTeamNumber(1);
  run("answers['game.getOtherLivingList'] = function(v) myTeam = v.myTeam; listType = tolua.type(v.list); "
      "v.list:addObject(B) end");
  AppHelper* app = AppHelper::sharedAppHelper();
  app->m_gameType = 21;
  SimpleBomb* shell = flatShot();
  shell->startMoving();
  EXPECT_EQ(shell->getPoint(), Point(288, 113));
  EXPECT_EQ(countEvents("game.getOtherLivingList"), 7);
  EXPECT_EQ(countEvents("game.getLivingList"), 0);
  EXPECT_EQ(evalNumber("myTeam"), 1);
  EXPECT_EQ(evalString("listType"), "Array");

  // online (a flight the server did not count) the plain query
  answerFighters("A, B");
  run("events = {}");
  app->m_isOnlineGame = true;
  SimpleBomb* online = flatShot();
  online->startMoving();
  EXPECT_EQ(countEvents("game.getOtherLivingList"), 0);
  EXPECT_EQ(countEvents("game.getLivingList"), 7);
}

// Online the server's "step" for the shell decides: N - 2 moves, then the explosion at the
// bomb point (or where the last move left it), without any test or fighter query.
TEST_F(SimpleBombTest, ServerFlightsFlyTheServersSteps) {
  AppHelper::sharedAppHelper()->m_isOnlineGame = true;
  run("answers['SimpleBomb.bomb'] = function(v) bx, by = shellPoint(v['bomb.object']) end");
  struct Case {
    int steps;
    bool point;
    int moves;
  } cases[] = {{10, true, 8}, {10, false, 8}, {1, true, 0}, {2, true, 0}, {3, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    m_a->clearDamageList();
    m_a->addDamageList(-1, 2, 50, 0, false, c.steps, 0, 0, 0, 0);
    run("events = {}");
    m_recorder->createMessage();
    auto* shell = newShell<SimpleBomb>();
    setUpShell(shell, m_kind, m_a, m_map, 150, 300, 20, 30);
    if (c.point) shell->setBombPoint(Point(500, 150));
    shell->startMoving();
    const std::vector<Record> line = records();
    EXPECT_EQ(countType(line, Msg::BOMB_MOVE), c.moves);
    EXPECT_EQ(countEvents("game.getLivingList"), 0);
    EXPECT_EQ(countEvents("SimpleBomb.bomb"), 1);
    const Point end(static_cast<float>(evalNumber("bx")), static_cast<float>(evalNumber("by")));
    if (c.point) {
      EXPECT_EQ(end, Point(500, 150));
    } else {
      EXPECT_EQ(end, Point(line.back().x, line.back().y));
    }
  }
  // an entry without records, or none for the shell's id, is simulated
  answerFighters("A, B");
  m_a->clearDamageList();
  m_a->addDamageList(-1, 2, 50, 0, false, 10, 0, 0, 0, 0);
  run("events = {}");
  SimpleBomb* other = flatShot();
  other->setId(1);
  other->startMoving();
  EXPECT_EQ(countEvents("game.getLivingList"), 7);
}

// Zero or upward gravity: the flight ends at the step bound, as out of the map, with a log; a
// server flight with a huge step count ends at the server's point.
TEST_F(SimpleBombTest, FlightsWithoutFallEndAtTheStepBound) {
  const float gravities[] = {0.0f, 9.8f};
  for (float gravity : gravities) {
    SCOPED_TRACE(gravity);
    m_game->m_gravity = gravity;
    m_recorder->createMessage();
    auto* shell = newShell<SimpleBomb>();
    setUpShell(shell, m_kind, m_a, m_map, 400, 200, gravity == 0.0f ? 0 : 10, 90);
    LogCapture log;
    shell->startMoving();
    EXPECT_TRUE(log.contains("the flight reached the step bound"));
    const std::vector<Record> line = records();
    EXPECT_EQ(countType(line, Msg::BOMB_OUTSIDE), 1);
    EXPECT_EQ(countType(line, Msg::BOMB_MOVE), BombObject::kMaxFlightSteps);
    EXPECT_EQ(shell->m_state, BombObject::Bomb_Outside);

    auto* counted = newShell<SimpleBomb>();
    setUpShell(counted, m_kind, m_a, m_map, 400, 200, 10, 90);
    EXPECT_EQ(counted->bombMoveFrame(), 0);
  }

  AppHelper::sharedAppHelper()->m_isOnlineGame = true;
  m_a->addDamageList(-1, 2, 50, 0, false, 1000000000, 0, 0, 0, 0);
  m_recorder->createMessage();
  auto* server = newShell<SimpleBomb>();
  setUpShell(server, m_kind, m_a, m_map, 400, 200, 10, 90);
  server->setBombPoint(Point(10, 20));
  server->startMoving();
  EXPECT_EQ(countEvents("SimpleBomb.bomb"), 1);
  EXPECT_EQ(server->getPoint(), Point(10, 20));
  EXPECT_EQ(countType(records(), Msg::BOMB_MOVE), BombObject::kMaxFlightSteps);
}

TEST_F(SimpleBombTest, AStepOutOfRangeEndsTheFlightAsOutside) {
  auto* shell = newShell<SimpleBomb>();
  setUpShell(shell, m_kind, m_a, m_map, 400, 200, 10, 90);
  shell->setSpeedXY(NAN, 0);
  shell->startMoving();
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Outside);
  EXPECT_EQ(countType(records(), Msg::BOMB_OUTSIDE), 1);
  auto* fast = newShell<SimpleBomb>();
  setUpShell(fast, m_kind, m_a, m_map, 400, 200, 1e12, 45);
  fast->startMoving();
  EXPECT_EQ(fast->m_state, BombObject::Bomb_Outside);
}

TEST_F(SimpleBombTest, ShellsWithoutMapGameOrKindDoNotFly) {
  struct Case {
    bool map, game, kind;
    const char* missing;
  } cases[] = {{false, true, true, "no map"}, {true, false, true, "no game"}, {true, true, false, "no kind"}};
  for (const Case& c : cases) {
    BombObject* shells[] = {newShell<SimpleBomb>(), newShell<zef::CGuideBomb>(), newShell<zef::CPropsFlyObject>()};
    const char* names[] = {"SimpleBomb", "CGuideBomb", "CPropsFlyObject"};
    for (int k = 0; k < 3; ++k) {
      BombObject* shell = shells[k];
      if (c.kind) shell->setBombInfo(m_kind);
      if (c.game) shell->setGame(m_game);
      if (c.map) shell->setMap(m_map);
      shell->setXY(400, 200);
      LogCapture log;
      shell->startMoving();
      EXPECT_TRUE(log.contains(std::string(names[k]) + "::startMoving: the shell has " + c.missing))
          << names[k] << " " << c.missing;
      EXPECT_TRUE(eventNames().empty());
      EXPECT_EQ(shell->getPoint(), Point(400, 200));
    }
  }
}

// A handler that releases the shell or a fighter during the flight frees nothing under the loop
// (the sanitizer build reports any use after free); the shell goes when the flight ends.
TEST_F(SimpleBombTest, ReleasesDuringTheFlightWaitForItsEnd) {
  g_destroyed = 0;
  auto* shell = new CountedBomb();  // the script takes over the test's reference
  auto* b = new Fighter(2, 300, 101);
  publish("B2", b, "zef::Living");
  publish("shell", shell, "zef::SimpleBomb");
  run("calls = 0; answers['game.getLivingList'] = function(list) calls = calls + 1; "
      "if calls <= 3 then list:addObject(B2) end; if calls == 3 then shell:release(); B2:release() end end");
  flatShot(shell);
  shell->startMoving();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_GT(evalNumber("calls"), 7);  // B is gone: the shell flies past its place into the ground
  EXPECT_EQ(countEvents("SimpleBomb.bomb"), 1);

  // released by the explosion's handler
  g_destroyed = 0;
  auto* second = new CountedBomb();
  publish("shell", second, "zef::SimpleBomb");
  run("answers['game.getLivingList'] = nil; answers['SimpleBomb.bomb'] = function(v) v['bomb.object']:release() end");
  setUpShell(second, m_kind, m_a, m_map, 400, 104, 5, -90);
  second->startMoving();
  EXPECT_EQ(g_destroyed, 1);
}

// The same shot on fresh maps gives the same timeline, message by message.
TEST_F(SimpleBombTest, TheSameShotGivesTheSameTimeline) {
  answerFighters("A, B");
  std::vector<std::vector<Record>> lines;
  for (int round = 0; round < 2; ++round) {
    zef::logic::Map* map = loadMap(800, 400, [](int x, int y) { return y <= 100 + (x % 37) / 3; });
    m_recorder->createMessage();
    m_game->m_wind = 1.5f;
    auto* shell = newShell<SimpleBomb>();
    setUpShell(shell, m_kind, m_a, map, 150, 160, 23, 52);
    shell->startMoving();
    lines.push_back(records());
  }
  ASSERT_GT(lines[0].size(), 10u);
  EXPECT_EQ(lines[0], lines[1]);
}

// With no air and no wind a shot over flat ground lands where the ballistic range says, within
// two steps' horizontal travel.
TEST_F(SimpleBombTest, LandingsFollowTheBallisticRange) {
  m_game->m_air = 0.0f;
  zef::logic::Map* wide = flatMap(6000, 400, 100);
  const double a = std::fabs(static_cast<double>(-9.8f) * 70.0);
  for (double angle : {20.0, 35.0, 45.0, 60.0, 75.0}) {
    for (double power : {15.0, 25.0, 35.0}) {
      SCOPED_TRACE(std::to_string(angle) + " " + std::to_string(power));
      auto* shell = newShell<SimpleBomb>();
      // launch from just above the height at which the box meets the ground (y - 3 = 100)
      setUpShell(shell, m_kind, m_a, wide, 500, 104, power, angle);
      shell->startMoving();
      ASSERT_EQ(shell->m_state, BombObject::Bomb_Bomb);
      const double v = power * 20.0;
      const double range = v * v * std::sin(2.0 * angle / 180.0 * M_PI) / a;
      const double stepTravel = v * std::cos(angle / 180.0 * M_PI) * 0.05;
      EXPECT_NEAR(shell->getPoint().x - 500.0, range, 2.0 * stepTravel + 1.0);
    }
  }
}

// setBombState asks the scripts for the fighters, then ends the flight or flies on; the
// collision detector ends flights through it.
TEST_F(SimpleBombTest, SetBombStateAsksForTheFightersAndEndsTheFlight) {
  answerFighters("A, B");
  auto* shell = newShell<shelltest::PlainShell>();
  shell->setGame(m_game);
  shell->m_state = BombObject::Bomb_Bomb;
  shell->setBombState(BombObject::Bomb_Move);
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Move);
  EXPECT_TRUE(shell->m_isLiving);
  EXPECT_EQ(countEvents("game.getLivingList"), 1);
  EXPECT_EQ(evalString("events[1].type"), "Array");

  shell->setBombState(BombObject::Bomb_Bomb);
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Bomb);
  EXPECT_FALSE(shell->m_isLiving);
  EXPECT_EQ(shell->bombs, 1);
  EXPECT_EQ(shell->lastFighters, 2);  // the scripts' fighters

  shell->m_isLiving = true;
  shell->setBombState(BombObject::Bomb_Outside);
  EXPECT_EQ(shell->outsides, 1);
  EXPECT_FALSE(shell->m_isLiving);

  LogCapture log;
  shell->m_isLiving = true;
  shell->setBombState(static_cast<BombObject::BombState>(7));
  EXPECT_TRUE(log.hasLine("God konws what it is!"));
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Outside);
  EXPECT_TRUE(shell->m_isLiving);
  EXPECT_EQ(countEvents("game.getLivingList"), 4);

  // through the collision detector: above its mask flies on, left of it leaves
  terrain_test::Picture mask(50, 40, true);
  ASSERT_EQ(shelltest::shell("mkdir -p '" + m_folder + "/mask'"), 0);
  terrain_test::writeFile(m_folder + "/mask/fore.png", terrain_test::encodePng(mask));
  zef::logic::CollisionDetect detect;
  detect.init((m_folder + "/mask").c_str());
  auto* flying = newShell<SimpleBomb>();
  flying->setGame(m_game);
  flying->setXY(10, 90);
  detect.bombMove(flying);
  EXPECT_EQ(flying->m_state, BombObject::Bomb_Move);
  flying->setXY(-1, 10);
  detect.bombMove(flying);
  EXPECT_EQ(flying->m_state, BombObject::Bomb_Outside);
  EXPECT_EQ(countType(records(), Msg::BOMB_OUTSIDE), 1);
}
