// Whole computer turns on real terrains with LuaJIT answering the channel and the clock fixed:
// a reachable target is hit with one submitted timeline; the fallback shot; the flying prop's
// plan, its cooldown and the distance rule; stepping away after a hit; the first turns toward
// the target; a turn without a target; and a 100-turn battle that replays identically.
#include <gtest/gtest.h>

#include "AITestSupport.h"
#include "Classes/Logic/Map/Tile.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using shelltest::Record;
using zef::AIPlayer;
using zef::logic::ai::AutoAim;
using Msg = zef::logic::message::BaseMessage;

namespace {

class AIThinkingTest : public aitest::AITest {};

TEST_F(AIThinkingTest, ReachableTargetIsHitWithOneSubmittedTimeline) {
  struct Case {
    const char* name;
    std::function<bool(int, int)> ground;
    Point from, to;
  } cases[] = {
      {"flat, target right", [](int, int y) { return y <= 100; }, {200, 101}, {700, 101}},
      {"flat, target left", [](int, int y) { return y <= 100; }, {900, 101}, {450, 101}},
      {"hill between", [](int x, int y) { return y <= 100 || (x >= 430 && x <= 480 && y <= 180); }, {200, 101}, {700, 101}},
  };
  // draws of one half: the difficulty noise 6u - 3 is nil, so the solver's shot flies as found
  setRandomSource({aitest::clockNow, nullptr, [] { return 16383; }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zef::logic::Map* map = loadMap(1200, 800, c.ground);
    AIPlayer* ai = computer(nullptr, 1, c.from.x, c.from.y, map);
    shelltest::Fighter* enemy = target("enemy", 2, c.to.x, c.to.y);
    clearNotes();
    const size_t before = linesSubmitted();
    ai->thinking(enemy);
    EXPECT_EQ(linesSubmitted(), before + 1);
    EXPECT_EQ(countEvents("game.message.fromlogic"), 1);
    EXPECT_FALSE(m_game->getStartTimeAction());
    EXPECT_FALSE(ai->getIsUsedFly());  // farther than 300 on high ground: no flight planned
    EXPECT_EQ(ai->getNoSolutionCount(), 0);
    EXPECT_EQ(ai->getDirection(), c.to.x > c.from.x);
    const std::vector<Point> hits = explosions();
    ASSERT_FALSE(hits.empty());
    for (const Point& hit : hits) EXPECT_LT(distance(hit, c.to), 30.0f) << hit.x << "," << hit.y;
    EXPECT_EQ(ai->getAttackTimes(), 1);  // reset by the shot
    EXPECT_FALSE(ai->getIsTridaic());
    run("fighters = {}");
  }
}

TEST_F(AIThinkingTest, WithoutAnySolutionTheFallbackShotGoesAt30Or150WithPower40) {
  // the target lies far outside the map: no search reaches it from anywhere
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  struct Case {
    const char* name;
    float startX, targetX;
    int angle;
    bool backAtStart;  // every trial walk undone
  } cases[] = {
      // the first direction's 50 walks are undone, the second direction's walk stays
      {"target right", 600, 6000, 30, false},
      {"target left", 600, -6000, 150, false},
      // the second direction reaches the map's edge: undone too (the line cut twice), and the
      // player is left facing that way, so the fallback goes at 150
      {"edge behind", 60, 6000, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIPlayer* ai = computer(nullptr, 1, c.startX, 101, map);
    shelltest::Fighter* enemy = target("enemy", 2, c.targetX, 101);
    for (int turn = 1; turn <= 2; ++turn) {
      ai->resetEnergy();
      const Point start = ai->getPoint();
      const size_t before = linesSubmitted();
      ai->thinking(enemy);
      EXPECT_EQ(linesSubmitted(), before + 1);
      EXPECT_EQ(ai->getNoSolutionCount(), turn);
      EXPECT_EQ(ai->getLastAngle(), c.angle);
      EXPECT_EQ(ai->getLastPower(), 40);
      const bool right = c.targetX > c.startX;
      for (const auto* move : movesOf(lastLine())) {
        if (c.backAtStart) {
          EXPECT_NEAR(move->m_NewPoint.x, start.x, 1) << "turn " << turn;
        } else if (right) {
          EXPECT_LE(move->m_NewPoint.x, start.x + 1) << "turn " << turn;
        } else {
          EXPECT_GE(move->m_NewPoint.x, start.x - 1) << "turn " << turn;
        }
      }
      if (c.backAtStart) {
        EXPECT_EQ(ai->getPoint(), start);
        EXPECT_EQ(ai->getEnergy(), 200);  // given back with the position
      }
      EXPECT_EQ(ai->getDirection(), c.angle == 30);
    }
    run("fighters = {}");
  }
}

TEST_F(AIThinkingTest, FlyingPropShotAndItsCooldown) {
  // low ground: the flight is planned even for a far target; the map is wide enough to land
  // far from both
  zef::logic::Map* map = loadMap(2000, 800, [](int, int y) { return y <= 60; });
  AIPlayer* ai = computer("ai", 1, 300, 61, map);
  shelltest::Fighter* enemy = target("enemy", 2, 900, 61);
  std::vector<bool> flew;
  for (int turn = 1; turn <= 4; ++turn) {
    SCOPED_TRACE(turn);
    ai->resetEnergy();
    clearNotes();
    const Point start = ai->getPoint();
    const size_t before = linesSubmitted();
    ai->thinking(enemy);
    ASSERT_EQ(linesSubmitted(), before + 1);
    flew.push_back(ai->getIsUsedFly());
    const std::vector<Record> line = recordsOf(lastLine());
    // the plan's trial walks and flights were cut from the line: only the shot's shells remain
    EXPECT_EQ(shelltest::FlightTest::countType(line, Msg::BOMB_CREATE), ai->getIsUsedFly() ? 1 : ai->getAttackTimes());
    if (ai->getIsUsedFly()) {
      EXPECT_EQ(ai->getFlyCooldown(), 2);
      const std::vector<int> props = askedProps();
      EXPECT_NE(std::find(props.begin(), props.end(), 1005), props.end());
      EXPECT_GT(distance(ai->getPoint(), start), 300.0f);  // carried by the prop
      EXPECT_GT(distance(ai->getPoint(), enemy->getPoint()), 300.0f);
      EXPECT_EQ(shelltest::FlightTest::countType(line, Msg::UPDATE_PLAYER), 1);  // closing report
    }
    EXPECT_FALSE(m_game->getStartTimeAction());
  }
  // planned, then the cooldown of 2 skips the next decision
  EXPECT_EQ(flew, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AIThinkingTest, FarTargetSkipsTheFlightPlanUnlessOnLowGround) {
  struct Case {
    const char* name;
    int groundY;
    float targetX;
    bool flies;
  } cases[] = {
      {"far, high ground", 100, 900, false},
      {"far, low ground", 60, 900, true},
      {"near, high ground", 100, 480, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int ground = c.groundY;
    zef::logic::Map* map = loadMap(2000, 800, [ground](int, int y) { return y <= ground; });
    AIPlayer* ai = computer(nullptr, 1, 300, static_cast<float>(c.groundY + 1), map);
    shelltest::Fighter* enemy = target("enemy", 2, c.targetX, static_cast<float>(c.groundY + 1));
    ai->thinking(enemy);
    EXPECT_EQ(ai->getIsUsedFly(), c.flies);
    run("fighters = {}");
  }
}

TEST_F(AIThinkingTest, HitInThePreviousTimelineStepsAway) {
  zef::logic::Map* map = loadMap(1600, 800, [](int, int y) { return y <= 100; });
  AIPlayer* ai = computer("ai", 1, 800, 101, map);
  shelltest::Fighter* enemy = target("enemy", 2, 300, 101);
  // the previous timeline struck the computer player
  m_recorder->createMessage();
  m_recorder->makeDamage(1, 50, false, nullptr);
  m_recorder->submit(nullptr);
  ASSERT_EQ(m_recorder->getAttackedIds(), std::vector<int>{1});
  const Point start = ai->getPoint();
  ai->thinking(enemy);
  EXPECT_TRUE(m_recorder->getAttackedIds().empty());
  EXPECT_EQ(ai->getMoveAwayCount(), 0);
  const float walked = distance(ai->getPoint(), start);
  EXPECT_GE(walked, 100.0f);
  EXPECT_LE(walked, 123.0f);  // 100 + 20u, overshot by less than one 3-pixel walk
  EXPECT_GT(ai->getX(), start.x);  // away from the target
  EXPECT_FALSE(ai->getDirection());  // and turned back toward it to fire

  // not hit: it fires from where it stands
  const Point here = ai->getPoint();
  ai->thinking(enemy);
  EXPECT_EQ(ai->getPoint(), here);
}

TEST_F(AIThinkingTest, FirstDecisionTurnsRightFirst) {
  struct Case {
    float targetX;
    std::vector<bool> facings;  // of the first walk records (the turns), in order
    int turnsAfterTwoDecisions;
  } cases[] = {
      {150, {true, false}, 2},  // right first, then toward the target on the left
      {1100, {true}, 1},        // already right
  };
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetX);
    AIPlayer* ai = computer(nullptr, 1, 600, 101, map);
    ai->setDirection(false);
    shelltest::Fighter* enemy = target("enemy", 2, c.targetX, 101);
    ai->thinking(enemy);
    std::vector<bool> facings;
    for (const auto* move : movesOf(lastLine())) facings.push_back(move->m_IsRight);
    ASSERT_GE(facings.size(), c.facings.size());
    facings.resize(c.facings.size());
    EXPECT_EQ(facings, c.facings);
    ai->thinking(enemy);
    EXPECT_EQ(ai->getTurnCount(), c.turnsAfterTwoDecisions);  // later turns only toward the target
    run("fighters = {}");
  }
}

TEST_F(AIThinkingTest, WithoutTargetTheLineStartsAndNothingIsSubmitted) {
  zef::logic::Map* map = loadMap(1200, 800, [](int, int y) { return y <= 100; });
  AIPlayer* ai = computer(nullptr, 1, 600, 101, map);
  ai->setFixedDelay(30);
  const double delay = ai->getDelay();
  LogCapture log;
  ai->thinking(nullptr);
  EXPECT_TRUE(m_game->getStartTimeAction());  // left raised
  EXPECT_EQ(linesSubmitted(), 0u);
  EXPECT_TRUE(log.contains("check game is over!"));
  EXPECT_EQ(ai->getDelay(), delay + 230);
  EXPECT_EQ(ai->getPoint(), Point(600, 101));
}

// What the scripts' explosion handler does in a stand-alone battle, natively: a crater of radius
// 30 at the shell, damage to every computer player within 40, and the falls the crater causes.
struct Battlefield {
  zef::logic::Map* map = nullptr;
  zef::logic::Tile* crater = nullptr;
  std::vector<AIPlayer*> fighters;
};
Battlefield g_field;

int luaStrike(lua_State* L) {
  auto* shell = dynamic_cast<zef::BombObject*>(static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr)));
  if (shell == nullptr || g_field.map == nullptr) return 0;
  const Point at = shell->getPoint();
  g_field.map->dig(static_cast<int>(at.x), static_cast<int>(at.y), g_field.crater, nullptr);
  for (AIPlayer* ai : g_field.fighters) {
    if (std::hypot(ai->getX() - at.x, ai->getY() - at.y) > 40.0f) continue;
    ai->getGame()->getTimeAction()->makeDamage(ai->getId(), 50, false, shell);
  }
  for (AIPlayer* ai : g_field.fighters) g_field.map->fallDown(ai);
  return 0;
}

class AIBattleTest : public aitest::AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    terrain_test::Picture disc(61, 61, true);
    for (int r = 0; r < 61; ++r)
      for (int c = 0; c < 61; ++c)
        if ((r - 30) * (r - 30) + (c - 30) * (c - 30) <= 900) disc.set(c, r, 0, 0, 0, 255);
    m_crater.init(write("crater.png", disc).c_str(), false);
    g_field.crater = &m_crater;
    lua_register(L, "strike", luaStrike);
    run("answers['SimpleBomb.bomb'] = function(v) bombs[#bombs + 1] = 1 strike(v['bomb.object']) end");
  }
  void TearDown() override {
    g_field = Battlefield();
    AITest::TearDown();
  }

  // Two computer players fight on a fresh copy of one terrain; the records of every line.
  std::vector<std::vector<Record>> fight(int turns) {
    aitest::generatorState() = 7;
    auto* game = new zef::PVPGame();
    game->setMessageCenter(m_center);
    game->initGame(nullptr);
    zef::logic::Map* map = loadMap(1600, 800, [](int x, int y) {
      return y <= 100 + static_cast<int>(60.0 * std::sin(x / 180.0)) || (x >= 760 && x <= 820 && y <= 260);
    });
    AIPlayer* red = computer("red", 1, 300, 200, map, game);
    AIPlayer* blue = computer("blue", 2, 1300, 200, map, game);
    game->getRedMembers()->addObject(red);
    game->getBlueMembers()->addObject(blue);
    g_field.map = map;
    g_field.fighters = {red, blue};
    map->fallDown(red);
    map->fallDown(blue);
    run("fighters = {red, blue}");
    std::vector<std::vector<Record>> lines;
    for (int turn = 0; turn < turns; ++turn) {
      AIPlayer* shooter = turn % 2 == 0 ? red : blue;
      AIPlayer* other = turn % 2 == 0 ? blue : red;
      aitest::fixedClock() += 7;  // one clock for each turn, the same in every run
      shooter->resetEnergy();
      const size_t before = linesSubmitted();
      shooter->thinking(other);
      EXPECT_EQ(linesSubmitted(), before + 1) << "turn " << turn;
      lines.push_back(recordsOf(lastLine()));
      shooter->m_isLiving = other->m_isLiving = true;  // the battle goes on whoever fell out
    }
    g_field = Battlefield{nullptr, &m_crater, {}};
    game->release();
    return lines;
  }

  zef::logic::Tile m_crater;
};

TEST_F(AIBattleTest, HundredTurnsReplayIdentically) {
  const std::time_t start = aitest::fixedClock();
  const std::vector<std::vector<Record>> first = fight(100);
  aitest::fixedClock() = start;
  const std::vector<std::vector<Record>> second = fight(100);
  ASSERT_EQ(first.size(), 100u);
  ASSERT_EQ(second.size(), first.size());
  size_t records = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], second[i]) << "turn " << i;
    records += first[i].size();
  }
  EXPECT_GT(records, 100u * 5u);
}

}  // namespace
