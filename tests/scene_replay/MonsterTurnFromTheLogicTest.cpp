// A monster turn recorded by the real logic's monster (fall, walk, stop, bite) played by a battle
// layer against a scripted monster object: the fall move and "fallDown", the walk, the halt at
// the attack until the monster reports it, the damage number, the token 2.0 s after the end.
#include <cmath>

#include "BattleStage.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMgr.h"
#include "MonsterTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/scene/ReplaySupport.h"

using monstertest::Monster;
using Msg = zef::logic::message::BaseMessage;

namespace {

class MonsterTurnFromTheLogicTest : public monstertest::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    run(scenetest::kTestMonsters);
    run("now = 0 tokens = {} answers['game.message.fromui'] = function(m) tokens[#tokens + 1] = now end "
        "answers['game.get.standalone.hurt'] = function(v) return 100 end");
    m_map = flatMap(800, 400, 100);
    m_m = monster("M", 20, 200, 150, m_map);
    auto* move = behaviour<zef::logic::Move>();
    auto* melee = behaviour<zef::logic::ShortAttack>();
    m_m->setMoveAction(move);
    m_m->setAttackAction(melee);
    move->attackDis = 10.0f;
    melee->setAttackDis(1000.0f);
    m_m->setMoveMinDis(7);
    m_m->setMoveMaxDis(7);
    m_m->setAttackAnim("Attack");
  }
  void TearDown() override {
    NpcMgr::sharedNpcMgr()->removeALL();
    engine::Director::getInstance()->purge();
    MonsterTest::TearDown();
  }
  void play(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 0.01f) {
      m_clock += 0.01;
      lua_pushnumber(L, m_clock);
      lua_setglobal(L, "now");
      engine::Director::getInstance()->tick(0.01f);
      lua_getglobal(L, "dueReports");
      ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
      const int n = static_cast<int>(lua_objlen(L, -1));
      std::vector<std::pair<int, std::string>> due;
      for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        lua_getfield(L, -1, "id");
        lua_getfield(L, -2, "action");
        due.push_back({static_cast<int>(lua_tointeger(L, -2)), lua_tostring(L, -1)});
        lua_pop(L, 3);
      }
      lua_pop(L, 1);
      for (auto& r : due) {
        if (NPC* npc = NpcMgr::sharedNpcMgr()->getNpcById(r.first)) npc->onNpcActionComplete(r.second.c_str());
      }
    }
  }
  std::vector<double> callTimes(const std::string& method) {
    std::vector<double> out;
    const int n = static_cast<int>(evalNumber("#monsterCalls"));
    for (int i = 1; i <= n; ++i) {
      if (evalString("monsterCalls[" + std::to_string(i) + "].method") == method) {
        out.push_back(evalNumber("monsterCalls[" + std::to_string(i) + "].t"));
      }
    }
    return out;
  }
  zef::logic::Map* m_map = nullptr;
  Monster* m_m = nullptr;
  double m_clock = 0;
};

TEST_F(MonsterTurnFromTheLogicTest, TheRecordedTurnIsPlayedAgainstTheScriptedMonster) {
  zef::Player* target = hero("T", 3, 600, 101, m_map);
  zef::logic::message::TimeLineMessage* sub = m_m->thinking(target);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->m_MessageList.back()->m_MessageType, Msg::NPC_SHORT_ATTACK);
  // the scripts gather the monsters' lines into the turn, each sent by its monster
  sub->m_MessageSenderID = m_m->getId();
  auto* outer = zef::logic::message::TimeLineMessage::create();
  outer->m_MessageType = Msg::NPC_TIMELINE;
  outer->add(sub);

  ASSERT_TRUE(engine::GLContext::getInstance()->ensure()) << "no OpenGL ES context";
  engine::Layer* mid = nullptr;
  GameMap* layer = replaylogic::startBattleLayer(m_center, mid);
  run("theMonster = makeMonster(20, { Attack = 0.5 })");
  lua_getglobal(L, "theMonster");
  NPC* npc = NPC::create(20, m_lua->registerHandler(-1));
  lua_pop(L, 1);
  npc->setPosition(200, 150);
  mid->addChild(npc, 0, 20 + 200);
  NpcMgr::sharedNpcMgr()->add(npc);
  engine::Node* hero = engine::Node::create();
  hero->setPosition(600, 101);
  mid->addChild(hero, 0, 3 + 200);

  layer->addMessage(outer, false);
  play(1.0f);
  // the fall: the node moved to the ground, then "fallDown"; the walk; the stop
  EXPECT_EQ(npc->getPosition().y, 100);
  EXPECT_EQ(callTimes("fallDown").size(), 1u);
  EXPECT_EQ(callTimes("doMove").size(), 2u);
  std::vector<double> attack;
  for (int i = 1; i <= static_cast<int>(evalNumber("#monsterCalls")); ++i) {
    const std::string c = "monsterCalls[" + std::to_string(i) + "]";
    if (evalString(c + ".method") == "doAction") attack.push_back(evalNumber(c + ".t"));
  }
  ASSERT_FALSE(attack.empty());
  // the report 0.5 s after the attack showed a number over the target (it tells the scripts)
  EXPECT_EQ(evalNumber("(function() local n = 0 for _, e in ipairs(events) do if e.name == "
                       "'triggerJewelryByChangeBlood' then n = n + 1 end end return n end)()"), 1);
  EXPECT_GE(callTimes("resetNPC").size(), 1u);
  play(3.0f);
  ASSERT_EQ(static_cast<int>(evalNumber("#tokens")), 1);
  EXPECT_GT(evalNumber("tokens[1]"), attack.back() + 0.5 + 2.0 - 0.05);
  EXPECT_EQ(layer->m_npcAnalysisCount, 0);
}

}  // namespace
