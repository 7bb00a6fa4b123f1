#pragma once

// A real Lua engine with the engine and game modules and the check helpers open; Lua chunks run
// as in the test files (check, checkEquals, checkError), and the fighters of the message tests.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "MessageTestSupport.h"
#include "tests/support/LuaCheckHelpers.h"

namespace bindingtest {

// The test fighter, recording its own moves and falls.
class RecordingFighter : public msgtest::TestFighter {
 public:
  RecordingFighter(int id, float px, float py) : TestFighter(id, px, py) {}
  void move(int x, int y, float angle, int step) override {
    moves.push_back({x, y, angle, step});
  }
  void fallDown(int x, int y, float angle, int count) override {
    falls.push_back({x, y, angle, count});
  }
  struct Report {
    int x;
    int y;
    float angle;
    int count;
  };
  std::vector<Report> moves;
  std::vector<Report> falls;
};

class BindingTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    run(kLuaCheckHelpers);
  }

  // Runs the chunk; a Lua error fails the test with its text.
  void lua(const std::string& chunk) {
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  // An engine object as the global name, pushed as the scripts get it.
  void setGlobal(const char* name, engine::Ref* object, const char* type) {
    m_lua->pushObject(object, type);
    lua_setglobal(L, name);
  }
  // Handler ids that still name a function, among all ids handed out so far.
  int liveHandlerCount() {
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    const int last = m_lua->registerHandler(-1);
    lua_pop(L, 1);
    m_lua->removeHandler(last);
    int count = 0;
    for (int id = 1; id < last; ++id) {
      if (engine::LuaEngine::pushFunctionByHandler(L, id)) {
        ++count;
        lua_pop(L, 1);
      }
    }
    return count;
  }
};

}  // namespace bindingtest
