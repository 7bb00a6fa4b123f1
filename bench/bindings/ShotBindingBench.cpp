// What the script binding adds to a shot: the same whole shot (effect status, weapon and fighters
// asked of LuaJIT, the flight recorded, the merge, the timeline handed to the scripts) fired
// through zef.Player's fire from Lua and through Player::fire from C++, in the same run, on a
// 2000 x 1000 terrain. The figure to read is the ratio of the two times (target: under 1.02).
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <tolua++.h>

#include <set>
#include <string>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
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

// A kind made in code with the shell defaults' physics.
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
  lua_State* L = nullptr;
  zef::Player* shooter = nullptr;

  World() {
    engine::setLogToStderr(false);
    const std::string folder = terrain_test::makeTempFolder();
    terrain_test::Picture fore(kW, kH, true);
    for (int r = kH - 100; r < kH; ++r)
      for (int c = 0; c < kW; ++c) fore.set(c, r, 120, 90, 60, 255);
    terrain_test::writeFile(folder + "/fore.png", terrain_test::encodePng(fore));
    zef::logic::Map* map = zef::logic::Map::create();
    map->init(folder + "/fore.png", "", true);
    auto* center = zef::logic::MessageCenter::create();
    auto* game = new zef::PVPGame();
    game->setMessageCenter(center);
    game->initGame(nullptr);

    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    L = lua->getLuaState();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    lua_register(L, "keepLine", luaKeepLine);

    shooter = zef::Player::create();
    shooter->setId(1);
    shooter->setXY(300, 101);
    shooter->setDirection(true);
    shooter->setGame(game);
    shooter->setMap(map);
    shooter->m_bombInfo = new Kind();
    lua->pushObject(shooter, "zef::Player");
    lua_setglobal(L, "shooter");
    lua->pushObject(shooter->m_bombInfo, "zef::BombInfo");
    lua_setglobal(L, "weapon");
    luaL_dostring(L,
                  "function channel(name, value) "
                  "  if name == 'game.get.playerEffectStatus' then "
                  "    value.dic:setObject(engine.String:create('1'), 'getAtkTimes') "
                  "  elseif name == 'player.get.currentUserBombInfo' then value.array:addObject(weapon) "
                  "  elseif name == 'game.getLivingList' then value:addObject(shooter) "
                  "  elseif name == 'game.message.fromlogic' then keepLine(value) end "
                  "  return 0 end "
                  "function shot() shooter:fire(45, 60) end");
    lua_getglobal(L, "channel");
    zef::net::XClient::sharedClient()->registerScriptHandler(lua->registerHandler(-1));
    lua_pop(L, 1);
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

void afterShot() {
  freeLine();
  engine::AutoreleasePool::getInstance()->clear();
}

// The shot called from C++.
void BM_FireFromCpp(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    w.shooter->fire(45.0f, 60.0f, 0, 0);
    afterShot();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireFromCpp);

// The same shot called from Lua through the binding.
void BM_FireFromLua(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    lua_getglobal(w.L, "shot");
    if (lua_pcall(w.L, 0, 0, 0) != 0) {
      state.SkipWithError(lua_tostring(w.L, -1));
      lua_pop(w.L, 1);
      break;
    }
    afterShot();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireFromLua);

}  // namespace

BENCHMARK_MAIN();
