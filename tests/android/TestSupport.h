#pragma once

#include <stdlib.h>

#include <mutex>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "tests/support/LogCapture.h"

// Runs a chunk that must succeed.
inline void runLua(const std::string& code) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  if (luaL_dostring(L, code.c_str()) != 0) {
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    throw std::runtime_error(message);
  }
  lua_settop(L, 0);
}

// A handler id for the function that the expression evaluates to.
inline int luaHandler(const std::string& functionExpression) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  luaL_dostring(L, ("return " + functionExpression).c_str());
  int handler = engine::LuaEngine::getInstance()->registerHandler(-1);
  lua_settop(L, 0);
  return handler;
}

// A fixed time zone for the test's life.
class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* tz) {
    const char* old = getenv("TZ");
    m_had = old != nullptr;
    if (old) m_old = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FixedTimeZone() {
    if (m_had) {
      setenv("TZ", m_old.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool m_had;
  std::string m_old;
};
