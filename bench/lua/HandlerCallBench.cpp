// One call into Lua by handler id with two arguments (LuaEngine::executeFunctionByHandler)
// against a raw lua_pcall of the same function. The ratio of the two is the cost of the
// handler lookup, the __G__TRACKBACK__ lookup, the result conversion and the stack restore.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "engine/lua/LuaEngine.h"

namespace {

const char* kFunction = "function(a, b) return a + b end";

int defineHandler(engine::LuaEngine* luaEngine) {
  lua_State* L = luaEngine->getLuaState();
  luaL_dostring(L, (std::string("benchFunction = ") + kFunction).c_str());
  lua_getglobal(L, "benchFunction");
  int handler = luaEngine->registerHandler(-1);
  lua_pop(L, 1);
  return handler;
}

void BM_CallByHandlerId(benchmark::State& state) {
  engine::LuaEngine* luaEngine = engine::LuaEngine::getInstance();
  int handler = defineHandler(luaEngine);
  int i = 0;
  for (auto _ : state) {
    luaEngine->pushInt(i);
    luaEngine->pushInt(1);
    int result = luaEngine->executeFunctionByHandler(handler, 2);
    benchmark::DoNotOptimize(result);
    ++i;
  }
  luaEngine->removeHandler(handler);
}
BENCHMARK(BM_CallByHandlerId);

void BM_CallByHandlerIdWithTraceback(benchmark::State& state) {
  engine::LuaEngine* luaEngine = engine::LuaEngine::getInstance();
  luaEngine->executeString("function __G__TRACKBACK__(msg) return msg end");
  int handler = defineHandler(luaEngine);
  int i = 0;
  for (auto _ : state) {
    luaEngine->pushInt(i);
    luaEngine->pushInt(1);
    int result = luaEngine->executeFunctionByHandler(handler, 2);
    benchmark::DoNotOptimize(result);
    ++i;
  }
  luaEngine->removeHandler(handler);
  luaEngine->executeString("__G__TRACKBACK__ = nil");
}
BENCHMARK(BM_CallByHandlerIdWithTraceback);

void BM_RawPcall(benchmark::State& state) {
  engine::LuaEngine* luaEngine = engine::LuaEngine::getInstance();
  lua_State* L = luaEngine->getLuaState();
  luaL_dostring(L, (std::string("benchFunction = ") + kFunction).c_str());
  lua_getglobal(L, "benchFunction");
  int functionIndex = lua_gettop(L);
  int i = 0;
  for (auto _ : state) {
    lua_pushvalue(L, functionIndex);
    lua_pushinteger(L, i);
    lua_pushinteger(L, 1);
    lua_pcall(L, 2, 1, 0);
    int result = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    benchmark::DoNotOptimize(result);
    ++i;
  }
  lua_settop(L, 0);
}
BENCHMARK(BM_RawPcall);

}  // namespace

BENCHMARK_MAIN();
