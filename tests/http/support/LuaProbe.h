#pragma once

#include <lua.hpp>

#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/lua/LuaEngine.h"

namespace velmortest {

// Lua helpers for handler tests: handlers record their calls in the global table `events`,
// each with the frame number (`frameNo()`) and whether it ran on the main thread (`onMain()`).
class LuaProbe {
 public:
  LuaProbe() {
    s_main = std::this_thread::get_id();
    lua_State* L = state();
    lua_register(L, "frameNo", [](lua_State* L) -> int {
      lua_pushnumber(L, static_cast<double>(engine::Director::getInstance()->getTotalFrames()));
      return 1;
    });
    lua_register(L, "onMain", [](lua_State* L) -> int {
      lua_pushboolean(L, std::this_thread::get_id() == s_main);
      return 1;
    });
    run("events = {}");
  }

  static lua_State* state() { return engine::LuaEngine::getInstance()->getLuaState(); }
  static int run(const std::string& code) { return engine::LuaEngine::getInstance()->executeString(code.c_str()); }
  // A handler id for the function the chunk returns.
  static int handler(const std::string& chunk) {
    lua_State* L = state();
    int top = lua_gettop(L);
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      lua_settop(L, top);
      return 0;
    }
    int id = engine::LuaEngine::getInstance()->registerHandler(-1);
    lua_settop(L, top);
    return id;
  }
  static std::string str(const std::string& expression) {
    lua_State* L = state();
    int top = lua_gettop(L);
    std::string out;
    if (luaL_loadstring(L, ("return " + expression).c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0) {
      size_t n = 0;
      const char* s = lua_tolstring(L, -1, &n);
      if (s) out.assign(s, n);
    }
    lua_settop(L, top);
    return out;
  }
  static double num(const std::string& expression) {
    lua_State* L = state();
    int top = lua_gettop(L);
    double out = -12345;
    if (luaL_loadstring(L, ("return " + expression).c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0)
      out = lua_tonumber(L, -1);
    lua_settop(L, top);
    return out;
  }

 private:
  static inline std::thread::id s_main;
};

}  // namespace velmortest
