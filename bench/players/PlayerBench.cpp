// The aim solver and whole shots on a 2000 x 1000 terrain: solves for a reachable and for an
// unreachable (buried) target against one plain simulated route in the same run, and whole
// player shots with LuaJIT answering the channel (effect status, weapon, fighters, the timeline).
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <tolua++.h>

#include <set>
#include <string>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/net/XClient.h"
#include "TerrainPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

constexpr int kW = 2000;
constexpr int kH = 1000;
const engine::Point kFrom(300, 101);
const engine::Point kReachable(1200, 115);
const engine::Point kBuried(1200, 40);

class Kind : public zef::BombInfo {
 public:
  Kind() {
    m_bombResourceId = 1;
    m_mass = 10.0f;
    m_gravityFactor = 70.0f;
    m_windFactor = 240.0f;
    m_airFactor = 1.0f;
  }
};

zef::logic::message::TimeLineMessage* g_line = nullptr;

int luaKeepLine(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  if (auto* line = dynamic_cast<zef::logic::message::TimeLineMessage*>(ref)) g_line = line;
  return 0;
}

// Frees the line the scripts were handed, with its messages and the falls' reports.
void freeLine() {
  if (g_line == nullptr) return;
  std::set<zef::logic::message::BaseMessage*> doomed;
  for (auto* m : g_line->m_MessageList) {
    if (m == g_line) continue;
    doomed.insert(m);
    if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(m)) {
      if (fall->m_msg != nullptr) doomed.insert(fall->m_msg);
    }
  }
  g_line->release();
  for (auto* m : doomed) m->release();
  g_line = nullptr;
}

struct World {
  std::string folder;
  zef::logic::Map* map = nullptr;
  zef::logic::MessageCenter* center = nullptr;
  zef::PVPGame* game = nullptr;
  Kind* kind = nullptr;
  zef::logic::ai::AutoAim* aim = nullptr;
  zef::Player* shooter = nullptr;

  World() {
    engine::setLogToStderr(false);
    folder = terrain_test::makeTempFolder();
    terrain_test::Picture fore(kW, kH, true);
    for (int r = kH - 100; r < kH; ++r)
      for (int c = 0; c < kW; ++c) fore.set(c, r, 120, 90, 60, 255);
    terrain_test::writeFile(folder + "/fore.png", terrain_test::encodePng(fore));
    map = zef::logic::Map::create();
    map->init(folder + "/fore.png", "", true);
    center = zef::logic::MessageCenter::create();
    game = new zef::PVPGame();
    game->setMessageCenter(center);
    game->initGame(nullptr);
    kind = new Kind();
    aim = new zef::logic::ai::AutoAim();
    aim->setGame(game);
    aim->setMap(map);
    aim->setWeaponInfo(kind);

    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua_State* L = lua->getLuaState();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    lua_register(L, "keepLine", luaKeepLine);

    shooter = zef::Player::create();
    shooter->setId(1);
    shooter->setXY(kFrom.x, kFrom.y);
    shooter->setDirection(true);
    shooter->setGame(game);
    shooter->setMap(map);
    shooter->m_bombInfo = new Kind();
    lua->pushObject(shooter, "zef::Player");
    lua_setglobal(L, "shooter");
    lua->pushObject(kind, "zef::BombInfo");
    lua_setglobal(L, "weapon");
    luaL_dostring(L,
                  "function channel(name, value) "
                  "  if name == 'game.get.playerEffectStatus' then "
                  "    value.dic:setObject(engine.String:create('1'), 'getAtkTimes') "
                  "  elseif name == 'player.get.currentUserBombInfo' then value.array:addObject(weapon) "
                  "  elseif name == 'game.getLivingList' then value:addObject(shooter) "
                  "  elseif name == 'game.message.fromlogic' then keepLine(value) end "
                  "  return 0 end");
    lua_getglobal(L, "channel");
    zef::net::XClient::sharedClient()->registerScriptHandler(lua->registerHandler(-1));
    lua_pop(L, 1);
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

// One simulated route of a solve: 45 degrees at power 60 to the reachable target's side.
void BM_ClacRoute(benchmark::State& state) {
  World& w = world();
  int result = 0;
  for (auto _ : state) result = w.aim->clacRoute(60.0f, 45.0f, kFrom, kReachable, true, false);
  benchmark::DoNotOptimize(result);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClacRoute);

void solve(benchmark::State& state, engine::Point target) {
  World& w = world();
  int found = 0;
  for (auto _ : state) {
    int angle = zef::logic::ai::AutoAim::kNoAngle;
    float power = static_cast<float>(zef::logic::ai::AutoAim::kNoPower);
    w.aim->findFitAngleAndPower(angle, power, kFrom, target, 0, true, false);
    found += angle != zef::logic::ai::AutoAim::kNoAngle ? 1 : 0;
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
void BM_SolveReachable(benchmark::State& state) { solve(state, kReachable); }
void BM_SolveUnreachable(benchmark::State& state) { solve(state, kBuried); }
BENCHMARK(BM_SolveReachable);
BENCHMARK(BM_SolveUnreachable);

// A whole shot: effect status, weapon and fighters asked of LuaJIT, the flight recorded, the
// merge and the timeline handed to the scripts.
void BM_FireShot(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    w.shooter->fire(45.0f, 60.0f, 0, 0);
    freeLine();
    engine::AutoreleasePool::getInstance()->clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireShot);

}  // namespace

BENCHMARK_MAIN();
