// A bound getter (zef.Physics getX) and a bound two-number setter (setXY) called from Lua,
// against plain Lua functions doing the same on a Lua table, in the same run. Each iteration
// runs a Lua loop of 1000 calls; the ratio of the bound to the plain figures is the cost of the
// generated glue (argument checks, conversions, the self check, the push).

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/Physics.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"

namespace {

constexpr const char* kLoops = R"lua(
plain = {x = 0, y = 0}
function plain.getX(self) return self.x end
function plain.setXY(self, x, y) self.x = x self.y = y end
function getterLoop(o)
  local sum = 0
  for i = 1, 1000 do sum = sum + o:getX() end
  return sum
end
function setterLoop(o)
  for i = 1, 1000 do o:setXY(i, 2) end
end
)lua";

struct Fixture {
  Fixture() {
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    L = lua->getLuaState();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    luaL_dostring(L, kLoops);
    physics = new zef::Physics();
    lua->pushObject(physics, "zef::Physics");
    lua_setglobal(L, "bound");
  }
  ~Fixture() {
    lua_pushnil(L);
    lua_setglobal(L, "bound");
    physics->release();
  }
  void call(const char* loop, const char* object) {
    lua_getglobal(L, loop);
    lua_getglobal(L, object);
    lua_call(L, 1, 0);
  }
  lua_State* L;
  zef::Physics* physics;
};

Fixture& fixture() {
  static Fixture* instance = new Fixture();
  return *instance;
}

void run(benchmark::State& state, const char* loop, const char* object) {
  Fixture& f = fixture();
  for (auto _ : state) f.call(loop, object);
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_BoundGetter(benchmark::State& state) { run(state, "getterLoop", "bound"); }
void BM_PlainGetter(benchmark::State& state) { run(state, "getterLoop", "plain"); }
void BM_BoundTwoNumberSetter(benchmark::State& state) { run(state, "setterLoop", "bound"); }
void BM_PlainTwoNumberSetter(benchmark::State& state) { run(state, "setterLoop", "plain"); }
BENCHMARK(BM_BoundGetter);
BENCHMARK(BM_PlainGetter);
BENCHMARK(BM_BoundTwoNumberSetter);
BENCHMARK(BM_PlainTwoNumberSetter);

}  // namespace

BENCHMARK_MAIN();
