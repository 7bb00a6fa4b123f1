// The ranged monster attack on a 2000 x 1000 terrain: one whole attack (the aim search and the
// three recorded flights, LuaJIT answering the fighter lists and the damage) against one plain
// monster-shell flight of the same shot in the same run.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <tolua++.h>

#include <set>
#include <string>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Game/PVEGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/Monster/RomoteAttack.h"
#include "Classes/Logic/PhysicsObject/NPCBomb.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/net/XClient.h"
#include "TerrainPictures.h"
#include "bench/support/BattleBenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;

constexpr int kW = 2000;
constexpr int kH = 1000;

// The shell defaults' physics with a hurt radius.
class Kind : public benchsupport::DefaultKind {
 public:
  Kind() : DefaultKind(2) { m_hurtRadius = 60.0f; }
};

void collect(BaseMessage* message, std::set<BaseMessage*>& out) {
  if (message == nullptr || !out.insert(message).second) return;
  if (auto* line = dynamic_cast<TimeLineMessage*>(message)) {
    for (BaseMessage* entry : line->m_MessageList) collect(entry, out);
  }
  if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(message)) collect(fall->m_msg, out);
}

// Frees a recorded tree of lines once.
void freeTree(TimeLineMessage* line) {
  std::set<BaseMessage*> doomed;
  collect(line, doomed);
  for (BaseMessage* message : doomed) message->release();
}

struct World {
  std::string folder;
  zef::logic::Map* map = nullptr;
  zef::logic::MessageCenter* center = nullptr;
  zef::PVEGame* game = nullptr;
  Kind* kind = nullptr;
  zef::logic::Monster* monster = nullptr;
  zef::logic::RomoteAttack* attack = nullptr;
  zef::Player* target = nullptr;
  int angle = zef::logic::ai::AutoAim::kNoAngle;
  float power = 0.0f;

  World() {
    engine::setLogToStderr(false);
    AppHelper::sharedAppHelper()->m_isOnlineGame = false;
    folder = benchsupport::writeFlatTerrain(kW, kH);
    map = benchsupport::loadMap(folder);
    center = zef::logic::MessageCenter::create();
    game = benchsupport::startGame<zef::PVEGame>(center);
    kind = new Kind();

    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua_State* L = benchsupport::openBindings();
    benchsupport::registerStandInTypes(L, {"zef::Player", "Monster"});

    target = zef::Player::create();
    target->setId(3);
    target->setXY(1200, 101);
    target->setRect(-15, 0, 30, 40);
    target->setGame(game);
    monster = zef::logic::Monster::create();
    monster->init();
    monster->setId(20);
    monster->setKind(zef::Living::Enemy_Npc);
    monster->setTeamNumber(1);
    monster->setXY(300, 101);
    monster->setDirection(true);
    monster->setGame(game);
    monster->setMap(map);
    monster->setAction(game->getTimeAction());
    monster->setBombInfo(kind);
    attack = new zef::logic::RomoteAttack();
    monster->setAttackAction(attack);
    attack->setAimPlayer(target);
    attack->setAim();
    attack->getAutoAim()->findFitAngleAndPower(angle, power, monster->getPoint(), target->getPoint(), 0, true, true);

    lua->pushObject(target, "zef::Player");
    lua_setglobal(L, "target");
    luaL_dostring(L,
                  "function channel(name, value) "
                  "  if name == 'game.getOtherLivingList' then value.list:addObject(target) "
                  "  elseif name == 'game.get.standalone.hurt' then return 1 end "
                  "  return 0 end");
    benchsupport::registerChannel("channel");
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

// The whole attack: the aim search, the shell's creation and its three flights with the hits.
void BM_RangedAttack(benchmark::State& state) {
  World& w = world();
  zef::logic::TimeActionMessage* timeline = w.game->getTimeAction();
  int flights = 0;
  for (auto _ : state) {
    w.target->setCurrentBlood(600);
    w.target->m_isLiving = true;
    timeline->createMessageWithType(BaseMessage::NPC_TIMELINE);
    TimeLineMessage* line = w.attack->doSomething();
    if (line != nullptr) {
      for (BaseMessage* m : line->m_MessageList) flights += m->m_MessageType == BaseMessage::NPC_BOMB_MSG ? 1 : 0;
      freeTree(line);
    }
    engine::AutoreleasePool::getInstance()->clear();
  }
  state.counters["flights"] = static_cast<double>(flights) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RangedAttack);

// One recorded flight of the same shot, with its hit.
void BM_MonsterShellFlight(benchmark::State& state) {
  World& w = world();
  zef::logic::TimeActionMessage* timeline = w.game->getTimeAction();
  const engine::Point muzzle = zef::BombObject::getPlayerStartRunningOffsetPos(true, 0.0);
  auto* shell = new zef::logic::NPCBomb();
  shell->setBombInfo(w.kind);
  shell->setOwner(w.monster);
  shell->setGame(w.game);
  shell->setMap(w.map);
  int steps = 0;
  for (auto _ : state) {
    w.target->setCurrentBlood(600);
    w.target->m_isLiving = true;
    timeline->createMessageWithType(BaseMessage::NPC_BOMB_MSG);
    shell->reset();
    shell->updateForceFactor();
    shell->setXY(w.monster->getX() + muzzle.x, w.monster->getY() + muzzle.y);
    shell->setForceAngle(w.power * 20.0, w.angle);
    shell->startMoving();
    TimeLineMessage* line = timeline->getMessage();
    steps += timeline->getFrameId();
    freeTree(line);
    engine::AutoreleasePool::getInstance()->clear();
  }
  shell->release();
  state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonsterShellFlight);

}  // namespace

BENCHMARK_MAIN();
