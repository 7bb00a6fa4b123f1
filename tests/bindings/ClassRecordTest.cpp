// Every class that the three binding modules register (the engine's, its tables' additions and
// the game's), walked from the scripts' tables: each is known natively; each whose native type
// is an engine object is pushed as one, so that its value is emptied when the object goes,
// whatever its script base says; and each whose native type is a node answers the node's
// functions.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>
#include <vector>

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/bindings/ToluaSupport.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Node.h"

namespace bindingtest {
namespace {

// The registered type names of every class table reachable from the globals (a class table is
// its type's metatable, which tolua++ names in the registry).
const char* kClassWalk = R"lua(
  local registry, names, seen = debug.getregistry(), {}, {}
  local function walk(t, depth)
    if seen[t] or depth > 8 then return end
    seen[t] = true
    local name = registry[t]
    if type(name) == "string" and not name:find("^const ") then names[#names + 1] = name end
    for k, v in pairs(t) do
      if type(v) == "table" and type(k) == "string" and k ~= "_G" and k ~= "package" and
         k ~= "loaded" and not k:find("^%.") and not k:find("^tolua_") then
        walk(v, depth + 1)
      end
    end
  end
  walk(_G, 0)
  table.sort(names)
  return names
)lua";

class ClassRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LuaEngine::destroyInstance();
    L = engine::LuaEngine::getInstance()->getLuaState();
    engine::openEngineBindings(L);
    tolua_EngineExt_open(L);
    tolua_Velmor_open(L);
  }
  void TearDown() override {
    lua_settop(L, 0);
    engine::AutoreleasePool::getInstance()->clear();
    engine::LuaEngine::destroyInstance();
  }

  std::vector<std::string> registeredClasses() {
    std::vector<std::string> names;
    if (luaL_dostring(L, kClassWalk) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      return names;
    }
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      names.push_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return names;
  }

  static const engine::ToluaClassRecord* record(const std::string& type) {
    for (const engine::ToluaClassRecord& r : engine::toluaClassRecords()) {
      if (r.type == type) return &r;
    }
    return nullptr;
  }

  // True when values of type find base's functions (base's metatable is on type's metatable
  // chain) and pass checks against base (registry.tolua_super).
  bool inheritsFrom(const std::string& type, const char* base) {
    if (type == base) return true;
    const int top = lua_gettop(L);
    luaL_getmetatable(L, base);
    const int baseTable = lua_gettop(L);
    luaL_getmetatable(L, type.c_str());
    bool found = false;
    for (int depth = 0; depth < 32 && lua_istable(L, -1) && !found; ++depth) {
      found = lua_rawequal(L, -1, baseTable) != 0;
      if (!found && !lua_getmetatable(L, -1)) break;
    }
    luaL_getmetatable(L, type.c_str());
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
    lua_pushvalue(L, -2);
    lua_rawget(L, -2);
    bool checked = false;
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, base);
      checked = lua_toboolean(L, -1) != 0;
    }
    lua_settop(L, top);
    return found && checked;
  }

  lua_State* L = nullptr;
};

TEST_F(ClassRecordTest, EveryRegisteredClassIsPushedAndInheritsAsItsNativeType) {
  const std::vector<std::string> classes = registeredClasses();
  // the three modules, found whole: the engine's node, a table addition, the game's last places
  const std::set<std::string> all(classes.begin(), classes.end());
  for (const char* type : {"Node", "SpriteBatchNode", "GraySprite", "zef::Player", "PackageHelper",
                           "Kestro::Ext::FontDefinition"}) {
    EXPECT_EQ(all.count(type), 1u) << type << " is walked";
  }
  ASSERT_GT(classes.size(), 190u);

  std::vector<std::string> engineObjects;
  std::set<std::string> notAtStart;
  for (const std::string& type : classes) {
    const engine::ToluaClassRecord* r = record(type);
    ASSERT_NE(r, nullptr) << type << " is recorded natively";
    if (!r->engineObject) continue;
    if (!r->refAtStart) {
      notAtStart.insert(type);
      continue;
    }
    engineObjects.push_back(type);
    // an object pushed under the type, as generated glue pushes it, is emptied when it goes
    auto* probe = new engine::Node();
    engine::toluaPushUsertype(L, probe, type.c_str());
    ASSERT_EQ(lua_type(L, -1), LUA_TUSERDATA) << type;
    probe->release();
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(L, -1)), nullptr)
        << type << ": its value is emptied when the object goes";
    lua_pop(L, 1);
  }
  // the classes whose script base says nothing of their being engine objects are among them
  const std::set<std::string> objects(engineObjects.begin(), engineObjects.end());
  for (const char* type : {"RichLabelTTF", "LabelBMFontMultiline", "NirvanaAnimation", "BubbleText",
                           "Jigsaw", "zef::Rectangle", "Avatar", "Ref"}) {
    EXPECT_EQ(objects.count(type), 1u) << type << " is an engine object";
  }
  // the game's two script bases without a table of their own are recorded too
  for (const char* type : {"GradientSprite", "BaseAnimation"}) {
    const engine::ToluaClassRecord* r = record(type);
    ASSERT_NE(r, nullptr) << type;
    EXPECT_TRUE(r->engineObject && r->refAtStart) << type;
  }
  for (const char* type : {"zef::Prop", "Point", "Kestro::Ext::FontDefinition", "Bit"}) {
    EXPECT_EQ(objects.count(type), 0u) << type << " is no engine object";
  }
  // every class whose native type is a node answers the node's functions and the engine
  // object's, but the two whose script bases are the engine's prefixed names (types without
  // functions: those answer only their own)
  std::set<std::string> nodesWithout;
  for (const std::string& type : classes) {
    if (!record(type)->node) continue;
    if (!inheritsFrom(type, "Node") || !inheritsFrom(type, "Ref")) nodesWithout.insert(type);
  }
  EXPECT_EQ(nodesWithout, std::set<std::string>({"BubbleText", "Jigsaw"}));

  // the one engine object whose Ref part is not its first base keeps the plain push: the
  // engine-object push keeps the object by its Ref part's address
  EXPECT_EQ(notAtStart, std::set<std::string>({"CGameKeypad"}));
}

}  // namespace
}  // namespace bindingtest
