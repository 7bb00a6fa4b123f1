// The computer player's own operations: the shot with the difficulty noise, the props that
// decide volleys, the unique skill, the walker's reports, the damage query and the signal
// handler.
#include <gtest/gtest.h>

#include <cmath>

#include "AITestSupport.h"
#include "engine/base/WeakHandle.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using zef::AIPlayer;
using Msg = zef::logic::message::BaseMessage;

namespace {

// The launch force and angle of every shell that reached "SimpleBomb.bomb" (a straight kind
// keeps its launch speed).
struct Launch {
  float force;
  float angle;
};
std::vector<Launch> g_launches;

int luaNoteLaunch(lua_State* L) {
  auto* shell = dynamic_cast<zef::BombObject*>(static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr)));
  if (shell == nullptr) return 0;
  const double vx = shell->getEulerVectorX().speed;
  const double vy = shell->getEulerVectorY().speed;
  g_launches.push_back({static_cast<float>(std::hypot(vx, vy) / 20.0),
                        static_cast<float>(std::atan2(vy, vx) * 180.0 / 3.14159265358979323846)});
  return 0;
}

constexpr int kDraw = 1234;  // every draw of the fixed generator
int fixedNext() { return kDraw; }

class AIPlayerTest : public aitest::AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    g_launches.clear();
    // a kind without wind, gravity or air flies straight at its launch speed
    useGameData("INSERT INTO BulletData VALUES (60, 1, 2, 0, 4, 10, 20, 1, 0, 0, 0, 'l', 'e', 0, 0, 0, 0, 10, '', '');");
    answerWeapon(kind(60));
    lua_register(L, "noteLaunch", luaNoteLaunch);
    run("answers['SimpleBomb.bomb'] = function(v) noteLaunch(v['bomb.object']) end");
    setRandomSource({aitest::clockNow, nullptr, fixedNext});
    // ground up to y = 100 and a wall from x = 600 that every shell meets
    m_map = loadMap(800, 1000, [](int x, int y) { return y <= 100 || x >= 600; });
    m_ai = computer("ai", 1, 100, 101, m_map);
    m_ai->setDirection(true);
  }
  // One shot into a new line; the shells' BOMB_CREATE count.
  int shoot(float angle, float force, int bombId) {
    m_recorder->createMessage();
    g_launches.clear();
    m_ai->fire(angle, force, 0, bombId);
    return countType(records(), Msg::BOMB_CREATE);
  }

  zef::logic::Map* m_map = nullptr;
  AIPlayer* m_ai = nullptr;
};

TEST_F(AIPlayerTest, DifficultyNoiseOnTheForceOnly) {
  const double u = kDraw / 32767.0;
  struct Case {
    const char* answer;
    double spread;  // force + spread * u - spread / 2
    bool logged;    // an answer that is no number counts as 0
  } cases[] = {{"0", 10, false}, {"1", 8, false},   {"2", 6, false},    {"7", 6, false},   {"-1", 6, false},
               {"1.9", 8, false}, {"'2'", 10, true}, {"true", 10, true}, {"nil", 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    run(std::string("difficulty = ") + c.answer);
    LogCapture log;
    ASSERT_EQ(shoot(10, 50, 0), 1);
    ASSERT_EQ(g_launches.size(), 1u);
    EXPECT_NEAR(g_launches[0].force, 50 + c.spread * u - c.spread / 2, 1e-3);
    EXPECT_NEAR(g_launches[0].angle, 10, 1e-3);
    EXPECT_EQ(log.contains("not a number; read as 0"), c.logged);
  }

  // with the generator running, difficulty 2 stays within 3 and 0 goes beyond
  setRandomSource({aitest::clockNow, aitest::generatorSeed, aitest::generatorNext});
  for (const char* level : {"2", "0"}) {
    run(std::string("difficulty = ") + level);
    double widest = 0;
    for (int i = 0; i < 40; ++i) {
      m_ai->setAnger(0);  // no unique skill, whose draw would seed from the fixed clock
      shoot(10, 50, 0);
      for (const Launch& l : g_launches) widest = std::max(widest, std::fabs(l.force - 50.0));
    }
    if (level[0] == '2') {
      EXPECT_LE(widest, 3.0 + 1e-3);
    } else {
      EXPECT_GT(widest, 3.0);
    }
  }
}

TEST_F(AIPlayerTest, PropsDecideVolleysAndTheShotResetsThem) {
  struct Case {
    bool tridaic;
    int times;
    int bombId;
    const char* props;
    int shells;
    std::vector<int> asked;
  } cases[] = {
      {false, 1, 0, "", 1, {}},
      {false, 3, 0, "props[1002] = 1", 3, {1002}},
      {false, 3, 0, "", 1, {1002}},                                  // refused
      {true, 1, 0, "props[1001] = 1", 3, {1001}},                    // the three-way volley
      {true, 1, 0, "props[1001] = 0", 1, {1001}},
      {true, 3, 0, "props[1001] = 1 props[1002] = 1", 9, {1001, 1002}},
      {true, 3, 3, "props[1001] = 1 props[1002] = 1", 1, {}},        // the flying prop: one shell, no asks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tridaic << " " << c.times << " " << c.bombId << " " << c.props);
    run(std::string("props = {} ") + c.props);
    clearNotes();
    m_ai->setXY(100, 101);
    m_ai->setIsTridaic(c.tridaic);
    m_ai->setAttackTimes(c.times);
    m_ai->setAnger(0);
    EXPECT_EQ(shoot(10, 50, c.bombId), c.shells);
    EXPECT_EQ(askedProps(), c.asked);
    EXPECT_FALSE(m_ai->getIsTridaic());
    EXPECT_EQ(m_ai->getAttackTimes(), 1);
    EXPECT_EQ(m_ai->getAnger(), 20);
    EXPECT_FALSE(m_game->getStartTimeAction());
  }
}

TEST_F(AIPlayerTest, UniqueSkillAtFullAnger) {
  struct Case {
    const char* status;
    const char* props;
    bool skill;
    int shells;
    bool logged;
  } cases[] = {
      {"getIsBifurcate = 'true'", "", true, 3, false},
      {"", "", true, 1, true},  // missing: false, with a log
      {"getIsBifurcate = 'true'", "props[1023] = -1", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    answerStatus(c.status);
    run(std::string("props = {} ") + c.props);
    m_ai->setXY(100, 101);
    m_ai->setAnger(m_ai->getMaxAnger());
    LogCapture log;
    EXPECT_EQ(shoot(10, 50, 0), c.shells);
    EXPECT_EQ(countType(records(), Msg::BUFFER_UNIQUESKILL), c.skill ? 1 : 0);
    EXPECT_EQ(m_ai->getAnger(), c.skill ? 0 : m_ai->getMaxAnger());
    EXPECT_EQ(log.contains("\"getIsBifurcate\" is missing"), c.logged);
  }
}

TEST_F(AIPlayerTest, FacingAgainstTheAngleIsTold) {
  run("facing = {} answers['game.set.playerEffectStatus'] = function(v) facing[#facing + 1] = v.type end");
  struct Case {
    bool right;
    float angle;
    int told;
  } cases[] = {{true, 10, 0}, {true, 120, 1}, {false, 120, 0}, {false, 60, 1}, {false, 300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    run("facing = {}");
    m_ai->setXY(300, 101);
    m_ai->setDirection(c.right);
    shoot(c.angle, 30, 0);
    EXPECT_EQ(evalNumber("#facing"), c.told);
    if (c.told) {
      EXPECT_EQ(evalNumber("facing[1]"), 2);
    }
  }
}

TEST_F(AIPlayerTest, WalkerReportsSpendEnergyAndRecordIntoTheTimeline) {
  m_game->timeActionStart();
  m_recorder->createMessage();
  m_ai->setIsMoveNeedAp(false);  // unlike the player's walk, energy is never given back
  m_ai->setEnergy(10);
  const int frame = m_recorder->getFrameId();
  m_ai->move(110, 101, 5, 4);
  EXPECT_EQ(m_ai->getEnergy(), 6);
  EXPECT_EQ(m_ai->getPoint(), Point(110, 101));
  EXPECT_EQ(m_ai->getAiClac()->getPosition(), Point(110, 101));
  EXPECT_EQ(m_recorder->getFrameId(), frame + 1);
  m_ai->move(120, 101, 0, 9);
  EXPECT_EQ(m_ai->getEnergy(), 0);  // not below 0
  // without energy only the solver follows
  m_ai->move(130, 101, 0, 1);
  EXPECT_EQ(m_ai->getPoint(), Point(120, 101));
  EXPECT_EQ(m_ai->getAiClac()->getPosition(), Point(130, 101));
  EXPECT_EQ(countType(records(), Msg::MOVE), 2);

  m_ai->fallDown(120, 40, 0, 3);
  EXPECT_TRUE(m_ai->m_isLiving);
  m_ai->fallDown(120, 0, 0, 4);
  EXPECT_FALSE(m_ai->m_isLiving);  // fell out
  EXPECT_EQ(countType(records(), Msg::FALL), 2);
  m_ai->m_isLiving = true;

  // the damage query asks for 1 whatever the value
  run("answers['game.get.standalone.hurt'] = function(v) return v.hurtNum * 100 end");
  EXPECT_EQ(m_ai->hurt(m_ai, 55), 100);
}

// The state query of the fall that ends the first turn to the enemy drops the player (the
// scripts held the only claim on it): the turn ends on the held player, which goes after it.
TEST_F(AIPlayerTest, ATurnToTheEnemyOutlivesAScriptThatDropsThePlayer) {
  AIPlayer* doomed = AIPlayer::create();
  doomed->setId(9);
  doomed->setXY(300, 150);  // in the air: the turn's walk report is a fall
  doomed->setGame(m_game);
  doomed->setMap(m_map);
  doomed->setMaxEnergy(200);
  doomed->resetEnergy();
  engine::WeakHandle<AIPlayer> watched(doomed);
  publish("doomed", doomed, "zef::AIPlayer");
  run("answers['game.updateLivingDicInfo'] = function(v) if doomed then doomed:release() doomed = nil end end");
  m_game->timeActionStart();
  m_recorder->createMessage();
  doomed->faceTheEnemy();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(countType(records(), Msg::FALL), 1);
  m_game->timeActionOver();
}

// The state query of a trial flight's landing drops the flier (the scripts held the only claim
// on it): the flying-prop plan goes on with the held flier, which goes after the plan.
TEST_F(AIPlayerTest, AFlightPlanOutlivesAScriptThatDropsTheFlier) {
  AIPlayer* doomed = AIPlayer::create();
  doomed->setId(9);
  doomed->setXY(300, 101);
  doomed->setGame(m_game);
  doomed->setMap(m_map);
  doomed->setIsBeAttackFall(true);  // each landing falls, and the fall asks for the state
  engine::WeakHandle<AIPlayer> watched(doomed);
  publish("doomed", doomed, "zef::AIPlayer");
  run("drops = 0 answers['game.updateLivingDicInfo'] = function(v) "
      "drops = drops + 1 if doomed then doomed:release() doomed = nil end end");
  m_game->timeActionStart();
  m_recorder->createMessage();
  m_recorder->WillDeleteLine();
  zef::logic::ai::AutoAim aim;
  aim.setGame(m_game);
  aim.setMap(m_map);
  int angle = zef::logic::ai::AutoAim::kNoAngle;
  float power = static_cast<float>(zef::logic::ai::AutoAim::kNoPower);
  aim.clacOneFly(doomed, angle, power, {300, 101}, {400, 101}, 0, true, false);
  EXPECT_GE(evalNumber("drops"), 1);
  EXPECT_TRUE(watched.expired());
  m_game->timeActionOver();
}

TEST(HandleSigPipe, WritesItsLine) {
  testing::internal::CaptureStdout();
  handleSigPipe(13);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "SIGPIPE ignored\n");
}

}  // namespace
