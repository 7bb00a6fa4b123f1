#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Node.h"
#include "tests/support/LogCapture.h"

using engine::LuaEngine;

namespace {

class LuaEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LuaEngine::destroyInstance();
    m_engine = LuaEngine::getInstance();
    L = m_engine->getLuaState();
  }
  void TearDown() override { LuaEngine::destroyInstance(); }

  // Defines a global function from a chunk "function(...) ... end" and registers it.
  int handlerFor(const std::string& function) {
    std::string chunk = "__handler_under_test = " + function;
    EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "__handler_under_test");
    int id = m_engine->registerHandler(-1);
    lua_pop(L, 1);
    return id;
  }
  std::string globalString(const char* name) {
    lua_getglobal(L, name);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string text = s ? std::string(s, len) : std::string("<nil>");
    lua_pop(L, 1);
    return text;
  }

  LuaEngine* m_engine = nullptr;
  lua_State* L = nullptr;
};

TEST_F(LuaEngineTest, PreparedStateHasWhatScriptsRelyOn) {
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(m_engine->executeString(
                "return ostype == 'android' and type(package.loaded['protobuf.c']) == 'table'"
                " and next(package.loaded['protobuf.c']) == nil and rawget(_G, 'protobuf') == nil"
                " and type(tolua) == 'table' and type(string.format) == 'function'"
                " and type(jit) == 'table' and rawget(_G, '__G__TRACKBACK__') == nil"),
            1);
}

TEST_F(LuaEngineTest, PrintGoesThroughTheEngineLog) {
  LogCapture log;
  m_engine->executeString("print('hello', 1, nil, true)");
  m_engine->executeString("print(1+1)");
  ASSERT_GE(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "hello\t1\tnil\ttrue");
  EXPECT_EQ(log.lines()[1], "2");
}

TEST_F(LuaEngineTest, HandlerResultConversion) {
  struct Case {
    const char* body;
    int expected;
  };
  const Case cases[] = {
      {"return true", 1},
      {"return false", 0},
      {"return 2.9", 2},
      {"return -2.9", -2},
      {"return 7", 7},
      {"return '5'", 0},
      {"return {}", 0},
      {"return nil", 0},
      {"", 0},
      {"return 4294967301", 5},         // cut to 32 bits
      {"return 2147483648", -2147483647 - 1},
      {"return 0/0", 0},
      {"return 1/0", 0},
      {"return 3, true", 3},             // first result only
      {"error('boom')", 0},
  };
  engine::setLogToStderr(false);
  for (const Case& c : cases) {
    int id = handlerFor(std::string("function() ") + c.body + " end");
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_engine->executeFunctionByHandler(id, 0), c.expected) << c.body;
    EXPECT_EQ(lua_gettop(L), 0) << c.body;
  }
  engine::setLogToStderr(true);
}

TEST_F(LuaEngineTest, ArgumentsArriveInOrderAndStringsWithZeroBytesArriveWhole) {
  int id = handlerFor("function(a, b, c, d) received = {a, b, c, d}; return #c end");
  const char bytes[] = {'a', '\0', 'b', '\0', '\0', 'c'};
  m_engine->pushString("name");
  m_engine->pushInt(-5);
  m_engine->pushString(bytes, sizeof bytes);
  m_engine->pushBoolean(true);
  EXPECT_EQ(m_engine->executeFunctionByHandler(id, 4), 6);
  EXPECT_EQ(m_engine->executeString("return received[1] == 'name' and received[2] == -5 and "
                                    "received[3] == 'a\\0b\\0\\0c' and received[4] == true"),
            1);
  int length = handlerFor("function(s) return type(s) == 'string' and #s + 100 end");
  m_engine->pushString(nullptr, 0);
  EXPECT_EQ(m_engine->executeFunctionByHandler(length, 1), 100);  // the empty string
}

TEST_F(LuaEngineTest, ErrorWithoutTracebackIsLoggedAndLaterCallsWork) {
  LogCapture log;
  engine::setLogToStderr(false);
  int failing = handlerFor("function(x) error('bad ' .. x) end");
  int working = handlerFor("function(x) return x * 2 end");
  m_engine->pushInt(1);
  EXPECT_EQ(m_engine->executeFunctionByHandler(failing, 1), 0);
  engine::setLogToStderr(true);
  ASSERT_EQ(log.countStartingWith("[LUA ERROR] "), 1);
  EXPECT_NE(log.lines().back().find("bad 1"), std::string::npos) << log.lines().back();
  m_engine->pushInt(21);
  EXPECT_EQ(m_engine->executeFunctionByHandler(working, 1), 42);
  engine::setLogToStderr(false);
  m_engine->pushInt(2);
  EXPECT_EQ(m_engine->executeFunctionByHandler(failing, 1), 0);
  engine::setLogToStderr(true);
  EXPECT_EQ(log.countStartingWith("[LUA ERROR] "), 2);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, TracebackHandlerReceivesTheErrorInsteadOfTheLog) {
  m_engine->executeString("function __G__TRACKBACK__(msg) traced = msg; return msg end");
  LogCapture log;
  int failing = handlerFor("function() error('deep trouble') end");
  int working = handlerFor("function() return true end");
  EXPECT_EQ(m_engine->executeFunctionByHandler(failing, 0), 0);
  EXPECT_EQ(log.countStartingWith("[LUA ERROR]"), 0);
  EXPECT_NE(globalString("traced").find("deep trouble"), std::string::npos);
  EXPECT_EQ(m_engine->executeFunctionByHandler(working, 0), 1);
  EXPECT_EQ(lua_gettop(L), 0);
  // a non-function __G__TRACKBACK__ is not used
  m_engine->executeString("__G__TRACKBACK__ = 5 traced = nil");
  engine::setLogToStderr(false);
  EXPECT_EQ(m_engine->executeFunctionByHandler(failing, 0), 0);
  engine::setLogToStderr(true);
  EXPECT_EQ(log.countStartingWith("[LUA ERROR]"), 1);
  EXPECT_EQ(globalString("traced"), "<nil>");
}

TEST_F(LuaEngineTest, StackHeightIsKeptOverManyCalls) {
  engine::setLogToStderr(false);
  int ok = handlerFor("function(a, b) return a + b end");
  int failing = handlerFor("function(a, b) error('x') end");
  int many = handlerFor("function() return 1, 2, 3, 4, 5 end");
  lua_pushstring(L, "caller's own value");  // below the arguments: must survive
  for (int i = 0; i < 5000; ++i) {
    m_engine->pushInt(i);
    m_engine->pushInt(1);
    ASSERT_EQ(m_engine->executeFunctionByHandler(ok, 2), i + 1);
    m_engine->pushInt(i);
    m_engine->pushInt(1);
    ASSERT_EQ(m_engine->executeFunctionByHandler(failing, 2), 0);
    ASSERT_EQ(m_engine->executeFunctionByHandler(many, 0), 1);
    m_engine->pushInt(i);
    ASSERT_EQ(m_engine->executeFunctionByHandler(9999, 1), 0);
    ASSERT_EQ(lua_gettop(L), 1);
  }
  engine::setLogToStderr(true);
  EXPECT_STREQ(lua_tostring(L, 1), "caller's own value");
}

TEST_F(LuaEngineTest, UnknownAndRemovedHandlerIds) {
  LogCapture log;
  engine::setLogToStderr(false);
  EXPECT_EQ(m_engine->executeFunctionByHandler(0, 0), 0);
  m_engine->pushInt(1);
  m_engine->pushInt(2);
  EXPECT_EQ(m_engine->executeFunctionByHandler(77, 2), 0);
  EXPECT_EQ(lua_gettop(L), 0);
  int first = handlerFor("function() return 1 end");
  int second = handlerFor("function() return 2 end");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  m_engine->removeHandler(first);
  EXPECT_EQ(m_engine->executeFunctionByHandler(first, 0), 0);
  EXPECT_EQ(m_engine->executeFunctionByHandler(second, 0), 2);
  EXPECT_EQ(handlerFor("function() return 3 end"), 3);  // ids are never reused
  engine::setLogToStderr(true);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0], "[LUA ERROR] function refid '0' does not reference a Lua function");
  EXPECT_EQ(log.lines()[1], "[LUA ERROR] function refid '77' does not reference a Lua function");
  EXPECT_EQ(log.lines()[2], "[LUA ERROR] function refid '1' does not reference a Lua function");
  // only functions get ids
  lua_pushinteger(L, 5);
  EXPECT_EQ(m_engine->registerHandler(-1), 0);
  lua_pop(L, 1);
}

TEST_F(LuaEngineTest, CallKeepingResults) {
  int id = handlerFor("function(a) return a, a * 10 end");
  m_engine->pushInt(4);
  ASSERT_TRUE(m_engine->callFunctionByHandler(id, 1, 2));
  ASSERT_EQ(lua_gettop(L), 2);
  EXPECT_EQ(lua_tointeger(L, 1), 4);
  EXPECT_EQ(lua_tointeger(L, 2), 40);
  lua_settop(L, 0);
  engine::setLogToStderr(false);
  int failing = handlerFor("function() error('no') end");
  m_engine->pushInt(4);
  EXPECT_FALSE(m_engine->callFunctionByHandler(failing, 1, 2));
  EXPECT_FALSE(m_engine->callFunctionByHandler(1234, 0, 1));
  engine::setLogToStderr(true);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ExecuteStringReportsItsOwnErrors) {
  LogCapture log;
  engine::setLogToStderr(false);
  EXPECT_EQ(m_engine->executeString("this is not lua"), 0);
  EXPECT_EQ(m_engine->executeString("error('at run time')"), 0);
  EXPECT_EQ(m_engine->executeString(""), 0);
  engine::setLogToStderr(true);
  ASSERT_EQ(log.countStartingWith("[LUA ERROR] "), 2);
  EXPECT_NE(log.lines()[0].find("[string \"this is not lua\"]:1:"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[1].find("at run time"), std::string::npos);
  EXPECT_EQ(m_engine->executeString("return 12"), 12);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ExecuteGlobalFunction) {
  m_engine->executeString("calls = 0 function onEvent() calls = calls + 1 return calls end");
  EXPECT_EQ(m_engine->executeGlobalFunction("onEvent"), 1);
  EXPECT_EQ(m_engine->executeGlobalFunction("onEvent"), 2);
  LogCapture log;
  engine::setLogToStderr(false);
  EXPECT_EQ(m_engine->executeGlobalFunction("missingFunction"), 0);
  engine::setLogToStderr(true);
  EXPECT_EQ(log.countStartingWith("[LUA ERROR]"), 1);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ScriptFilesAndSearchPaths) {
  char dirTemplate[] = "/tmp/velmor-lua-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  std::string dir = dirTemplate;
  std::ofstream(dir + "/helpermod.lua") << "return { answer = 41 }\n";
  std::ofstream(dir + "/main.lua") << "local m = require('helpermod') return m.answer + 1\n";
  std::ofstream(dir + "/broken.lua") << "local = \n";
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "path");
  std::string before = lua_tostring(L, -1);
  lua_pop(L, 2);
  m_engine->addSearchPath(dir.c_str());
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "path");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), before + ";" + dir + "/?.lua");
  lua_pop(L, 2);
  EXPECT_EQ(m_engine->executeScriptFile((dir + "/main.lua").c_str()), 42);
  // relative names resolve through the file utilities' search paths
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::vector<std::string> savedPaths = files->getSearchPaths();
  files->setSearchPaths({dir + "/"});
  EXPECT_EQ(m_engine->executeScriptFile("main.lua"), 42);
  files->setSearchPaths(savedPaths);
  LogCapture log;
  engine::setLogToStderr(false);
  EXPECT_EQ(m_engine->executeScriptFile((dir + "/broken.lua").c_str()), 0);
  EXPECT_EQ(m_engine->executeScriptFile((dir + "/absent.lua").c_str()), 0);
  engine::setLogToStderr(true);
  EXPECT_EQ(log.countStartingWith("[LUA ERROR]"), 2);
  std::remove((dir + "/helpermod.lua").c_str());
  std::remove((dir + "/main.lua").c_str());
  std::remove((dir + "/broken.lua").c_str());
  std::remove(dir.c_str());
}

TEST_F(LuaEngineTest, ScriptValuesBecomeTables) {
  using engine::LuaValue;
  engine::LuaValueDict inner;
  inner["flag"] = LuaValue::booleanValue(false);
  inner["ratio"] = LuaValue::floatValue(0.25);
  engine::LuaValueArray list;
  list.push_back(LuaValue::intValue(3));
  list.push_back(LuaValue::stringValue(std::string("x\0y", 3)));
  list.push_back(LuaValue::dictValue(inner));
  engine::LuaValueDict outer;
  outer["list"] = LuaValue::arrayValue(list);
  outer["name"] = LuaValue::stringValue("battle");
  int id = handlerFor(
      "function(v) return v.name == 'battle' and #v.list == 3 and v.list[1] == 3 and"
      " v.list[2] == 'x\\0y' and v.list[3].flag == false and v.list[3].ratio == 0.25 end");
  m_engine->pushLuaValueDict(outer);
  EXPECT_EQ(m_engine->executeFunctionByHandler(id, 1), 1);
  int count = handlerFor("function(a) return #a end");
  m_engine->pushLuaValueArray(list);
  EXPECT_EQ(m_engine->executeFunctionByHandler(count, 1), 3);
  EXPECT_EQ(lua_gettop(L), 0);
}

// ---- engine objects, with the engine's binding module open ------------------------------------

class LuaObjectTest : public LuaEngineTest {
 protected:
  void SetUp() override {
    LuaEngineTest::SetUp();
    engine::openEngineBindings(L);
  }
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    LuaEngineTest::TearDown();
  }
};

TEST_F(LuaObjectTest, AScriptFillsANativeArray) {
  using engine::LuaValue;
  engine::Array* array = engine::Array::create();
  array->addObject(engine::String::create("greeting"));
  int id = handlerFor(
      "function(name, value) local a = value.out"
      " local key = tolua.cast(a:objectAtIndex(0), 'String'):getCString()"
      " a:addObject(engine.String:create(name .. ':' .. key)) return a:count() end");
  engine::LuaValueDict dict;
  dict["out"] = LuaValue::objectValue(array, "Array");
  m_engine->pushString("lang");
  m_engine->pushLuaValueDict(dict);
  EXPECT_EQ(m_engine->executeFunctionByHandler(id, 2), 2);
  ASSERT_EQ(array->count(), 2u);
  auto* text = dynamic_cast<engine::String*>(array->objectAtIndex(1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "lang:greeting");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaObjectTest, OneLuaValuePerObject) {
  engine::Node* node = engine::Node::create();
  int same = handlerFor("function(a, b, c) return rawequal(a, b) and rawequal(b, c) end");
  m_engine->pushObject(node, "Node");
  m_engine->pushObject(node, "Ref");
  m_engine->pushLuaValue(engine::LuaValue::objectValue(node, ""));
  EXPECT_EQ(m_engine->executeFunctionByHandler(same, 3), 1);
  EXPECT_NE(node->getScriptID(), 0);
  int type = handlerFor("function(a) return tolua.type(a) == 'Node' end");
  m_engine->pushObject(node, "Ref");
  EXPECT_EQ(m_engine->executeFunctionByHandler(type, 1), 1);
  // an unknown type name falls back to Ref (with a log line)
  engine::setLogToStderr(false);
  m_engine->pushObject(node, "NoSuchType");
  engine::setLogToStderr(true);
  EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
  lua_pop(L, 1);
  m_engine->pushObject(nullptr, "Node");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
}

TEST_F(LuaObjectTest, ADestroyedObjectRaisesTheNullSelfErrorInLua) {
  engine::Node* node = new engine::Node();
  int keep = handlerFor("function(n) kept = n n:setTag(5) return n:getTag() end");
  m_engine->pushObject(node, "Node");
  EXPECT_EQ(m_engine->executeFunctionByHandler(keep, 1), 5);
  node->release();  // destroyed while Lua still holds its value
  LogCapture log;
  engine::setLogToStderr(false);
  EXPECT_EQ(m_engine->executeString("return kept:getTag()"), 0);
  engine::setLogToStderr(true);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "[LUA ERROR] invalid 'self' in function 'getTag'");
  // a new object is never confused with the destroyed one's value
  engine::Node* fresh = new engine::Node();
  m_engine->pushObject(fresh, "Node");
  lua_getglobal(L, "kept");
  EXPECT_FALSE(lua_rawequal(L, -1, -2));
  lua_pop(L, 2);
  fresh->release();
  // objects pushed and then collected by Lua before they die are fine as well
  engine::Node* other = new engine::Node();
  m_engine->pushObject(other, "Node");
  lua_pop(L, 1);
  lua_gc(L, LUA_GCCOLLECT, 0);
  other->release();
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaObjectTest, ObjectsOutliveTheState) {
  engine::Node* node = new engine::Node();
  m_engine->pushObject(node, "Node");
  LuaEngine::destroyInstance();  // state closed while the object lives
  m_engine = LuaEngine::getInstance();
  L = m_engine->getLuaState();
  node->release();  // must not touch the closed state
  EXPECT_EQ(m_engine->executeString("return 1"), 1);
}

}  // namespace
