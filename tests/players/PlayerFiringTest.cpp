// Whole shots of a player on a real terrain with LuaJIT answering the channel: the timeline that
// reaches the scripts, shell ids of bursts and volleys, the order of a volley by trial flight,
// the online sequence, fly, guided and unique-skill shots, the delay, the facing messages,
// refusals and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/PhysicsObject/CGuideBomb.h"
#include "PlayerTestSupport.h"
#include "engine/base/WeakHandle.h"
#include "tests/support/LogCapture.h"

using shelltest::Record;
using zef::Player;
using Msg = zef::logic::message::BaseMessage;

namespace {

// What a shell looked like when it reached "SimpleBomb.bomb": its id, launch force and angle
// (the straight kind keeps its launch speed) and its targets' ids.
struct ShellNote {
  int id;
  float force;
  float angle;
  std::vector<int> targets;
  engine::Point at;
};
std::vector<ShellNote> g_notes;

int luaNoteShell(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  auto* shell = dynamic_cast<zef::BombObject*>(ref);
  if (shell == nullptr) return 0;
  const double vx = shell->getEulerVectorX().speed;
  const double vy = shell->getEulerVectorY().speed;
  ShellNote note{shell->getId(), static_cast<float>(std::hypot(vx, vy) / 20.0),
                 static_cast<float>(std::atan2(vy, vx) * 180.0 / 3.14159265358979323846), {}, shell->getPoint()};
  if (auto* guided = dynamic_cast<zef::CGuideBomb*>(shell)) {
    for (zef::Living* target : guided->getTargets()) note.targets.push_back(target->getId());
  }
  g_notes.push_back(note);
  return 0;
}

// A seeded generator for the random source.
unsigned int g_seed = 1;
void testSeed(unsigned int seed) { g_seed = seed; }
int testNext() {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 16) & 0x7FFF);
}

// A shell kind without wind, gravity or air: it flies straight at its launch speed.
constexpr int kStraight = 60;

class PlayerFiringTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    g_notes.clear();
    useGameData("INSERT INTO BulletData VALUES (60, 1, 2, 0, 4, 10, 20, 1, 0, 0, 0, 'l', 'e', 0, 0, 0, 0, 10, '', '');"
                "INSERT INTO GoodsData VALUES (600, 'straight', 1, 0, '60', 0, 0);");
    lua_register(L, "noteShell", luaNoteShell);
    run("answers['SimpleBomb.bomb'] = function(v) noteShell(v['bomb.object']) end "
        "facing = {} answers['game.set.playerEffectStatus'] = function(v) "
        "facing[#facing + 1] = v.type .. ':' .. tostring(v.value) end");
    // ground up to y = 100, walls up to x = 20 and from x = 600
    m_map = loadMap(800, 1000, [](int x, int y) { return y <= 100 || x >= 600 || x <= 20; });
    m_shooter = shooter(m_map);
  }
  Player* shooter(zef::logic::Map* map) {
    Player* p = player("shooter", 1, 100, 101, map);
    p->setDirection(true);
    p->loadBombInfo(600, false);
    answerWeapon(p->m_bombInfo);
    return p;
  }
  // The shell ids of the BOMB_CREATE messages of a line, in line order.
  static std::vector<int> createdIds(zef::logic::message::TimeLineMessage* line) {
    std::vector<int> ids;
    for (Msg* m : line->m_MessageList) {
      if (m->m_MessageType == Msg::BOMB_CREATE) ids.push_back(m->m_BombId);
    }
    return ids;
  }
  std::vector<std::string> facingEvents() {
    std::vector<std::string> out;
    const int n = static_cast<int>(evalNumber("#facing"));
    for (int i = 1; i <= n; ++i) out.push_back(evalString("facing[" + std::to_string(i) + "]"));
    return out;
  }

  zef::logic::Map* m_map = nullptr;
  Player* m_shooter = nullptr;
};

TEST_F(PlayerFiringTest, BurstsAndVolleysReachTheScriptsAsOneTimeline) {
  struct Case {
    const char* status;
    std::vector<int> ids;
  } cases[] = {
      {"getAtkTimes = '1'", {0}},
      {"getAtkTimes = '2'", {0, 1}},
      {"getAtkTimes = '2', getIsBifurcate = 'true'", {0, 1, 2, 3, 4, 5}},
      {"getAtkTimes = '0'", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    answerStatus(c.status);
    g_notes.clear();
    const size_t before = playertest::keptLines().size();
    m_shooter->fire(40, 10, 0, 0);
    ASSERT_EQ(playertest::keptLines().size(), before + 1);  // one timeline per shot
    zef::logic::message::TimeLineMessage* line = playertest::keptLines().back();
    EXPECT_EQ(line->m_MessageType, Msg::TIMELINE);
    std::vector<int> ids = createdIds(line);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(g_notes.size(), c.ids.size());  // every shell flew to the wall
    EXPECT_FALSE(m_game->getStartTimeAction());
  }
}

TEST_F(PlayerFiringTest, VolleyShellsFlyInTheOrderOfTheirTrialFlights) {
  m_game->timeActionStart();
  m_game->getTimeAction()->createMessage();
  // mode 0 from force 10, angle 45: (8.1, 35), (9, 40), (10, 45); straight to the wall the
  // steepest is the fastest to arrive, so the list is fired backwards
  int counter = 0;
  EXPECT_LT(m_shooter->adjustBombFrame(10, 45), m_shooter->adjustBombFrame(9, 40));
  EXPECT_LT(m_shooter->adjustBombFrame(9, 40), m_shooter->adjustBombFrame(8.1f, 35));
  m_shooter->CreateTridaicBomb(0, counter, 10, 45, 0, Player::Fire_Bomb_Com);
  EXPECT_EQ(counter, 3);
  ASSERT_EQ(g_notes.size(), 3u);
  const float expected[3][2] = {{10, 45}, {9, 40}, {8.1f, 35}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_notes[i].id, i);
    EXPECT_NEAR(g_notes[i].force, expected[i][0], 1e-3);
    EXPECT_NEAR(g_notes[i].angle, expected[i][1], 1e-3);
  }

  // stand-alone mode 1 facing left: (force x 0.9, angle + 5), (force, angle), (force x 1.1, angle - 5)
  g_notes.clear();
  m_shooter->setDirection(false);
  counter = 0;
  m_shooter->CreateTridaicBomb(0, counter, 10, 140, 1, Player::Fire_Bomb_Com);
  std::vector<std::pair<float, float>> shots;
  for (const ShellNote& n : g_notes) shots.push_back({std::round(n.force * 10) / 10, std::round(n.angle)});
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots, (std::vector<std::pair<float, float>>{{9, 145}, {10, 140}, {11, 135}}));
  m_game->timeActionOver();
}

// From the scripts, createOneBomb(kind, index, force, angle) launches its shell with that force
// and that angle (the straight kind keeps them to the wall), and CreateTridaicBomb's volley
// centres on them.
TEST_F(PlayerFiringTest, ScriptShotsReachTheShellWithTheirForceAndAngle) {
  m_game->timeActionStart();
  m_game->getTimeAction()->createMessage();
  struct Case {
    float force, angle;
  } cases[] = {{12, 30}, {30, 12}, {7.5f, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.force);
    g_notes.clear();
    char call[96];
    std::snprintf(call, sizeof(call), "shooter:createOneBomb(0, 0, %g, %g)", c.force, c.angle);
    run(call);
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_NEAR(g_notes[0].force, c.force, 1e-3);
    EXPECT_NEAR(g_notes[0].angle, c.angle, 1e-3);
  }
  g_notes.clear();
  run("shooter:CreateTridaicBomb(0, 0, 10, 45, 0)");
  ASSERT_EQ(g_notes.size(), 3u);
  EXPECT_NEAR(g_notes[0].force, 10, 1e-3);
  EXPECT_NEAR(g_notes[0].angle, 45, 1e-3);
  m_game->timeActionOver();
}

// A shot whose effect-status query drops the fighter's map (the scripts held the only claim on
// it): the shells still fly on it, and it goes when the shot is over.
TEST_F(PlayerFiringTest, AShotWhoseScriptsDropTheMapFliesOnIt) {
  zef::logic::Map* map = loadMap(800, 1000, [](int x, int y) { return y <= 100 || x >= 600 || x <= 20; });
  m_maps.pop_back();  // the scripts' claim
  engine::WeakHandle<zef::logic::Map> watched(map);
  Player* p = player("other", 2, 100, 101, map);
  p->setDirection(true);
  p->loadBombInfo(600, false);
  publish("doomedMap", map, "zef::logic::Map");
  run("answers['game.get.playerEffectStatus'] = function(v) "
      "v.dic:setObject(engine.String:create('1'), 'getAtkTimes') "
      "if doomedMap then doomedMap:release() doomedMap = nil end end");
  p->fire(40, 10, 0, 0);
  EXPECT_EQ(g_notes.size(), 1u);  // the shell reached the wall of the dropped map
  EXPECT_TRUE(watched.expired());
  p->setMap(m_map);
}

TEST_F(PlayerFiringTest, OnlineVolleyFollowsTheServerSequence) {
  AppHelper::sharedAppHelper()->m_isOnlineGame = true;
  m_game->timeActionStart();
  m_game->getTimeAction()->createMessage();
  struct Case {
    std::vector<int> sequence;
    int startCounter;
    std::vector<std::pair<float, float>> shots;  // in firing order
    int endCounter;
  } cases[] = {
      {{12, 25, 330}, 0, {{9, 35}, {10, 40}, {11, 45}}, 3},
      {{110}, 0, {{11, 45}}, 1},
      {{25}, 1, {}, 1},  // the sequence is used up
  };
  for (const Case& c : cases) {
    g_notes.clear();
    m_shooter->setVecTridaicFireSeq(c.sequence);
    int counter = c.startCounter;
    m_shooter->CreateTridaicBomb(0, counter, 10, 40, 1, Player::Fire_Bomb_Com);
    EXPECT_EQ(counter, c.endCounter);
    std::vector<std::pair<float, float>> shots;
    for (const ShellNote& n : g_notes) shots.push_back({std::round(n.force * 10) / 10, std::round(n.angle)});
    EXPECT_EQ(shots, c.shots);
  }
  // online, the angle is used unchanged whatever the offset
  m_game->timeActionOver();
  m_shooter->setFireAngleOffset(-2, 3);
  answerStatus("getAtkTimes = '1'");
  g_notes.clear();
  m_shooter->fire(40, 10, 0, 0);
  ASSERT_EQ(g_notes.size(), 1u);
  EXPECT_NEAR(g_notes[0].angle, 40, 1e-3);
}

TEST_F(PlayerFiringTest, FlyGuidedAndUniqueSkillShots) {
  // a fly shot is exactly one flight-prop shell, whatever the times and volleys
  answerStatus("getAtkTimes = '3', getIsBifurcate = 'true', getIShootFly = 'true'");
  m_shooter->fire(40, 10, 0, 0);
  zef::logic::message::TimeLineMessage* line = playertest::keptLines().back();
  int created = 0;
  for (Msg* m : line->m_MessageList) {
    if (m->m_MessageType != Msg::BOMB_CREATE) continue;
    ++created;
    EXPECT_EQ(static_cast<zef::logic::message::BombInfoMessage*>(m)->m_bomdResourceId, 3);
  }
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(g_notes.empty());  // the flight prop never goes to "SimpleBomb.bomb"

  // guided: the targets the scripts hand out, by ascending id
  for (int id : {7, 2, 5}) player(("t" + std::to_string(id)).c_str(), id, 750, 950);
  run("answers['game.getLivingByOwnerKind'] = function(v) asked = v.type .. ':' .. v.kind "
      "for _, f in ipairs({t7, t2, t5}) do v.list:addObject(f) end end");
  m_shooter->setTeamNumber(4);
  answerStatus("getAtkTimes = '1', getIsGuide = 'true'");
  m_shooter->fire(40, 10, 0, 0);
  ASSERT_EQ(g_notes.size(), 1u);
  EXPECT_EQ(g_notes[0].targets, (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(evalString("asked"), "0:4");

  // unique skill: the line starts with its message, one frame on, anger spent; delay + 200
  answerStatus("getAtkTimes = '1', getIsUniqueSkill = 'true'");
  m_shooter->setAnger(150);
  m_shooter->setDelay(1200);
  m_shooter->fire(40, 10, 9, 0);
  line = playertest::keptLines().back();
  ASSERT_FALSE(line->m_MessageList.empty());
  EXPECT_EQ(line->m_MessageList.front()->m_MessageType, Msg::BUFFER_UNIQUESKILL);
  EXPECT_EQ(line->m_MessageList.front()->m_TimesTamp, 0);
  for (Msg* m : line->m_MessageList) {
    if (m->m_MessageType == Msg::BOMB_CREATE) {
      EXPECT_GE(m->m_TimesTamp, 1);
    }
  }
  EXPECT_EQ(m_shooter->getAnger(), 0);
  EXPECT_EQ(m_shooter->getDelay(), 1400);
}

TEST_F(PlayerFiringTest, Fire2RecordsIntoTheCallersLineWithTheGivenTargetPoints) {
  m_game->timeActionStart();
  m_recorder->createMessage();
  answerStatus("getAtkTimes = '3'");
  m_shooter->addFirePoint({100, 500});  // the given points win over the fire points
  std::vector<engine::Point> points{{500, 300}, {510, 310}};
  m_shooter->setDelay(1000);
  m_shooter->fire2(40, 10, &points, 0);
  ASSERT_EQ(g_notes.size(), 3u);
  EXPECT_EQ(g_notes[0].at, engine::Point(500, 300));  // an ordinary shell ends at its target point
  EXPECT_EQ(g_notes[1].at, engine::Point(510, 310));
  EXPECT_GE(g_notes[2].at.x, 590);  // no point for the third: it flew to the wall
  EXPECT_TRUE(playertest::keptLines().empty());  // nothing submitted
  EXPECT_TRUE(m_game->getStartTimeAction());    // the caller's flag stays
  EXPECT_EQ(m_shooter->getDelay(), 1200);
  EXPECT_EQ(createdIds(m_recorder->getMessage()), (std::vector<int>{0, 1, 2}));
  m_game->timeActionOver();
}

TEST_F(PlayerFiringTest, FacingMessagesAndRefusals) {
  answerStatus("getAtkTimes = '0'");
  struct Case {
    bool right;
    float angle;
    std::vector<std::string> sent;
  } cases[] = {
      {true, 120, {"2:nil"}}, {true, 60, {}},  {false, 300, {"2:true"}},
      {false, 120, {}},       {true, 90, {}},  {false, 270, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    run("facing = {}");
    m_shooter->setDirection(c.right);
    m_shooter->fire(c.angle, 10, 0, 0);
    EXPECT_EQ(facingEvents(), c.sent);
    EXPECT_EQ(m_shooter->getDirection(), c.right);
  }

  // without a shell kind an ordinary shot is skipped, the rest of the shot still runs
  run("answers['player.get.currentUserBombInfo'] = nil");
  answerStatus("getAtkTimes = '2'");
  LogCapture log;
  const size_t before = playertest::keptLines().size();
  m_shooter->fire(40, 10, 0, 0);
  EXPECT_EQ(log.countContaining("has no shell kind for shell"), 2);
  EXPECT_EQ(playertest::keptLines().size(), before + 1);

  // no game: refused, nothing changed
  Player* lone = Player::create();
  lone->setDelay(1200);
  lone->fire(40, 10, 0, 0);
  lone->fire2(40, 10, nullptr, 0);
  EXPECT_TRUE(log.contains("has no game with a timeline recorder; no shot"));
  EXPECT_EQ(lone->getDelay(), 1200);
  lone->release();

  // a missing or mistyped status key counts as 0 with a log
  run("answers['game.get.playerEffectStatus'] = function(v) v.dic:setObject(engine.Integer:create(2), 'getAtkTimes') end");
  g_notes.clear();
  m_shooter->fire(40, 10, 0, 0);
  EXPECT_TRUE(g_notes.empty());
  EXPECT_TRUE(log.contains("\"getAtkTimes\" is not a string, read as 0"));
  EXPECT_TRUE(log.contains("\"getIsBifurcate\" is missing, read as 0"));
  EXPECT_FALSE(m_game->getStartTimeAction());
}

TEST_F(PlayerFiringTest, ShotsWithAnAngleOffsetRepeatUnderTheSameSeed) {
  const RandomSource saved = setRandomSource({nullptr, testSeed, testNext});
  answerStatus("getAtkTimes = '1'");
  auto battle = [&](unsigned int seed) {
    std::srand(seed);
    currentRandomSource().seed(seed);
    auto* game = new zef::PVPGame();
    game->setMessageCenter(m_center);
    game->initGame(nullptr);
    zef::logic::Map* map = loadMap(800, 1000, [](int x, int y) { return y <= 100 || x >= 600; });
    Player* p = shooter(map);
    p->setGame(game);
    p->setFireAngleOffset(-2, 3);
    g_notes.clear();
    p->fire(40, 10, 0, 0);
    std::vector<Record> records;
    for (Msg* m : playertest::keptLines().back()->m_MessageList) records.push_back(shelltest::recordOf(m));
    const float angle = g_notes.empty() ? -1000.0f : g_notes[0].angle;
    p->setGame(nullptr);
    game->release();
    return std::make_pair(records, angle);
  };
  const auto first = battle(17);
  const auto second = battle(17);
  const auto third = battle(18);
  setRandomSource(saved);
  EXPECT_FALSE(first.first.empty());
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_GE(first.second, 38.0f - 1e-3f);
  EXPECT_LE(first.second, 43.0f + 1e-3f);
  EXPECT_NE(first.second, third.second);
}

}  // namespace
