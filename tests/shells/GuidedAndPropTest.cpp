// Guided shells and the flying prop on a real terrain and a real game's recorder.
#include <gtest/gtest.h>

#include <climits>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/PhysicsObject/CGuideBomb.h"
#include "Classes/Logic/PhysicsObject/CPropsFlyObject.h"
#include "FlightSupport.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using shelltest::Fighter;
using shelltest::Record;
using zef::BombObject;
using zef::CGuideBomb;
using zef::CPropsFlyObject;
using Msg = zef::logic::message::BaseMessage;

namespace {

class GuidedTest : public shelltest::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    m_map = flatMap(800, 600, 100);
    m_owner = fighter("A", 1, 100, 101);
    m_kind = defaultKind();
  }
  // A shell at (200, 300) without launch speed: its first Euler point is (200, 298).
  CGuideBomb* still() {
    auto* shell = newShell<CGuideBomb>();
    setUpShell(shell, m_kind, m_owner, m_map, 200, 300, 0, 0);
    return shell;
  }
  zef::logic::Map* m_map = nullptr;
  Fighter* m_owner = nullptr;
  zef::BombInfo* m_kind = nullptr;
};

}  // namespace

// A target 100 px right of the first point is matched at once: the shell then flies 5 px a step
// straight at it (no wind, gravity or air), one position in five recorded, and explodes on its
// body.
TEST_F(GuidedTest, ATargetInTheSquareIsApproachedInAStraightLine) {
  Fighter* target = fighter("T", 2, 300, 298);
  answerFighters("A, T");
  CGuideBomb* shell = still();
  shell->addTarget(target);
  shell->startMoving();
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Bomb);
  EXPECT_EQ(shell->getPoint(), Point(288, 298));  // the box (285..291) meets the body at 290
  EXPECT_EQ(countEvents("SimpleBomb.bomb"), 1);
  // living steps 1..18 (x 200, 205, ... 285): reports at guided steps 0, 5, 10, 15
  const std::vector<Record> line = records();
  ASSERT_EQ(countType(line, Msg::BOMB_MOVE), 4);
  const float xs[] = {200, 225, 250, 275};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Point(line[i + 1].x, line[i + 1].y), Point(xs[i], 298)) << i;
    EXPECT_EQ(line[i + 1].stamp, 1 + 5 * i);
  }
  EXPECT_DOUBLE_EQ(shell->getEulerVectorX().speed, 100.0);
  EXPECT_DOUBLE_EQ(shell->getEulerVectorY().speed, 0.0);
}

TEST_F(GuidedTest, OfTwoTargetsTheLaterDecides) {
  Fighter* right = fighter("R", 2, 300, 298);
  Fighter* above = fighter("U", 3, 200, 398);
  answerFighters("R, U");
  CGuideBomb* shell = still();
  shell->addTarget(right);
  shell->addTarget(above);
  shell->startMoving();
  EXPECT_EQ(shell->getPoint(), Point(200, 393));  // the box (390..396) meets U's bomb box (395..401)

  // a target beyond the square is not matched at that point: an ordinary ballistic fall
  Fighter* far = fighter("F", 4, 600, 298);
  m_recorder->createMessage();
  CGuideBomb* unguided = still();
  unguided->addTarget(far);
  unguided->startMoving();
  EXPECT_EQ(unguided->getPoint().x, 200.0f);  // straight down onto the ground
  EXPECT_LE(unguided->getPoint().y, 103.0f);
  EXPECT_GE(unguided->getPoint().y, 101.0f);
}

TEST_F(GuidedTest, WithoutTargetsItFliesLikeAnOrdinaryShell) {
  Fighter* b = fighter("B", 2, 500, 101);
  (void)b;
  answerFighters("A, B");
  std::vector<std::vector<Record>> lines;
  for (int kind = 0; kind < 2; ++kind) {
    m_recorder->createMessage();
    zef::SimpleBomb* shell = kind == 0 ? newShell<zef::SimpleBomb>() : newShell<CGuideBomb>();
    setUpShell(shell, m_kind, m_owner, m_map, 130, 136, 22, 60);
    shell->startMoving();
    lines.push_back(records());
  }
  ASSERT_GT(lines[0].size(), 5u);
  EXPECT_EQ(lines[0], lines[1]);

  // offline the guided shell explodes where it hit, whatever bomb point it was handed
  run("answers['SimpleBomb.bomb'] = function(v) bx, by = shellPoint(v['bomb.object']) end");
  m_recorder->createMessage();
  auto* guided = newShell<CGuideBomb>();
  setUpShell(guided, m_kind, m_owner, m_map, 130, 136, 22, 60);
  guided->setBombPoint(Point(700, 500));
  guided->startMoving();
  ASSERT_EQ(guided->m_state, BombObject::Bomb_Bomb);
  EXPECT_EQ(Point(static_cast<float>(evalNumber("bx")), static_cast<float>(evalNumber("by"))), guided->getPoint());
  EXPECT_NE(guided->getPoint(), Point(700, 500));
}

// A target standing at the shell's own first point gives no speed: the flight ends at the
// step bound as out of the map, with a bounded timeline.
TEST_F(GuidedTest, AStalledShellEndsAtTheStepBound) {
  Fighter* here = fighter("H", 2, 200, 298);
  CGuideBomb* shell = still();
  shell->addTarget(here);
  LogCapture log;
  shell->startMoving();
  EXPECT_TRUE(log.contains("CGuideBomb: the flight reached the step bound"));
  const std::vector<Record> line = records();
  EXPECT_EQ(countType(line, Msg::BOMB_OUTSIDE), 1);
  EXPECT_EQ(countType(line, Msg::BOMB_MOVE), BombObject::kMaxFlightSteps / 5);

  // zero and upward gravity without targets: every step recorded up to the bound
  for (float gravity : {0.0f, 9.8f}) {
    SCOPED_TRACE(gravity);
    m_game->m_gravity = gravity;
    m_recorder->createMessage();
    auto* up = newShell<CGuideBomb>();
    setUpShell(up, m_kind, m_owner, m_map, 300, 200, gravity == 0.0f ? 0 : 5, 90);
    LogCapture upLog;
    up->startMoving();
    EXPECT_TRUE(upLog.contains("CGuideBomb: the flight reached the step bound"));
    const std::vector<Record> upLine = records();
    EXPECT_EQ(countType(upLine, Msg::BOMB_OUTSIDE), 1);
    EXPECT_EQ(countType(upLine, Msg::BOMB_MOVE), BombObject::kMaxFlightSteps);
  }
}

// A guided shot repeated on a fresh map and a fresh target gives the same timeline.
TEST_F(GuidedTest, TheSameShotGivesTheSameTimeline) {
  std::vector<std::vector<Record>> lines;
  for (int round = 0; round < 2; ++round) {
    zef::logic::Map* map = loadMap(800, 600, [](int x, int y) { return y <= 100 + (x % 29) / 2; });
    Fighter* target = fighter(round == 0 ? "T0" : "T1", 2, 520, 140);
    m_recorder->createMessage();
    m_game->m_wind = -0.7f;
    auto* shell = newShell<CGuideBomb>();
    setUpShell(shell, m_kind, m_owner, map, 150, 160, 21, 58);
    shell->addTarget(target);
    shell->startMoving();
    lines.push_back(records());
  }
  ASSERT_GT(lines[0].size(), 5u);
  EXPECT_EQ(lines[0], lines[1]);
}

// Targets released by a handler during the flight stay until its end.
TEST_F(GuidedTest, TargetsReleasedMidFlightStayUntilItsEnd) {
  auto* target = new Fighter(2, 300, 298);
  publish("T2", target, "zef::Living");
  run("calls = 0; answers['game.getLivingList'] = function(list) calls = calls + 1; "
      "if calls == 2 then T2:release() end end");
  CGuideBomb* shell = still();
  shell->addTarget(target);
  shell->clearTargets();
  shell->addTarget(target);
  shell->startMoving();
  EXPECT_EQ(shell->getEulerVectorX().speed, 100.0);
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Outside);  // nothing to hit: out of the right edge
  shell->clearTargets();  // the target is gone now
}

namespace {

class PropTest : public shelltest::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    // ground up to y = 100, a crack x 390..409 down to y = 50
    m_map = loadMap(800, 400, [](int x, int y) { return y <= 50 || (y <= 100 && (x < 390 || x > 409)); });
    m_owner = fighter("A", 1, 200, 101);
    m_kind = defaultKind();
    m_game->m_air = 0.0f;
  }
  CPropsFlyObject* prop(double px, double py, double power, double angle) {
    auto* shell = newShell<CPropsFlyObject>();
    setUpShell(shell, m_kind, m_owner, m_map, px, py, power, angle);
    return shell;
  }
  zef::logic::Map* m_map = nullptr;
  Fighter* m_owner = nullptr;
  zef::BombInfo* m_kind = nullptr;
};

}  // namespace

TEST_F(PropTest, CarriesItsOwnerToTheLandingAndLetsItFall) {
  fighter("B", 2, 300, 101);
  answerFighters("A, B");
  CPropsFlyObject* shell = prop(230, 136, 20, 45);
  shell->startMoving();
  EXPECT_TRUE(shell->getIsBomb());
  EXPECT_TRUE(shell->getCarries());
  EXPECT_FALSE(m_kind->getisCanDig());
  EXPECT_TRUE(eventNames().empty());  // fighters are never asked for: B is flown through
  const std::vector<Record> line = records();
  ASSERT_GE(line.size(), 4u);
  EXPECT_EQ(line.front().type, Msg::BOMB_CREATE);
  const Record& landing = line[line.size() - 2];
  const Record& moved = line.back();
  EXPECT_EQ(landing.type, Msg::BOMB_BOMB);
  EXPECT_EQ(moved.type, Msg::MOVE);
  EXPECT_EQ(moved.sender, 1);
  EXPECT_EQ(moved.stamp, landing.stamp + 1);
  EXPECT_EQ(Point(moved.x, moved.y), Point(landing.x, landing.y));
  EXPECT_GT(landing.x, 400.0f);  // beyond the crack
  EXPECT_EQ(m_owner->getCurRunBomb(), shell);
  ASSERT_EQ(m_owner->falls.size(), 1u);
  EXPECT_EQ(m_owner->getPoint(),
            Point(static_cast<float>(m_owner->falls[0].x), static_cast<float>(m_owner->falls[0].y)));
  EXPECT_EQ(m_owner->getPoint().x, landing.x);
}

TEST_F(PropTest, AStartInsideTheTerrainMovesNobody) {
  CPropsFlyObject* shell = prop(230, 90, 20, 45);
  shell->startMoving();
  EXPECT_FALSE(shell->getCarries());
  EXPECT_TRUE(shell->getIsBomb());
  const std::vector<Record> line = records();
  EXPECT_EQ(countType(line, Msg::BOMB_BOMB), 1);
  EXPECT_EQ(countType(line, Msg::MOVE), 0);
  EXPECT_EQ(m_owner->getPoint(), Point(200, 101));
  EXPECT_TRUE(m_owner->falls.empty());
}

// The prop stops 20 px from a side, where an ordinary shell flies on to the edge.
TEST_F(PropTest, StopsTwentyPixelsFromASide) {
  CPropsFlyObject* shell = prop(100, 300, 20, 180);
  shell->startMoving();
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Outside);
  EXPECT_FALSE(shell->getIsBomb());
  const std::vector<Record> line = records();
  ASSERT_EQ(countType(line, Msg::BOMB_OUTSIDE), 1);
  EXPECT_EQ(line.back().x, 20.0f);
  EXPECT_EQ(m_owner->getPoint(), Point(200, 101));

  m_recorder->createMessage();
  auto* plain = newShell<zef::SimpleBomb>();
  setUpShell(plain, m_kind, m_owner, m_map, 100, 300, 20, 180);
  plain->startMoving();
  EXPECT_EQ(records().back().x, 0.0f);
}

// Landing at the bottom of a crack too narrow for the 30 x 30 room: the owner is put at the
// latest trail point that has room, and falls from there.
TEST_F(PropTest, ACrampedLandingMovesBackAlongTheTrail) {
  CPropsFlyObject* shell = prop(400, 300, 10, -90);
  shell->startMoving();
  ASSERT_TRUE(shell->getIsBomb());
  const std::vector<Point>& trail = shell->getTrail();
  ASSERT_GE(trail.size(), 3u);
  EXPECT_LE(trail.back().y, 53.0f);  // the bottom of the crack (box bottom at 50)
  EXPECT_GE(trail.back().y, 51.0f);
  // the expected room: the latest trail point whose 30 x 30 room (x - 15 .. x + 15, y .. y + 30)
  // is clear of the ground beside the crack, that is above y = 100
  Point expected = trail.front();
  for (auto it = trail.rbegin(); it != trail.rend(); ++it) {
    if (it->y > 100.0f) {
      expected = *it;
      break;
    }
  }
  const std::vector<Record> line = records();
  const Record& moved = line.back();
  EXPECT_EQ(moved.type, Msg::MOVE);
  EXPECT_EQ(Point(moved.x, moved.y), expected);
  EXPECT_EQ(shell->getPoint(), expected);
  ASSERT_EQ(m_owner->falls.size(), 1u);
  EXPECT_EQ(m_owner->falls[0].y, 50);  // it falls into the crack from there
}

TEST_F(PropTest, OnlineTheOwnerGoesToTheBombPointWithoutARoomSearch) {
  AppHelper::sharedAppHelper()->m_isOnlineGame = true;
  m_owner->addDamageList(-1, 1, 0, 0, false, 5, 0, 0, 0, 0);
  CPropsFlyObject* shell = prop(230, 136, 20, 45);
  shell->setBombPoint(Point(402, 53));
  shell->startMoving();
  const std::vector<Record> line = records();
  EXPECT_EQ(countType(line, Msg::BOMB_MOVE), 3);
  EXPECT_EQ(Point(line.back().x, line.back().y), Point(402, 53));
  EXPECT_EQ(m_owner->falls.size(), 1u);
}

TEST_F(PropTest, WithoutOwnerTheLandingIsRecordedAndNobodyMoves) {
  auto* shell = newShell<CPropsFlyObject>();
  setUpShell(shell, m_kind, nullptr, m_map, 230, 136, 20, 45);
  LogCapture log;
  shell->startMoving();
  EXPECT_TRUE(log.contains("the shell has no owner, nobody is carried"));
  const std::vector<Record> line = records();
  EXPECT_EQ(countType(line, Msg::BOMB_BOMB), 1);
  EXPECT_EQ(countType(line, Msg::MOVE), 0);
  EXPECT_EQ(m_map->getMoveEvent(), nullptr);
}

TEST_F(PropTest, TerrainWalkOfOneStep) {
  auto* shell = newShell<CPropsFlyObject>();
  shell->setMap(m_map);
  shell->setXY(300.4, 200.7);
  shell->moveTo(300, 201);  // less than a pixel on both axes
  EXPECT_TRUE(shell->getTrail().empty());
  shell->moveTo(310, 200);
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Move);
  ASSERT_EQ(shell->getTrail().size(), 1u);
  EXPECT_EQ(shell->getTrail()[0], Point(310, 200));
  shell->moveTo(310, 90);
  EXPECT_EQ(shell->m_state, BombObject::Bomb_Bomb);
  EXPECT_TRUE(shell->m_isLiving);  // the walk never clears it
  EXPECT_EQ(shell->getTrail().back(), Point(310, 101));  // the box's bottom (y - 3) in the ground
}

// Zero and upward gravity end as out of the map, the owner left where it was: at the bound, or
// once the rising speed makes a step longer than the map's diagonal.
TEST_F(PropTest, FlightsWithoutFallEndAtTheStepBound) {
  struct Case {
    float gravity;
    const char* end;
  } cases[] = {{0.0f, "CPropsFlyObject: the flight reached the step bound"},
               {2.0f, "CPropsFlyObject: the flight reached the step bound"},
               {9.8f, "is longer than the map's diagonal"}};
  for (const Case& c : cases) {
    const float gravity = c.gravity;
    SCOPED_TRACE(gravity);
    m_game->m_gravity = gravity;
    m_recorder->createMessage();
    CPropsFlyObject* up = prop(300, 200, gravity == 0.0f ? 0 : 5, 90);
    LogCapture log;
    up->startMoving();
    EXPECT_TRUE(log.contains(c.end));
    const std::vector<Record> line = records();
    EXPECT_EQ(countType(line, Msg::BOMB_OUTSIDE), 1);
    EXPECT_LE(countType(line, Msg::BOMB_MOVE), BombObject::kMaxFlightSteps);
    EXPECT_FALSE(up->getIsBomb());
    EXPECT_EQ(m_owner->getPoint(), Point(200, 101));
  }
}

// A power whose first step is longer than the map's diagonal (800 x 400) ends the flight as out
// of the map at once, with a log, the owner left where it was.
TEST_F(PropTest, AStepLongerThanTheMapEndsTheFlightAtOnce) {
  CPropsFlyObject* up = prop(300, 200, 1.0e5, 90);
  LogCapture log;
  up->startMoving();
  EXPECT_TRUE(log.contains("CPropsFlyObject::moveTo: the step from (300.000000,200.000000)"));
  EXPECT_TRUE(log.contains("is longer than the map's diagonal"));
  EXPECT_EQ(up->m_state, BombObject::Bomb_Outside);
  const std::vector<Record> line = records();
  EXPECT_EQ(countType(line, Msg::BOMB_OUTSIDE), 1);
  EXPECT_EQ(countType(line, Msg::BOMB_MOVE), 0);
  EXPECT_FALSE(up->getIsBomb());
  EXPECT_EQ(m_owner->getPoint(), Point(200, 101));
}

// A step between the ends of the int range: the first test (is the target where the prop is?)
// takes the difference of the two in single precision, beyond the int range, and converts it
// as script numbers are (-2^32 + 1024: 1024, not there); the unusable start then ends the step
// with a log.
TEST_F(PropTest, AStepAcrossTheIntRangeConvertsItsFirstTest) {
  CPropsFlyObject* far = prop(300, 200, 10, 90);
  far->x = 2147483647.0f;  // 2^31 in single precision
  far->y = 0.0f;
  LogCapture log;
  far->moveTo(INT_MIN + 1024, 0);
  EXPECT_TRUE(log.contains("CPropsFlyObject::moveTo: no map or no usable position"));
  EXPECT_EQ(far->getPoint(), Point(2147483647.0f, 0.0f));
}

// The same flying-prop shot with a fresh owner on a fresh map gives the same timeline.
TEST_F(PropTest, TheSameShotGivesTheSameTimeline) {
  std::vector<std::vector<Record>> lines;
  for (int round = 0; round < 2; ++round) {
    zef::logic::Map* map = loadMap(800, 400, [](int x, int y) { return y <= 100 + (x % 31) / 2; });
    Fighter* owner = fighter(round == 0 ? "O0" : "O1", 5, 200, 120);
    m_recorder->createMessage();
    m_game->m_wind = 0.9f;
    auto* shell = newShell<CPropsFlyObject>();
    setUpShell(shell, m_kind, owner, map, 230, 150, 19, 50);
    shell->startMoving();
    lines.push_back(records());
  }
  ASSERT_GT(lines[0].size(), 5u);
  EXPECT_EQ(countType(lines[0], Msg::MOVE), 1);
  EXPECT_EQ(lines[0], lines[1]);
}
