#pragma once

// The replay tests' battle: a running scene holding a battle layer with its MidLayer, the game
// module open in Lua, a channel that snapshots what the tests read of each event at the moment
// it is sent (virtual time `now`, message type and stamp, token pass flag, explosion point), and
// a logic protocol that hands tokens to a real message center.

#include <vector>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/BulletThread.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMessageAnalysis.h"
#include "Classes/Scene/NpcMgr.h"
#include "SceneRenderSupport.h"
#include "engine/base/Array.h"
#include "engine/bindings/ToluaSupport.h"
#include "engine/scene/Layer.h"

namespace scenetest {

constexpr const char* kReplayChannel = R"lua(
now = 0
events = {}
function channel(name, value)
  local e = { name = name, t = now, value = value }
  if name == 'gamemap.addMessage' then
    e.type = value.message.m_MessageType
    e.stamp = value.message.m_TimesTamp
    e.bomb = value.message.m_BombId
  elseif name == 'game.message.fromui' then
    e.pass = value.m_IsPass
    e.type = value.m_MessageType
  elseif name == 'game.bombBomb' then
    e.bulletId = value.bulletId
    e.x = value.message.m_pos.x
    e.y = value.message.m_pos.y
  end
  events[#events + 1] = e
  local answer = answers[name]
  if answer then return answer(value) end
  return 0
end
)lua";

// A test monster: a Lua function (method name first) that records its calls with the time and,
// for an action named in `delays`, reports it done that many seconds later (the test's clock
// hands due reports to the node, as the scripts' binding would); a global `monsterHook`, when
// set, runs inside every call.
constexpr const char* kTestMonsters = R"lua(
monsterCalls = {}
reports = {}
function makeMonster(id, delays)
  return function(method, ...)
    local args = { ... }
    monsterCalls[#monsterCalls + 1] = { id = id, method = method, t = now, a = args[1] }
    if method == 'doAction' and delays[args[1]] then
      reports[#reports + 1] = { id = id, action = args[1], at = now + delays[args[1]] }
    end
    if monsterHook then monsterHook(method, ...) end
  end
end
function dueReports()
  local due = {}
  local rest = {}
  for _, r in ipairs(reports) do
    if r.at <= now + 1e-6 then due[#due + 1] = r else rest[#rest + 1] = r end
  end
  reports = rest
  return due
end
)lua";

class ReplayTest : public SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    tolua_Velmor_open(L);
    // bullets read their rows through the scripts' query module (no game data here: no rows)
    SQLiteDB::RegisterLib(L);
    lua_settop(L, 0);
    m_lua->addSearchPath(VELMOR_SOURCE_DIR "/tests/data/lua");
    UtilityDB::purgeUtilityDB();
    UtilityDB::sharedUtilityDB();
    run(kReplayChannel);
    run(kTestMonsters);
    lua_getglobal(L, "channel");
    zef::net::XClient::sharedClient()->registerScriptHandler(m_lua->registerHandler(-1));
    lua_pop(L, 1);
    s_current = this;
    lua_register(L, "dropLayer", &ReplayTest::dropLayerFromLua);
    center = zef::logic::MessageCenter::create();
    newBattle();
  }
  // A fresh battle layer with its MidLayer on the stage (after the last one was dropped).
  void newBattle() {
    layer = GameMap::create();
    layer->retain();
    layer->init(nullptr);
    mid = engine::Layer::create();
    layer->addChild(mid);
    layer->setMidLayer(mid);
    layer->setGameLogicProtocol(center);
    scene->addChild(layer);
    engine::AutoreleasePool::getInstance()->clear();  // the stage and the test hold it
  }
  void TearDown() override {
    s_current = nullptr;
    if (layer != nullptr) {
      layer->removeFromParentAndCleanup(true);
      ENGINE_SAFE_RELEASE_NULL(layer);
    }
    for (size_t i = 0; i < owned.size(); ++i) {
      if (zef::logic::message::BaseMessage::isAlive(owned[i], ownedIds[i])) owned[i]->release();
    }
    engine::AutoreleasePool::getInstance()->clear();
    if (center != nullptr) center->release();
    UtilityDB::purgeUtilityDB();
    SceneRenderTest::TearDown();
  }
  // What the scripts do when they end the battle inside a call: the layer leaves the stage and
  // the test's hold goes, so the layer (with MidLayer) is freed once nothing else holds it.
  void dropLayer() {
    if (layer == nullptr) return;
    layer->removeFromParentAndCleanup(true);
    ENGINE_SAFE_RELEASE_NULL(layer);
    mid = nullptr;
  }
  static int dropLayerFromLua(lua_State*) {
    if (s_current != nullptr) s_current->dropLayer();
    return 0;
  }
  // Puts the message into the Lua global `name` (the scripts' value of it, as an event gives).
  void toLua(const char* name, zef::logic::message::BaseMessage* m) {
    engine::toluaPushUsertype(L, m, "BaseMessage");
    lua_setglobal(L, name);
  }
  // Advances the virtual clock, keeping `now` in Lua.
  void play(float seconds, float dt = 0.01f) {
    while (seconds > 1e-6f) {
      const float step = seconds < dt ? seconds : dt;
      clock += step;
      lua_pushnumber(L, clock);
      lua_setglobal(L, "now");
      engine::Director::getInstance()->tick(step);
      deliverReports();
      seconds -= step;
    }
  }
  // Hands the monsters' due reports to their nodes.
  void deliverReports() {
    lua_getglobal(L, "dueReports");
    if (lua_pcall(L, 0, 1, 0) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
      return;
    }
    std::vector<std::pair<int, std::string>> due;
    const int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, -1, i);
      lua_getfield(L, -1, "id");
      lua_getfield(L, -2, "action");
      due.push_back({static_cast<int>(lua_tointeger(L, -2)), lua_tostring(L, -1)});
      lua_pop(L, 3);
    }
    lua_pop(L, 1);
    for (const auto& r : due) {
      if (NPC* npc = NpcMgr::sharedNpcMgr()->getNpcById(r.first)) npc->onNpcActionComplete(r.second.c_str());
    }
  }
  // A registered monster node in MidLayer (tag id + 200) whose actions report after the delays
  // (a Lua table text such as "{ Attack = 0.5 }").
  NPC* monster(int id, engine::Point at, const std::string& delays) {
    run("theMonster = makeMonster(" + std::to_string(id) + ", " + delays + ")");
    lua_getglobal(L, "theMonster");
    const int handler = m_lua->registerHandler(-1);
    lua_pop(L, 1);
    NPC* npc = NPC::create(id, handler);
    npc->setPosition(at);
    mid->addChild(npc, 0, id + 200);
    NpcMgr::sharedNpcMgr()->add(npc);
    return npc;
  }
  // Times of the monster's calls of the method (and first argument when given).
  std::vector<double> calls(int id, const std::string& method, const std::string& arg = "") {
    std::vector<double> result;
    const int n = static_cast<int>(evalNumber("#monsterCalls"));
    for (int i = 1; i <= n; ++i) {
      const std::string c = "monsterCalls[" + std::to_string(i) + "]";
      if (evalNumber(c + ".id") != id || evalString(c + ".method") != method) continue;
      if (!arg.empty() && evalString(c + ".a") != arg) continue;
      result.push_back(evalNumber(c + ".t"));
    }
    return result;
  }
  // A fighter node in MidLayer (tag id + 200).
  engine::Node* fighter(int id, engine::Point at) {
    engine::Node* node = engine::Node::create();
    node->setPosition(at);
    mid->addChild(node, 0, id + 200);
    return node;
  }
  template <typename T>
  T* message(unsigned int type, int stamp = -1, int bomb = -1, int sender = -1) {
    T* m = T::create();
    m->m_MessageType = static_cast<zef::logic::message::BaseMessage::MessageType>(type);
    m->m_TimesTamp = stamp;
    m->m_BombId = bomb;
    m->m_MessageSenderID = sender;
    return m;
  }
  // A message the test frees at its end unless the layer has freed it.
  template <typename T>
  T* free_later(T* m) {
    owned.push_back(m);
    ownedIds.push_back(m->getID());
    return m;
  }
  // Times of the events of the name (and message type for "gamemap.addMessage", -1 any).
  std::vector<double> times(const std::string& name, int type = -1) {
    std::vector<double> result;
    const int n = static_cast<int>(evalNumber("#events"));
    for (int i = 1; i <= n; ++i) {
      const std::string e = "events[" + std::to_string(i) + "]";
      if (evalString(e + ".name") != name) continue;
      if (type != -1 && evalNumber(e + ".type or -1") != type) continue;
      result.push_back(evalNumber(e + ".t"));
    }
    return result;
  }
  std::string field(const std::string& name, int nth, const std::string& key) {
    return evalString("(function() local k = 0 for _, e in ipairs(events) do if e.name == '" + name +
                      "' then k = k + 1 if k == " + std::to_string(nth) + " then return e." + key +
                      " end end end return 'none' end)()");
  }

  static inline ReplayTest* s_current = nullptr;
  zef::logic::MessageCenter* center = nullptr;
  GameMap* layer = nullptr;
  engine::Layer* mid = nullptr;
  double clock = 0;
  std::vector<zef::logic::message::BaseMessage*> owned;
  std::vector<unsigned int> ownedIds;
};

}  // namespace scenetest
