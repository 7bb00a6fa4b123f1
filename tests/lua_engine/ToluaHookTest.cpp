// The hook file's conventions, through a module generated with it (probe/probe.pkg).

#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <cstddef>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "tests/lua_engine/probe/BindingProbe.h"

int tolua_probe_open(lua_State* tolua_S);

namespace {

// A probe that always lives at the same address: a new one takes the place of the last.
class SlotProbe : public BindingProbe {
 public:
  static void* operator new(size_t size) {
    EXPECT_LE(size, sizeof s_slot);
    return s_slot;
  }
  static void operator delete(void*) {}

 private:
  alignas(std::max_align_t) static unsigned char s_slot[sizeof(BindingProbe) + 64];
};
alignas(std::max_align_t) unsigned char SlotProbe::s_slot[sizeof(BindingProbe) + 64];

class ToluaHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LuaEngine::destroyInstance();
    m_engine = engine::LuaEngine::getInstance();
    L = m_engine->getLuaState();
    engine::openEngineBindings(L);
    tolua_probe_open(L);
  }
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    engine::LuaEngine::destroyInstance();
  }
  // Runs a chunk that must not fail; returns its result.
  int run(const std::string& chunk) {
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      ADD_FAILURE() << chunk << ": " << lua_tostring(L, -1);
      lua_settop(L, 0);
      return -1;
    }
    int result = engine::LuaEngine::resultOf(L, -1);
    lua_settop(L, 0);
    return result;
  }
  std::string error(const std::string& chunk) {
    luaL_loadstring(L, chunk.c_str());
    std::string text = lua_pcall(L, 0, 0, 0) == 0 ? std::string("<no error>") : lua_tostring(L, -1);
    lua_settop(L, 0);
    return text;
  }

  engine::LuaEngine* m_engine = nullptr;
  lua_State* L = nullptr;
};

TEST_F(ToluaHookTest, ScriptHandlerArgumentsBecomeHandlerIds) {
  BindingProbe* probe = BindingProbe::create();
  m_engine->pushObject(probe, "BindingProbe");
  lua_setglobal(L, "probe");
  run("triple = function(x) return x * 3 end probe:setHandler(triple)");
  int handler = probe->getHandler();
  ASSERT_GT(handler, 0);
  m_engine->pushInt(5);
  EXPECT_EQ(m_engine->executeFunctionByHandler(handler, 1), 15);
  EXPECT_EQ(run("return rawequal(probe:getHandlerFunction(), triple)"), 1);
  run("probe:setHandler(function() return 1 end)");
  EXPECT_GT(probe->getHandler(), handler) << "every function gets a new id";
  int kept = probe->getHandler();
  // nil, a non-function and nothing at all are refused; the handler stays
  const struct {
    const char* call;
    const char* argument;
  } refused[] = {
      {"probe:setHandler(nil)", "argument #2 is 'nil'; 'value' expected."},
      {"probe:setHandler(5)", "argument #2 is 'number'; '[not function]' expected."},
      {"probe:setHandler({})", "argument #2 is 'table'; '[not function]' expected."},
      {"probe:setHandler()", "argument #2 is '[no object]'; '[not function]' expected."},
  };
  for (const auto& c : refused) {
    std::string err = error(c.call);
    EXPECT_NE(err.find(std::string("error in function 'setHandler'.\n     ") + c.argument), std::string::npos)
        << c.call << ": " << err;
  }
  EXPECT_EQ(probe->getHandler(), kept);
  probe->setHandler(0);
  EXPECT_EQ(run("return probe:getHandlerFunction() == nil"), 1);
}

TEST_F(ToluaHookTest, StdStringsKeepZeroBytes) {
  BindingProbe* probe = BindingProbe::create();
  m_engine->pushObject(probe, "BindingProbe");
  lua_setglobal(L, "probe");
  EXPECT_EQ(run("return probe:echo('a\\0b\\0') == 'a\\0b\\0'"), 1);
  run("probe:setText('x\\0\\0y')");
  EXPECT_EQ(probe->getText(), std::string("x\0\0y", 4));
  EXPECT_EQ(run("return #probe:getText()"), 4);
  EXPECT_EQ(run("return select('#', probe:echo('t'))"), 1);
}

TEST_F(ToluaHookTest, GameClassesShareTheEngineObjectRules) {
  BindingProbe* probe = BindingProbe::create();
  m_engine->pushObject(probe, "BindingProbe");
  lua_setglobal(L, "probe");
  EXPECT_EQ(run("local parent = engine.Node:create() parent:addChild(probe, 0, 4)"
                " return rawequal(parent:getChildByTag(4), probe) and tolua.type(parent:getChildByTag(4)) == 'BindingProbe'"),
            1);
  engine::AutoreleasePool::getInstance()->clear();  // the parent and the probe go
  EXPECT_EQ(BindingProbe::liveCount(), 0);
  EXPECT_NE(error("probe:setText('x')").find("invalid 'self' in function 'setText'"), std::string::npos);
  EXPECT_NE(error("probe:getTag()").find("invalid 'self' in function 'getTag'"), std::string::npos);
}

TEST_F(ToluaHookTest, DeleteAndTheCollectorFreeAValueOnce) {
  int before = ProbeValue::liveCount();
  run("local v = ProbeValue:new_local(3) v:delete()");
  EXPECT_EQ(ProbeValue::liveCount(), before);
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(ProbeValue::liveCount(), before) << "deleted once only";
  run("kept = ProbeValue:new_local(4)");
  EXPECT_EQ(ProbeValue::liveCount(), before + 1);
  run("kept = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(ProbeValue::liveCount(), before) << "collected";
  run("owned = ProbeValue:new(5)");
  EXPECT_EQ(error("owned:delete()"), "<no error>");
  EXPECT_NE(error("return owned.value + 1").find("invalid 'self' in accessing variable 'value'"),
            std::string::npos);
  EXPECT_EQ(ProbeValue::liveCount(), before);
}

// delete and the collector of an engine object drop the script's claim only: an object that a
// native holder retains lives on (its Lua value is emptied), the last holder frees it.
TEST_F(ToluaHookTest, DeleteOfAnEngineObjectDropsOnlyTheScriptsClaim) {
  int before = BindingProbe::liveCount();
  // alone, delete frees it at once
  run("local p = BindingProbe:new() p:delete()");
  EXPECT_EQ(BindingProbe::liveCount(), before);

  // retained by a native holder: delete empties the value, the holder frees it
  run("held = BindingProbe:new()");
  lua_getglobal(L, "held");
  auto* held = static_cast<BindingProbe*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  held->retain();
  run("held:delete()");
  EXPECT_EQ(BindingProbe::liveCount(), before + 1);
  EXPECT_EQ(held->retainCount(), 1u);
  EXPECT_NE(error("held:setText('x')").find("invalid 'self' in function 'setText'"), std::string::npos);
  held->release();
  EXPECT_EQ(BindingProbe::liveCount(), before);

  // new_local collected while retained: the same
  run("local p = BindingProbe:new_local() kept = p");
  lua_getglobal(L, "kept");
  auto* kept = static_cast<BindingProbe*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  kept->retain();
  run("kept = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(BindingProbe::liveCount(), before + 1);
  kept->release();
  EXPECT_EQ(BindingProbe::liveCount(), before);

  // an autoreleased object deleted from Lua is left to the pool: freed once, at the drain
  run("local p = BindingProbe:create() p:delete()");
  EXPECT_EQ(BindingProbe::liveCount(), before + 1);
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(BindingProbe::liveCount(), before);
}

// A collector handed an emptied value (a deleted or destroyed object) does nothing and raises
// nothing: collectors run inside whatever allocation triggers a collection.
TEST_F(ToluaHookTest, CollectorsNeverRaise) {
  EXPECT_EQ(error("local p = BindingProbe:new() local collect = rawget(getmetatable(p), '.collector')"
                  " p:delete() collect(p)"
                  " local v = ProbeValue:new(1) collect = rawget(getmetatable(v), '.collector')"
                  " v:delete() collect(v)"),
            "<no error>");
}

// Numbers reach integer parameters and fields truncated toward zero with the low 32 bits kept;
// NaN and infinities give 0 (a plain cast of these would be undefined).
TEST_F(ToluaHookTest, NumbersReachIntegersTruncatedToTheirLow32Bits) {
  struct Case {
    const char* number;
    int asInt;
    unsigned int asUnsigned;
  } cases[] = {
      {"7.9", 7, 7u},
      {"-2.9", -2, 4294967294u},
      {"4294967297", 1, 1u},
      {"2147483648", -2147483647 - 1, 2147483648u},
      {"-1", -1, 4294967295u},
      {"-4294967297.5", -1, 4294967295u},
      {"0/0", 0, 0u},
      {"1/0", 0, 0u},
      {"-1/0", 0, 0u},
  };
  for (const Case& c : cases) {
    std::string n = c.number;
    run("v = ProbeValue:new_local(" + n + ") v.count = " + n);
    lua_getglobal(L, "v");
    auto* value = static_cast<ProbeValue*>(tolua_tousertype(L, -1, nullptr));
    lua_settop(L, 0);
    ASSERT_NE(value, nullptr) << n;
    EXPECT_EQ(value->value, c.asInt) << n << " as an int parameter";
    EXPECT_EQ(value->count, c.asUnsigned) << n << " as an unsigned field";
    run("v.value = " + n);
    EXPECT_EQ(value->value, c.asInt) << n << " as an int field";
  }
  run("v = nil");
}

// A new object at the address of a destroyed one gets a value of its own, and collecting the
// emptied value of the old one, or the new one's value, leaves the new object alone: also when
// the old value had the collector's claim (a value made by new_local), which goes with the old
// object.
TEST_F(ToluaHookTest, ObjectAtTheAddressOfADestroyedOneSurvivesACollection) {
  for (bool claimed : {false, true}) {
    SCOPED_TRACE(claimed ? "the old value collected by the script" : "the old value plain");
    const int before = BindingProbe::liveCount();
    BindingProbe* old = new SlotProbe();
    m_engine->pushObject(old, "BindingProbe");
    if (claimed) tolua_register_gc(L, lua_gettop(L));  // as new_local does
    lua_setglobal(L, "old");
    run("old.note = 'old peer'");
    old->release();  // destroyed in C++
    BindingProbe* fresh = new SlotProbe();
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old)) << "same address";
    m_engine->pushObject(fresh, "BindingProbe");
    lua_setglobal(L, "fresh");
    EXPECT_EQ(run("return rawequal(old, fresh)"), 0);
    EXPECT_EQ(run("return fresh.note == nil"), 1) << "the old value's fields are not the new one's";
    run("old = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(BindingProbe::liveCount(), before + 1) << "the new object is not deleted";
    fresh->setTag(5);
    EXPECT_EQ(run("return fresh:getTag()"), 5);
    m_engine->pushObject(fresh, "BindingProbe");
    lua_setglobal(L, "again");
    EXPECT_EQ(run("return rawequal(again, fresh)"), 1) << "the map still holds the new value";
    run("fresh = nil again = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(BindingProbe::liveCount(), before + 1) << "the new value's collection keeps it";
    fresh->release();
    EXPECT_EQ(BindingProbe::liveCount(), before);
  }
}

}  // namespace
