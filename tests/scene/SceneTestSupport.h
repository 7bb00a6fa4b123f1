/*
 * Runs each test against its own Lua state and lets the C++ side read back what scripts saw. SetUp
 * loads the recording script, then registers its channel function with the shared XClient, so
 * whatever the client sends there lands in a Lua table. Tests drive the code and then query those
 * tables through the eval and count helpers, which compile small Lua expressions on the same
 * state.
 */
#pragma once

// The scene tests' Lua side: a fresh engine Lua state with the engine's binding module, a
// script channel that records every event ({name, value}) in the global `events`, and one
// script-side monster function `monster(method, ...)` that records its calls in `calls` and
// answers through the table `answers[method]`.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "Classes/Scene/NpcMgr.h"
#include "Classes/net/XClient.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"

namespace scenetest {

// A method with no entry in `answers` makes monster return no value at all, not nil.
constexpr const char* kScriptSide = R"lua(
events = {}
function channel(name, value)
  events[#events + 1] = { name = name, value = value }
  return 0
end
calls = {}
answers = {}
function monster(method, ...)
  calls[#calls + 1] = { method = method, n = select('#', ...), args = { ... } }
  local answer = answers[method]
  if answer then return answer(...) end
end
)lua";

class LuaSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Destroying first means globals and handlers left by an earlier test cannot carry over.
    engine::LuaEngine::destroyInstance();
    m_lua = engine::LuaEngine::getInstance();
    L = m_lua->getLuaState();
    engine::openEngineBindings(L);
    lua_settop(L, 0);
    run(kScriptSide);
    lua_getglobal(L, "channel");
    const int handler = m_lua->registerHandler(-1);
    lua_pop(L, 1);
    zef::net::XClient::sharedClient()->registerScriptHandler(handler);
  }
  void TearDown() override {
    // Monsters and the channel handler go while the Lua state still exists; the second pool clear
    // frees what closing the state autoreleases.
    NpcMgr::sharedNpcMgr()->removeALL();
    zef::net::XClient::sharedClient()->registerScriptHandler(0);
    lua_settop(L, 0);
    engine::AutoreleasePool::getInstance()->clear();
    engine::LuaEngine::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
  }

  void run(const std::string& chunk) {
    // A failed assert returns from run() only, so the caller carries on. Success empties the whole
    // stack, including values the caller had pushed.
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    lua_settop(L, 0);
  }
  std::string evalString(const std::string& expression) {
    const int top = lua_gettop(L);
    // tostring lets nil and booleans through as text: "1 == 1" gives "true". A Lua error comes
    // back as "error: ..." without failing the test.
    std::string chunk = "return tostring(" + expression + ")";
    std::string value = luaL_dostring(L, chunk.c_str()) != 0 ? std::string("error: ") + lua_tostring(L, -1)
                                                              : lua_tostring(L, -1);
    lua_settop(L, top);
    return value;
  }
  double evalNumber(const std::string& expression) {
    const int top = lua_gettop(L);
    std::string chunk = "return " + expression;
    double value = -12345;
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
    } else {
      // Nil and booleans convert to 0, so a flag has to be asked for as "flag and 1 or 0".
      value = lua_tonumber(L, -1);
    }
    lua_settop(L, top);
    return value;
  }
  // A handler id of the script-side monster function.
  int monsterHandler() {
    lua_getglobal(L, "monster");
    const int handler = m_lua->registerHandler(-1);
    lua_pop(L, 1);
    return handler;
  }
  int countEvents(const std::string& name) {
    // Wrapping the loop in a function called at once makes it an expression that evalNumber can
    // return. The name sits in single quotes and must not contain one.
    return static_cast<int>(evalNumber("(function() local n = 0 for _, e in ipairs(events) do if e.name == '" +
                                       name + "' then n = n + 1 end end return n end)()"));
  }
  int countCalls(const std::string& method) {
    return static_cast<int>(evalNumber("(function() local n = 0 for _, c in ipairs(calls) do if c.method == '" +
                                       method + "' then n = n + 1 end end return n end)()"));
  }

  engine::LuaEngine* m_lua = nullptr;
  lua_State* L = nullptr;
};

}  // namespace scenetest
