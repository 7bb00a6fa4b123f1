// The terrain end to end from the scripts: a map from PNG pictures the test writes, walked
// through a move event with a Lua handler and by a fighter, and dug with the crater of a shell
// kind read from a game-data file through "common.UtilityDB".

#include <gtest/gtest.h>

#include <lua.hpp>

#include "BindingTestSupport.h"
#include "GameDataSupport.h"

namespace bindingtest {
namespace {

// Gives each test a fresh Lua state with the engine and game bindings open, two 100 x 60 layer
// pictures on disk and a game database holding one shell kind.
class TerrainBindingTest : public shelltest::GameDataTest {
 protected:
  void SetUp() override {
    // The old engine instance goes first, so that getInstance below supplies a new state without
    // globals left by another test.
    engine::LuaEngine::destroyInstance();
    GameDataTest::SetUp();
    L = engine::LuaEngine::getInstance()->getLuaState();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    ASSERT_EQ(luaL_dostring(L, kLuaCheckHelpers), 0);
    // ground in the lower 30 rows of the fore layer; the dead layer is empty
    terrain_test::Picture fore(100, 60, true);
    // Picture rows count downward and the map's y upward: row 30 becomes y 29, so ground fills y 0
    // to 29 and a walker on it stands at y 30, as the script checks.
    for (int row = 30; row < 60; ++row) {
      for (int column = 0; column < 100; ++column) fore.set(column, row, 90, 70, 50, 255);
    }
    write("fore.png", fore);
    write("dead.png", terrain_test::Picture(100, 60, true));
    // The 12 must match the fourth value of the database row below, because dig looks up shell
    // kind 7 and finds its crater picture through that value.
    writeCrater(12, shelltest::solidPicture(8, 6));
    open(bulletDatabase("game.db",
                        "(7, 101, 102, 12, 104, 12.5, 60, 3, 1, 2, 70, 'l', 'e', 4, 3, 1, 1, 15, '', '')"));
  }
  void TearDown() override {
    // L belongs to the engine instance, so the stack is emptied before destroyInstance and L must
    // not be used after it.
    lua_settop(L, 0);
    GameDataTest::TearDown();
    engine::AutoreleasePool::getInstance()->clear();
    engine::LuaEngine::destroyInstance();
  }
  void lua(const std::string& chunk) {
    // Load and run errors both leave their message on the stack. The failure is not fatal: the
    // rest of the chunk is skipped, but the C++ code after the call still runs.
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  lua_State* L = nullptr;
};

TEST_F(TerrainBindingTest, AMapFromPicturesIsWalkedAndDug) {
  auto* fighter = new RecordingFighter(3, 20.0f, 31.0f);
  engine::LuaEngine::pushObject(L, fighter, "zef::Living");
  lua_setglobal(L, "fighter");
  lua(R"lua(
    local map = zef.logic.Map:create()
    checkEquals(map:init("fore.png", "dead.png"), true)
    local bound = map:getBound()
    checkEquals(bound.width .. "x" .. bound.height, "100x60")
    checkEquals(map:isEmpty(50, 10), false)
    checkEquals(map:isEmpty(50, 50), true)
    checkEquals(map:isOutMap(0, 10), true)
    checkEquals(map:isRectangleEmpty(zef.Rectangle(10, 40, 20, 10)), true)
    checkEquals(map:isRectangleEmpty(zef.Rectangle(10, 20, 20, 20)), false)
    -- kept as the logic has it: canMove is true only for an empty point outside the map
    checkEquals(map:canMove(50, 10), false)
    checkEquals(map:canMove(-5, 10), true)

    -- a walk reported to a script function through a move event
    local event = zef.logic.event.MoveEvent()
    local reports = {}
    event:setScriptHander(function(t) reports[#reports + 1] = t end)
    map:moveWithMoveEvent(event, 20, 31, true, 5)
    check(#reports >= 1, "the walk reached the handler")
    local last = reports[#reports]
    checkEquals(last.event, "move")
    check(last.x > 20, "walked to the right")
    checkEquals(last.y, 30)

    -- a fighter walks itself
    fighter:setDirection(true)
    map:moveWithAngle(fighter, 3)
    map:fallDown(fighter)
    map:adjustLivingAngle(fighter)

    -- the crater of shell kind 7 (crater picture 12) read through the game data
    checkEquals(map:dig(50, 25, 7), true)
    checkEquals(map:isEmpty(50, 25), true)
    checkEquals(map:isEmpty(50, 5), false)
    checkEquals(map:dig(10, 10, 99), false)  -- no such kind: nothing dug
    map:release()

    -- the dictionary form, with the layers not diggable
    local names = engine.Dictionary:create()
    names:setObject(engine.String:create("fore.png"), "foreName")
    names:setObject(engine.String:create("dead.png"), "deadName")
    local hard = zef.logic.Map:create()
    checkEquals(hard:init(names, false), true)
    checkEquals(hard:dig(50, 25, 7), false)
    checkEquals(hard:isEmpty(50, 25), false)
    hard:release()
  )lua");
  // The script makes no check on the fighter's own walk and fall, so these recorded lists are what
  // prove that the map reported them.
  EXPECT_FALSE(fighter->moves.empty());
  EXPECT_FALSE(fighter->falls.empty());
  // The script only borrows the fighter; the reference from new is dropped here.
  fighter->release();
}

}  // namespace
}  // namespace bindingtest
