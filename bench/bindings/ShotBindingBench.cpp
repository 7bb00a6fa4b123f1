// What the script binding adds to a shot: the same whole shot (effect status, weapon and fighters
// asked of LuaJIT, the flight recorded, the merge, the timeline handed to the scripts) fired
// through zef.Player's fire from Lua and through Player::fire from C++, in the same run, on a
// 2000 x 1000 terrain. The figure to read is the ratio of the two times (target: under 1.02).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Player/Player.h"
#include "bench/support/BattleBenchSupport.h"
#include "bench/support/ScriptedShooter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace {

constexpr int kW = 2000;
constexpr int kH = 1000;

struct World {
  lua_State* L = nullptr;
  zef::Player* shooter = nullptr;

  World() {
    engine::setLogToStderr(false);
    zef::logic::Map* map = benchsupport::loadMap(benchsupport::writeFlatTerrain(kW, kH));
    auto* game = benchsupport::startGame<zef::PVPGame>(zef::logic::MessageCenter::create());
    shooter = benchsupport::scriptedShooter(game, map, 300, 101);
    L = engine::LuaEngine::getInstance()->getLuaState();
    luaL_dostring(L, "function shot() shooter:fire(45, 60) end");
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

void afterShot() {
  benchsupport::freeKeptLine();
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
