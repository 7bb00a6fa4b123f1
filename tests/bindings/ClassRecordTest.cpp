// Every class that the three binding modules register (the engine's, its tables' additions and
// the game's), walked from the scripts' tables: each is known natively, and each whose native
// type is an engine object is pushed as one, so that its value is emptied when the object goes,
// whatever its script base says.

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

  lua_State* L = nullptr;
};

TEST_F(ClassRecordTest, EveryEngineObjectClassOfEveryModuleTakesTheEngineObjectPush) {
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
  // the one engine object whose Ref part is not its first base keeps the plain push: the
  // engine-object push keeps the object by its Ref part's address
  EXPECT_EQ(notAtStart, std::set<std::string>({"CGameKeypad"}));
}

}  // namespace
}  // namespace bindingtest
