// The fighter base from the scripts: the test fighter driven through every accessor of
// zef.Physics and zef.Living, its move-event part, and the values that point into it.

#include "BindingTestSupport.h"

#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/Player/NetPlayer.h"
#include "Classes/Scene/Avatar/AvatarPictures.h"

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

namespace bindingtest {
namespace {

// Every test works on one RecordingFighter that the scripts see as the global f, under its base
// type zef::Living. The fixture holds the reference from new, so the script value does not keep
// the fighter alive. A test that ends the fighter early must also null m_fighter.
class FighterBindingTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    AvatarPictures::install();  // as the program does
    m_fighter = new RecordingFighter(7, 10.5f, 20.25f);
    setGlobal("f", m_fighter, "zef::Living");
  }
  void TearDown() override {
    // Null here means the test has already released the fighter; a second release would touch a
    // freed object.
    if (m_fighter != nullptr) m_fighter->release();
    BindingTest::TearDown();
  }
  RecordingFighter* m_fighter = nullptr;
};

TEST_F(FighterBindingTest, EveryGetterAndSetterPairReachesTheFighter) {
  // The loops build the accessor names from strings, so each listed name needs both a set and a
  // get form. The value comes from the position in the list: MaxBlood, the second, is set to 2.9
  // and read as 2, then set to "-2" and read as -2.
  lua(R"lua(
    local ints = {"Id", "MaxBlood", "CurrentBlood", "TeamNumber", "TeamQuene", "Grade", "Experience",
      "TurnNumber", "ForzenTime", "HideTime", "Anger", "MaxAnger", "MaxEnergy", "ArmsMinAngle",
      "ArmsMaxAngle", "DamageRate", "NetHurt", "AtkDamage", "LivingLevel", "AvatarHideData"}
    for i, name in ipairs(ints) do
      f["set" .. name](f, i + 0.9)            -- ints truncate
      checkEquals(f["get" .. name](f), i, name)
      f["set" .. name](f, tostring(-i))       -- numeric strings
      checkEquals(f["get" .. name](f), -i, name)
    end
    local doubles = {"Delay", "FixedDelay", "Bamage", "Guard", "Attack", "Defence", "Agility",
      "Lucky", "CritRate", "Dodge"}
    for i, name in ipairs(doubles) do
      f["set" .. name](f, i + 0.25)
      checkEquals(f["get" .. name](f), i + 0.25, name)
    end
    local bools = {"Direction", "IgnoreArmor", "Controlable", "Frozenable", "IsBoy",
      "IsBeAttackFall", "IsControlPlayer", "IsMoveNeedAp"}
    for _, name in ipairs(bools) do
      f["set" .. name](f, true)
      checkEquals(f["get" .. name](f), true, name)
      f["set" .. name](f, nil)                -- nil is false
      checkEquals(f["get" .. name](f), false, name)
      checkError(function() f["set" .. name](f, 1) end, "'boolean' expected")
    end
    -- kept as the logic has it: the crit getter is a boolean of the stored number
    f:setNetCrit(0)
    checkEquals(f:getNetCrit(), false)
    f:setNetCrit(5)
    checkEquals(f:getNetCrit(), true)
    f:setLivingName("Ann")
    checkEquals(f:getLivingName(), "Ann")
    f:setLivingName(nil)
    checkEquals(f:getLivingName(), "")
    f:setLivingUnion("Red")
    checkEquals(f:getLivingUnion(), "Red")
    f:setKind(zef.Living.Enemy_Npc)
    checkEquals(f:getKind(), 3)
    checkEquals(zef.Living.Loc_Player + zef.Living.Net_Player + zef.Living.AI_Player, 3)
    f:setEnergy(37.9)
    checkEquals(f:getEnergy(), 37)
    f:setMaxEnergy(120)
    f:resetEnergy()
    checkEquals(f:getEnergy(), 120)
    checkEquals(f:getCurRunBomb(), nil)
    f:setCurRunBomb(nil)
    checkEquals(f:getAction(), nil)
    f:setAction(nil)
    checkEquals(f.m_bombInfo, nil)
    f.m_bombInfo = nil
    checkEquals(f:takeDamage(10), false)
    checkEquals(f:hurt(f), 100)
    checkEquals(f:hurt(nil), 100)            -- no attacker: none
    f:fall()
    f:initLivingData()
    f:reset()
    -- the physics part
    f:setXY(3.5, 4.5)
    checkEquals(f:getX(), 3.5)
    checkEquals(f.y, 4.5)
    local p = f:getPoint()
    checkEquals(tolua.type(p), "Point")
    checkEquals(p.x + p.y, 8)
    f:setAngle(30.5)
    checkEquals(f.m_angle, 30.5)
    f.m_isMoving = true
    checkEquals(f.m_isMoving, true)
    f.m_isLiving = false
    checkEquals(f.m_isLiving, false)
    f:collidedByObj(nil)
  )lua");
  // Id stands first in the list of ints, so its last write was the string "-1".
  EXPECT_EQ(m_fighter->getId(), -1);
  // The script stored 37 (cut from 37.9), raised the maximum to 120 and called resetEnergy, which
  // fills energy up to the maximum. The value is read after initLivingData and reset have run too,
  // so those are expected to leave it alone.
  EXPECT_EQ(m_fighter->getEnergy(), 120);
  EXPECT_EQ(m_fighter->getKind(), zef::Living::Enemy_Npc);
  // The script's setXY replaced the 10.5 given at construction; 3.5 is exact in single precision.
  EXPECT_FLOAT_EQ(m_fighter->x, 3.5f);
}

TEST_F(FighterBindingTest, RectanglesAreCopiedInAndOutOrReachedInPlace) {
  // In the numeric form 10.7 is cut to 10 and -3 is raised to 0. The error for a surplus number
  // names argument #3 because the colon call passes f as #1 and the rectangle as #2. The globals
  // inside and part are left set on purpose, for the chunk that runs after the fighter is gone.
  lua(R"lua(
    f:setRect(10.7, -3, 20, 30)           -- four numbers: the numeric form, y below 0 is 0
    checkEquals(f.m_rect.x, 10)
    checkEquals(f.m_rect.y, 0)
    f:setRect(zef.Rectangle(1, 2, 3, 4))  -- one rectangle: the rectangle form
    checkEquals(f.m_rect.width, 3)
    checkError(function() f:setRect(zef.Rectangle(), 1) end,
               "argument #3 is 'number'; '[no object]' expected")
    f:setDamageRect(1, 2, 5, 6)
    f:setRectBomb(zef.Rectangle(7, 8, 9, 10))
    local bound = f:getBound()            -- a copy
    bound.width = 99
    checkEquals(f.m_rect.width, 3)
    check(f:getBound() ~= f:getBound(), "a new copy each time")
    f.m_rect.width = 42                   -- the value inside the fighter
    checkEquals(f:getBound().width, 42)
    checkEquals(f:getBound1().x, 7)
    f.m_damageRect = zef.Rectangle(0, 0, 8, 8)
    checkError(function() f.m_rect = nil end, "value is 'nil'; 'value' expected")
    inside = f.m_rect
    part = f.__logic__event__MoveEvent__
  )lua");
  // The width was 3 from the rectangle form and stayed 3 when the copy from getBound was set to
  // 99; the write through f.m_rect then made it 42.
  EXPECT_EQ(m_fighter->m_rect.width, 42);
  // Assigning the field copies the whole rectangle in, replacing the one from setDamageRect(1, 2,
  // 5, 6).
  EXPECT_EQ(m_fighter->m_damageRect.width, 8);
  EXPECT_EQ(m_fighter->m_rectBomb.height, 10);
  // the fighter goes: the values that pointed into it go with it
  m_fighter->release();
  // Keeps TearDown from releasing the fighter again.
  m_fighter = nullptr;
  // inside and part point at memory within the fighter and are not objects of their own, so they
  // must be emptied along with f. If they kept their addresses, these calls would read freed
  // memory instead of raising an error.
  lua(R"lua(
    checkError(function() return inside.width end, "invalid 'self' in function ")
    checkError(function() part:livingMove(1, 2, 3) end, "invalid 'self' in function ")
    checkError(function() f:getId() end, "invalid 'self' in function ")
  )lua");
}

TEST_F(FighterBindingTest, WalksDamageListsAndFirePoints) {
  // The first argument of addDamageList picks the list: -1 opens a new one and returns its index,
  // 0, and passing 0 then appends to that list. The failing call gives nine values after f, so the
  // missing one is argument #11, and nothing is added.
  lua(R"lua(
    f:livingMove(5.9, 6.9, 45)            -- steps default to 1, x and y are cut to ints
    f:livingMove(1, 2, 3, 4)
    f:clearDamageList()
    checkEquals(f:addDamageList(-1, 2, 30, 0, false, 1, 10, 20, 30, 40), 0)
    checkEquals(f:addDamageList(0, 3, 40, 1, true, 2, 11, 21, 31, 41), 0)
    checkError(function() f:addDamageList(-1, 2, 30, 0, false, 1, 10, 20, 30) end,
               "argument #11 is '[no object]'; 'number' expected")
    f:clearVecTridaicFireSeq()
    f:addVecTridaicFireSeq(3)
    f:clearFirePoints()
    f:addFirePoint(engine.Point(1, 2))
    checkError(function() f:addFirePoint(nil) end, "'value' expected")
    f:setFireAngleOffset(-2.5, 3.9)       -- kept: cut to whole numbers
  )lua");
  // livingMove ends in the virtual move, which RecordingFighter overrides to store its arguments.
  // The size is asserted because the lines below index into the list.
  ASSERT_EQ(m_fighter->moves.size(), 2u);
  EXPECT_EQ(m_fighter->moves[0].x, 5);
  EXPECT_EQ(m_fighter->moves[0].y, 6);
  // The record's count holds the step argument of move, here the default that was filled in for
  // the omitted fourth value.
  EXPECT_EQ(m_fighter->moves[0].count, 1);
  EXPECT_EQ(m_fighter->moves[1].count, 4);
  ASSERT_EQ(m_fighter->getDamageList().size(), 1u);
  // One list with two entries: the call with -1 made it and the call with 0 extended it.
  EXPECT_EQ(m_fighter->getDamageList()[0].size(), 2u);
  EXPECT_EQ(m_fighter->getVecTridaicFireSeq(), std::vector<int>{3});
  ASSERT_EQ(m_fighter->getFirePoints().size(), 1u);
  // The cut goes toward zero: -2.5 becomes -2, where rounding down would give -3.
  EXPECT_DOUBLE_EQ(m_fighter->getFireAngleOffsetMin(), -2.0);
  EXPECT_DOUBLE_EQ(m_fighter->getFireAngleOffsetMax(), 3.0);

  // x and y reach the walk as single precision numbers cut as script numbers reach integers:
  // truncated, the low 32 bits kept, NaN and infinities 0
  struct Case {
    // Lua source text pasted into the call, so that an entry such as 0/0 is evaluated by Lua
    // itself.
    const char* number;
    // Keeping the low 32 bits shifts by 4294967296: 3e9 becomes 3000000000 - 4294967296 =
    // -1294967296, and -2.5e9 becomes 1794967296. 1e300 is too large for single precision and
    // turns into infinity, hence 0. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    int whole;
  } cases[] = {{"-7.9", -7},           {"3e9", -1294967296}, {"-2.5e9", 1794967296},
               {"2147483648", -2147483647 - 1}, {"0/0", 0},  {"1/0", 0},
               {"-1/0", 0},            {"1e300", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    lua(std::string("f:livingMove(") + c.number + ", " + c.number + ", 0)");
    ASSERT_FALSE(m_fighter->moves.empty());
    // Each call appends a record, so the newest one belongs to this case.
    EXPECT_EQ(m_fighter->moves.back().x, c.whole);
    EXPECT_EQ(m_fighter->moves.back().y, c.whole);
  }
}

TEST_F(FighterBindingTest, AvatarPicturesAreHeldEngineNodes) {
  engine::Node* head = engine::Node::create();
  setGlobal("head", head, "Node");
  // An Array is an engine object too, yet it is refused: the setter checks for Node, not just for
  // an engine object. nil is accepted and leaves the picture empty.
  lua(R"lua(
    f:setAvatarHead(head)
    checkEquals(f:getAvatarHead(), head)
    f:setAvatarGaryHead(head)
    f:setAvatarLeftTop(nil)
    checkEquals(f:getAvatarLeftTop(), nil)
    checkError(function() f:setAvatarHead(engine.Array:create()) end, "'Node' expected")
    -- without items the avatar is dressed with nothing
    checkEquals(tolua.type(f:createOwnerLivingAvatar(false)), "Avatar")
    checkError(function() f:createOwnerLivingAvatar() end, "'boolean' expected")
  )lua");
  // create leaves the node to the autorelease pool. Clearing the pool drops that claim, so the
  // count below shows just what the fighter holds.
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(m_fighter->getAvatarHead(), head);  // retained by the fighter
  // One reference for setAvatarHead and one for setAvatarGaryHead; the script's value of the node
  // adds none.
  EXPECT_EQ(head->retainCount(), 2u);
}

TEST_F(FighterBindingTest, MoveHandlersAreOwnedAndStormsDoNotGrowTheTable) {
  // Counts are compared against this baseline, since other handlers may already be registered.
  const int before = liveHandlerCount();
  lua(R"lua(
    calls = {}
    for i = 1, 500 do
      f:setMoveHandler(function() calls[#calls + 1] = i end)
      f.__logic__event__MoveEvent__:setScriptHander(function(t) calls[#calls + 1] = t.event end)
    end
    checkError(function() f:setMoveHandler(nil) end, "argument #2 is 'nil'; 'value' expected")
    checkError(function() f:setMoveHandler(1) end, "'[not function]' expected")
  )lua");
  // A thousand functions were registered in the loop, two per round. Each new one must remove the
  // one it replaces, which leaves the last of each kind; the two refused calls add nothing.
  EXPECT_EQ(liveHandlerCount(), before + 2);
  // the move-event part keeps its own handler, apart from the fighter's move handler
  EXPECT_NE(m_fighter->getScriptHander(), m_fighter->getMoveHandler());
  lua(R"lua(
    local part = f.__logic__event__MoveEvent__
    checkEquals(tolua.type(part), "zef::logic::event::MoveEvent")
    part:fallDown(1, 2, 3, 4)             -- the fighter's own fall runs (virtual)
    part:delete()                         -- the part is the fighter's: left alone
    checkEquals(f:getId(), 7)
  )lua");
  // The call was made on the part but landed in RecordingFighter's override, so the part's value
  // points at the live fighter and not at a copy.
  ASSERT_EQ(m_fighter->falls.size(), 1u);
  m_fighter->release();
  m_fighter = nullptr;
  EXPECT_EQ(liveHandlerCount(), before);  // both go with the fighter
}

// A handler-setting call that fails (a nil or destroyed self, a destroyed argument) keeps no
// function: the glue converts the function before its self check.
TEST_F(FighterBindingTest, FailedHandlerSettingCallsRegisterNothing) {
  auto* gone = new RecordingFighter(8, 0.0f, 0.0f);
  setGlobal("gone", gone, "zef::Living");
  gone->release();  // its value is emptied
  // Taken before the chunk, so even one function left behind by a failing call shows up in the
  // comparison.
  const int before = liveHandlerCount();
  // The functions are taken from the class tables and called without a colon, so case[2] becomes
  // self and can be nil or an emptied value. The pcall keeps each expected error from ending the
  // chunk.
  lua(R"lua(
    local fn = function() end
    local deletedEvent = zef.logic.event.MoveEvent:new() deletedEvent:delete()
    local deletedAnimation = NirvanaAnimation:new() deletedAnimation:delete()
    local cases = {
      {zef.Living.setMoveHandler, nil},
      {zef.Living.setMoveHandler, gone},
      {zef.logic.event.MoveEvent.setScriptHander, nil},
      {zef.logic.event.MoveEvent.setScriptHander, deletedEvent},
      {NirvanaAnimation.setScriptHandle, nil},
      {NirvanaAnimation.setScriptHandle, deletedAnimation},
      {CGameKeypad.setKeyBackScriptHandler, nil},
      {CGameKeypad.setKeyMenuScriptHandler, nil},
      {XClient.registerScriptHandler, nil},
      {TableViewDelegate.setScriptHandler, nil},
      {TableViewDataSource.setScriptHandler, nil},
      {EditBoxDelegate.setScriptHandler, nil},
      {HelperMenu.setTouchScriptHandler, nil},
      {HelperMenu.setEventScriptHandler, nil},
      {XHttpRequest.setResponseCallback, nil},
    }
    for n, case in ipairs(cases) do
      for i = 1, 100 do
        local ok = pcall(case[1], case[2], fn)
        check(not ok, "case " .. n .. " fails")
      end
    end
    for i = 1, 100 do
      check(not pcall(qv.CQVCurl.curl_get, nil, "http://localhost/", fn), "curl_get fails")
      check(not pcall(qv.CQVCurl.curl_download, nil, "u", "p", fn, fn), "curl_download fails")
    end
  )lua");
  EXPECT_EQ(liveHandlerCount(), before);
  lua("f:setMoveHandler(function() end)");  // a call that succeeds still keeps its function
  // The counterpart to the failures above: it shows that the count does notice a function that is
  // kept.
  EXPECT_EQ(liveHandlerCount(), before + 1);
}

// The fighter kinds that scripts make and collect: the collection drops the script's claim
// only, so a fighter that native code retains lives on and its last holder frees it.
template <class Fighter>
void collectWhileHeld(lua_State* L, const char* luaClass, const char* type) {
  SCOPED_TRACE(type);
  // Calling the class like a function gives a value that Lua's collector owns, unlike one made
  // with :new, which the script must free itself.
  const std::string make = std::string("held = ") + luaClass + "() held:setId(7)";
  ASSERT_EQ(luaL_dostring(L, make.c_str()), 0) << lua_tostring(L, -1);
  lua_getglobal(L, "held");
  // The cast goes through Fighter first, so that the conversion to Ref adjusts the address if the
  // Ref part is not at the start of the object.
  engine::Ref* fighter = static_cast<Fighter*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  ASSERT_NE(fighter, nullptr);
  engine::Ref::watch(fighter);
  // Read while the fighter surely exists. The id is checked together with the address, because a
  // freed address can be given to a new object.
  const unsigned int id = fighter->getID();
  fighter->retain();  // a holder of the native side
  // The first collection runs the value's finalizer, which drops the script's claim; the second
  // frees the value's own memory.
  ASSERT_EQ(luaL_dostring(L, "held = nil collectgarbage() collectgarbage()"), 0);
  ASSERT_TRUE(engine::Ref::isAlive(fighter, id)) << "collected while retained";
  // Two claims before the collection, the script's and the retain above, less the script's.
  EXPECT_EQ(fighter->retainCount(), 1u);
  engine::LuaEngine::getInstance()->pushObject(fighter, type);
  lua_setglobal(L, "again");
  // The id set through the first value is still there, so the new value reaches the same fighter.
  ASSERT_EQ(luaL_dostring(L, "checkEquals(again:getId(), 7) again = nil"), 0) << lua_tostring(L, -1);
  // Pushing the fighter again added no reference, so this release takes the count from 1 to 0.
  fighter->release();
  EXPECT_FALSE(engine::Ref::isAlive(fighter, id)) << "the last holder frees it";
}

TEST_F(FighterBindingTest, AFighterValueCollectedWhileNativeCodeHoldsItLeavesItAlive) {
  collectWhileHeld<zef::NetPlayer>(L, "zef.NetPlayer", "zef::NetPlayer");
  collectWhileHeld<zef::AIPlayer>(L, "zef.AIPlayer", "zef::AIPlayer");
}

// The shell kind a script hands the fighter: the fighter holds it with a reference, so the
// script may drop or delete its own value at once; the fighter lets it go when the variable is
// replaced (by another kind or nil) and when the fighter goes.
TEST_F(FighterBindingTest, AShellKindTheScriptsDropLivesUntilTheFighterLetsItGo) {
  struct Case {
    const char* make;
    // A value made by calling the class is dropped by collection, while one made with :new is
    // given up with release, since the collector does not own it.
    const char* drop;
    const char* end;  // null: the fighter goes
  } cases[] = {
      {"zef.BombInfo(81)", "kind = nil collectgarbage() collectgarbage()", "f.m_bombInfo = nil"},
      {"zef.BombInfo(81)", "kind = nil collectgarbage() collectgarbage()", "f.m_bombInfo = zef.BombInfo(80)"},
      {"zef.BombInfo:new(81)", "kind:release()", "f.m_bombInfo = nil"},
      {"zef.BombInfo:new(81)", "kind:release()", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.make) + " / " + c.drop + " / " + (c.end ? c.end : "the fighter goes"));
    // A case that ends by releasing the fighter leaves none behind, so the next case needs a new
    // one under the same global.
    if (m_fighter == nullptr) {
      m_fighter = new RecordingFighter(7, 10.5f, 20.25f);
      setGlobal("f", m_fighter, "zef::Living");
    }
    // The radius is set through the script's value after the kind was handed over, so reading it
    // back through f shows that the fighter holds this very object and not a copy.
    lua(std::string("kind = ") + c.make + " f.m_bombInfo = kind kind:setHurtRadius(12.5)");
    zef::BombInfo* kind = m_fighter->m_bombInfo;
    ASSERT_NE(kind, nullptr);
    engine::Ref::watch(kind);
    // Taken before the drop, as the kind could not be asked for it once freed.
    const unsigned int id = kind->getID();
    lua(c.drop);
    ASSERT_TRUE(engine::Ref::isAlive(kind, id)) << "freed while the fighter holds it";
    // The script's claim is gone and the fighter's remains.
    EXPECT_EQ(kind->retainCount(), 1u);
    // Reads the radius through the fighter, then clears the global so that no script variable
    // still names the kind when it is freed.
    lua("checkEquals(f.m_bombInfo:getHurtRadius(), 12.5) kind = nil");
    if (c.end != nullptr) {
      lua(c.end);
    } else {
      // Here the fighter's own end must let the kind go, with no script assigning the variable.
      m_fighter->release();
      m_fighter = nullptr;
    }
    EXPECT_FALSE(engine::Ref::isAlive(kind, id)) << "the fighter's reference is the last one";
  }
}

}  // namespace
}  // namespace bindingtest
