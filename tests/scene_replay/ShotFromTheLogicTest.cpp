// A shot recorded by the real logic (a player's fire through the recorder) replayed by a battle
// layer on the virtual clock: the wait for the shooter, the explosions handed to the scripts
// where the logic's shells burst and dug, the token after the list ends, every message freed.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleStage.h"
#include "Classes/Scene/GameMap.h"
#include "PlayerTestSupport.h"
#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using Msg = zef::logic::message::BaseMessage;

namespace {

// The scripts' part of an explosion: the recorder notes where the shell burst.
zef::logic::TimeActionMessage* g_recorder = nullptr;
std::vector<engine::Point> g_burstPoints;
int luaRecordBomb(lua_State* L) {
  auto* shell = dynamic_cast<zef::BombObject*>(static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr)));
  if (shell == nullptr || g_recorder == nullptr) return 0;
  g_burstPoints.push_back(shell->getPoint());
  g_recorder->bombBomb(shell);
  return 0;
}

class ShotFromTheLogicTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // a shell kind without wind, gravity or air: it flies straight to the wall
    useGameData("INSERT INTO BulletData VALUES (60, 1, 2, 0, 4, 10, 20, 1, 0, 0, 0, 'l', 'e', 0, 0, 0, 0, 10, '', '');"
                "INSERT INTO GoodsData VALUES (600, 'straight', 1, 0, '60', 0, 0);");
    g_recorder = m_recorder;
    g_burstPoints.clear();
    lua_register(L, "recordBomb", luaRecordBomb);
    run("answers['SimpleBomb.bomb'] = function(v) recordBomb(v['bomb.object']) end");
    run("now = 0 bombs = {} tokens = {} lines = {} "
        "answers['game.bombBomb'] = function(v) bombs[#bombs + 1] = { x = v.message.m_pos.x, y = v.message.m_pos.y, t = now } end "
        "answers['game.message.fromui'] = function(m) tokens[#tokens + 1] = { pass = m.m_IsPass, t = now } end "
        "answers['gamemap.addMessage'] = function(v) lines[#lines + 1] = { type = v.message.m_MessageType, "
        "stamp = v.message.m_TimesTamp, t = now } end");
    m_map = loadMap(800, 1000, [](int x, int y) { return y <= 100 || x >= 600 || x <= 20; });
    m_shooter = player("shooter", 1, 100, 101, m_map);
    m_shooter->setDirection(true);
    m_shooter->loadBombInfo(600, false);
    answerWeapon(m_shooter->m_bombInfo);
    answerStatus("getAtkTimes = '2'");
  }
  void play(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 0.01f) {
      m_clock += 0.01;
      lua_pushnumber(L, m_clock);
      lua_setglobal(L, "now");
      engine::Director::getInstance()->tick(0.01f);
    }
  }
  zef::logic::Map* m_map = nullptr;
  zef::Player* m_shooter = nullptr;
  double m_clock = 0;
};

TEST_F(ShotFromTheLogicTest, TheRecordedShotIsActedOutAndTheTokenPasses) {
  ASSERT_TRUE(engine::GLContext::getInstance()->ensure()) << "no OpenGL ES context";
  engine::Layer* mid = nullptr;
  GameMap* layer = replaylogic::startBattleLayer(m_center, mid);
  engine::Node* shooterNode = engine::Node::create();
  shooterNode->setPosition(100, 101);
  mid->addChild(shooterNode, 0, 1 + 200);

  m_shooter->fire(40, 10, 0, 0);
  ASSERT_FALSE(playertest::keptLines().empty());
  zef::logic::message::TimeLineMessage* line = playertest::keptLines().back();
  playertest::keptLines().pop_back();  // the layer takes it over
  std::vector<engine::Point> bursts;
  int lastStamp = 0;
  for (Msg* m : line->m_MessageList) {
    if (m->m_MessageType == Msg::BOMB_BOMB) {
      bursts.push_back(dynamic_cast<zef::logic::message::BombInfoMessage*>(m)->m_pos);
    }
    lastStamp = std::max(lastStamp, m->m_TimesTamp);
  }
  ASSERT_EQ(bursts.size(), 2u);
  std::vector<std::pair<Msg*, unsigned int>> watched{{line, line->getID()}};
  for (Msg* m : line->m_MessageList) watched.push_back({m, m->getID()});

  layer->addMessage(line, false);
  play(0.5f);
  // waiting at BOMB_CREATE until the shooter's animation ends
  const int before = static_cast<int>(evalNumber("#lines"));
  play(0.5f);
  EXPECT_EQ(static_cast<int>(evalNumber("#lines")), before);
  EXPECT_EQ(static_cast<int>(evalNumber("#bombs")), 0);
  // the scripts end the shooter's attack animation for each shell of the burst
  for (int shell = 0; shell < 4; ++shell) {
    if (layer->getPendingBullets()->count() > 0) layer->afterAvatarAnimation(0);
    play(lastStamp * 0.03f + 0.5f);
  }
  play(2.0f);
  ASSERT_EQ(static_cast<int>(evalNumber("#bombs")), 2);
  for (int i = 0; i < 2; ++i) {
    const std::string b = "bombs[" + std::to_string(i + 1) + "]";
    const double x = evalNumber(b + ".x");
    const double y = evalNumber(b + ".y");
    bool matched = false;
    for (const engine::Point& p : bursts) matched = matched || (std::fabs(x - p.x) <= 2 && std::fabs(y - p.y) <= 2);
    EXPECT_TRUE(matched) << i;
    // where the logic's shell burst
    bool atShell = false;
    for (const engine::Point& p : g_burstPoints) atShell = atShell || (std::fabs(x - p.x) <= 2 && std::fabs(y - p.y) <= 2);
    EXPECT_TRUE(atShell) << x << "," << y;
  }
  ASSERT_EQ(static_cast<int>(evalNumber("#tokens")), 1);
  EXPECT_EQ(evalNumber("tokens[1].pass and 1 or 0"), 0);
  EXPECT_FALSE(layer->m_isTimeLineMsg);
  for (auto& w : watched) EXPECT_FALSE(Msg::isAlive(w.first, w.second));
  engine::Director::getInstance()->purge();
}

}  // namespace
