#pragma once

// Shared test support: a real Lua engine with the engine and game modules open and a channel
// handler that records every event, plus small fighters, monsters, shells and shell kinds.

#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "Classes/net/XClient.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "tests/support/LogCapture.h"

namespace msgtest {

using zef::logic::message::BaseMessage;

// The script side of the channel: every event is kept in the Lua global `events` as
// {name, value, type}; a function in `answers[name]` is called with the value and its result
// returned (it fills query containers).
constexpr const char* kHandlerChunk = R"lua(
events = {}
answers = {}
function channel(name, value)
  events[#events + 1] = {name = name, value = value, type = tolua.type(value)}
  local answer = answers[name]
  if answer then return answer(value) end
  return 0
end
)lua";

class ScriptChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LuaEngine::destroyInstance();
    m_lua = engine::LuaEngine::getInstance();
    L = m_lua->getLuaState();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    run(kHandlerChunk);
    lua_getglobal(L, "channel");
    int handler = m_lua->registerHandler(-1);
    lua_pop(L, 1);
    zef::net::XClient::sharedClient()->registerScriptHandler(handler);
  }

  void TearDown() override {
    zef::net::XClient::sharedClient()->registerScriptHandler(0);
    lua_settop(L, 0);
    engine::AutoreleasePool::getInstance()->clear();
    engine::LuaEngine::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
  }

  void run(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }

  std::string evalString(const std::string& expression) {
    std::string chunk = "return tostring(" + expression + ")";
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + error;
    }
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }

  double evalNumber(const std::string& expression) {
    std::string chunk = "return " + expression;
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
      return -12345;
    }
    double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }

  int eventCount() { return static_cast<int>(evalNumber("#events")); }
  // 1-based, as in Lua
  std::string eventName(int index) { return evalString("events[" + std::to_string(index) + "].name"); }
  std::string eventType(int index) { return evalString("events[" + std::to_string(index) + "].type"); }
  std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= eventCount(); ++i) names.push_back(eventName(i));
    return names;
  }
  // The native message behind an event's value (null when absent or destroyed).
  BaseMessage* eventMessage(int index) {
    std::string chunk = "return events[" + std::to_string(index) + "].value";
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      lua_pop(L, 1);
      return nullptr;
    }
    BaseMessage* message = nullptr;
    if (lua_isuserdata(L, -1)) message = static_cast<BaseMessage*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    return message;
  }

  // Frees what the script side was given by "game.message.fromlogic" events (the scene would):
  // each live message once, a line with its listed messages and the reports of its falls.
  void releaseSentMessages() {
    std::set<BaseMessage*> doomed;
    auto add = [&](BaseMessage* message) {
      if (message == nullptr) return;
      doomed.insert(message);
      if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(message)) {
        if (fall->m_msg != nullptr) doomed.insert(fall->m_msg);
      }
    };
    for (int i = 1; i <= eventCount(); ++i) {
      if (eventName(i) != "game.message.fromlogic") continue;
      BaseMessage* message = eventMessage(i);
      add(message);
      if (auto* line = dynamic_cast<zef::logic::message::TimeLineMessage*>(message)) {
        for (BaseMessage* entry : line->m_MessageList) add(entry);
      }
    }
    run("events = {}");
    for (BaseMessage* message : doomed) message->release();
  }

  engine::LuaEngine* m_lua = nullptr;
  lua_State* L = nullptr;
};

// Frees a line the test took over, with each of its messages (and their fall reports) once.
inline void freeLine(zef::logic::message::TimeLineMessage* line) {
  if (line == nullptr) return;
  std::set<BaseMessage*> doomed;
  for (BaseMessage* entry : line->m_MessageList) {
    if (entry == nullptr) continue;
    doomed.insert(entry);
    if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(entry)) {
      if (fall->m_msg != nullptr) doomed.insert(fall->m_msg);
    }
  }
  line->release();
  for (BaseMessage* message : doomed) message->release();
}

// The fighter's own operations, whatever the fighter base asks of its kinds: nothing.
template <class Base>
class IdleFighter : public Base {
 public:
  void move(int, int, float, int) override {}
  void attack() override {}
  void fallDown(int, int, float, int) override {}
  void moveToRight(bool, int) override {}
  void collideObjects(engine::Array*) override {}
  void fire(float, float, int, int) override {}
  void pass() override {}
  bool takeDamage(int) override { return false; }
  void turnBegin() override {}
  void UpdatePlayerInfo() override {}
};

// A fighter with the state the reports read.
class TestFighter : public IdleFighter<zef::Living> {
 public:
  TestFighter(int id, float px, float py) {
    setId(id);
    setXY(px, py);
  }
};

class TestMonster : public IdleFighter<zef::logic::Monster> {
 public:
  TestMonster(int id, float px, float py) {
    setId(id);
    setXY(px, py);
    setKind(Enemy_Npc);
  }
};

// A shell kind with chosen values.
class TestKind : public zef::BombInfo {
 public:
  explicit TestKind(int resourceId, int motionType = 2) {
    m_bombResourceId = resourceId;
    m_threwID = 11;
    m_explodeID = 12;
    m_craterID = 13;
    m_granuleID = 14;
    m_launchVoice = "launch.mp3";
    m_explodeVoice = "explode.mp3";
    m_isRotate = true;
    m_motionType = motionType;
  }
};

class TestShell : public zef::BombObject {
 public:
  TestShell(int id, zef::Living* owner, zef::BombInfo* kind, float px, float py) {
    setId(id);
    setOwner(owner);
    setBombInfo(kind);
    setXY(px, py);
  }
  // the flight end, whatever the shell base asks of its kinds
  void bomb(engine::Array*) {}
  void outSide() {}
};

}  // namespace msgtest
