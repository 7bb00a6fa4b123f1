// Battle messages and games filled from the scripts, checked natively: what the adders and
// container copies leave in the records, and the objects a script value outlives or is
// outlived by.

#include "BindingTestSupport.h"
#include "FreeRecorder.h"

#include <list>

#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/scene/Node.h"

namespace bindingtest {
namespace {

using namespace zef::logic::message;

class MessageBindingTest : public BindingTest {
 protected:
  template <class T>
  T* global(const char* name) {
    lua_getglobal(L, name);
    auto* object = static_cast<T*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    return object;
  }
};

TEST_F(MessageBindingTest, AddersKeepOrderDuplicatesAndTheLastValue) {
  lua(R"lua(
    team = ShowTwoTeamMessage:create()
    team:addShowPlayerId(3) team:addShowPlayerId(1.9) team:addShowPlayerId(3)
    copy = ShowTwoTeamMessage:create()
    copy.m_vecShowPlayerId = team.m_vecShowPlayerId
    team:addShowPlayerId(8)                 -- the copy has its own elements
    hit = NpcAttackedMessage:create()
    hit:attackLivingAdd(4) hit:attackLivingAdd(-5.9)
    hit:damagesAdd(30) hit:isCritsgAdd(1) hit:isNPCsAdd(0)
    blood = BloodEffect:create()
    blood:addEffect(7, 30) blood:addEffect(7, -12) blood:addEffect(8, 1)
    names = OpeningAnimation:create()
    names:addName("a") names:addName("b") names:addName("a") names:addName(nil)
    activate = NpcTimeLineActivate:create()
    activate:addTimeLine(5) activate:addTimeLine(5)
    box = UpdateBoxInfo:create()
    first, second = engine.Node:create(), engine.Node:create()
    box:addBoxNode(first) box:addBoxNode(second)
    npc = CreateNPCMessage:create()
    npc:addAction("walk") npc:addAction("walk") npc:setName("Boss")
    line = TimeLineMessage:create()
    for _, stamp in ipairs({5, 3, 4}) do
      local m = BaseMessage:create() m.m_TimesTamp = stamp line:add(m)
    end
    shared = TimeLineMessage:create()
    shared.m_MessageList = line.m_MessageList
    npc:setAfterBorn(shared)
  )lua");
  EXPECT_EQ(global<ShowTwoTeamMessage>("team")->m_vecShowPlayerId, (std::vector<int>{3, 1, 3, 8}));
  EXPECT_EQ(global<ShowTwoTeamMessage>("copy")->m_vecShowPlayerId, (std::vector<int>{3, 1, 3}));
  auto* hit = global<NpcAttackedMessage>("hit");
  EXPECT_EQ(hit->m_attackLivings, (std::list<int>{4, -5}));
  EXPECT_EQ(hit->m_damages, (std::list<int>{30}));
  EXPECT_EQ(hit->m_isCrits, (std::list<int>{1}));
  EXPECT_EQ(hit->m_isNPCs, (std::list<int>{0}));
  auto* blood = global<BloodEffect>("blood");
  ASSERT_EQ(blood->m_effects->count(), 2u);
  EXPECT_EQ(static_cast<engine::Integer*>(blood->m_effects->objectForKey(7))->getValue(), -12);
  auto* names = global<OpeningAnimation>("names");
  ASSERT_EQ(names->m_names->count(), 4u);
  const char* expected[] = {"a", "b", "a", ""};
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(static_cast<engine::String*>(names->m_names->objectAtIndex(i))->getString(), expected[i]);
  }
  EXPECT_EQ(global<NpcTimeLineActivate>("activate")->m_timeLines->count(), 2u);
  EXPECT_EQ(global<UpdateBoxInfo>("box")->m_boxNode, global<engine::Node>("second"));
  auto* npc = global<CreateNPCMessage>("npc");
  EXPECT_EQ(npc->m_actions, (std::list<std::string>{"walk", "walk"}));
  EXPECT_EQ(npc->m_name, "Boss");
  auto* line = global<TimeLineMessage>("line");
  auto* shared = global<TimeLineMessage>("shared");
  EXPECT_EQ(npc->m_afterBorn, shared);
  std::vector<int> stamps;
  for (BaseMessage* m : line->m_MessageList) stamps.push_back(m->m_TimesTamp);
  EXPECT_EQ(stamps, (std::vector<int>{5, 3, 4}));  // kept: add does not sort
  EXPECT_EQ(shared->m_MessageList, line->m_MessageList);  // the same records
  // the records a script made are the test's to free: each listed record once
  msgtest::freeLine(line);
  shared->m_MessageList.clear();
  for (const char* name : {"team", "copy", "hit", "blood", "names", "activate", "box", "npc", "shared"}) {
    global<BaseMessage>(name)->release();
  }
  engine::AutoreleasePool::getInstance()->clear();
}

TEST_F(MessageBindingTest, AGameCollectedWhileItsDictionaryHoldsAFighterLeavesTheFighter) {
  auto* fighter = new RecordingFighter(9, 1, 1);
  setGlobal("fighter", fighter, "zef::Living");
  lua(R"lua(
    local game = PVPGame()
    game:allPlayerAddPlayer(fighter)
    local other = PVPGame:new_local()
    other:allPlayerAddPlayer(fighter)
    fighter:release()  -- the games' dictionaries are its holders now
    held = game:getALLPlayer()
    checkEquals(held:objectForIntKey(9), fighter)
    game, other = nil, nil
    collectgarbage() collectgarbage()
    -- both games went with their dictionaries; the last holder let the fighter go
    checkError(function() return held:count() end, "invalid 'self'")
    checkError(function() fighter:getId() end, "invalid 'self' in function ")
  )lua");
}

TEST_F(MessageBindingTest, GameAndInterfaceOperationsOnARealFighter) {
  auto* first = new RecordingFighter(5, 12, 34);
  auto* second = new RecordingFighter(5, 1, 1);
  first->setDirection(true);
  setGlobal("first", first, "zef::Living");
  setGlobal("second", second, "zef::Living");
  lua(R"lua(
    local center = MessageCenter:create()
    game = PVPGame()
    game:setMessageCenter(center)
    game:initGame(nil)
    game:allPlayerAddPlayer(first)
    game:allPlayerAddPlayer(second)
    local all = game:getALLPlayer()
    checkEquals(all:count(), 1)
    checkEquals(all:objectForIntKey(5), second)
    -- the immediate interface builds a fall record it does not send
    fall = game:getAction():fallDownAndGameOver(first, 6)
    checkEquals(tolua.type(fall), "FallMessage")
    checkEquals(fall.m_MessageSenderID, 5)
    checkEquals(fall.m_NewPoint.x .. "," .. fall.m_NewPoint.y, "12,34")
    checkEquals(fall.m_IsRight, true)
    if fall.m_msg then tolua.cast(fall.m_msg, "TokenMessage"):delete() end
    tolua.cast(fall, "TokenMessage"):delete()
    game = nil
    collectgarbage() collectgarbage()
    center:delete()
  )lua");
  EXPECT_EQ(eventCount(), 0);
  first->release();
  second->release();
}

TEST_F(MessageBindingTest, AGameValueCollectedWhileNativeCodeRetainsTheGame) {
  auto* center = zef::logic::MessageCenter::create();
  setGlobal("center", center, "MessageCenter");
  lua(R"lua(
    game = PVPGame()
    game:setMessageCenter(center)
    game:initGame(nil)
    action = game:getAction()
  )lua");
  auto* game = global<zef::PVPGame>("game");
  ASSERT_NE(game, nullptr);
  game->retain();  // a holder of the native side
  lua("game = nil collectgarbage() collectgarbage() action:die(4)");
  EXPECT_EQ(game->retainCount(), 1u);
  EXPECT_EQ(eventCount(), 1);  // the death went out through the game's interface
  releaseSentMessages();
  game->release();  // the interfaces go with the game, and their values with them
  lua(R"lua(
    checkError(function() action:die(4) end, "invalid 'self' in function ")
    center:delete()
    checkError(function() center:setGame(nil) end, "invalid 'self' in function ")
  )lua");
}

// A fighter's channel is natively the game's after a walk: its value, cast to the recorder,
// reaches the same object as the game's own value; either channel, and a script's recorder
// while a fighter reports to it, survive delete.
TEST_F(MessageBindingTest, AChannelInUseSurvivesDeleteHoweverTheScriptReachedIt) {
  auto* center = zef::logic::MessageCenter::create();
  setGlobal("center", center, "MessageCenter");
  lua("game = PVPGame() game:setMessageCenter(center) game:initGame(nil)");
  auto* game = global<zef::PVPGame>("game");
  ASSERT_NE(game, nullptr);
  auto* fighter = new RecordingFighter(5, 1.0f, 2.0f);
  setGlobal("p", fighter, "zef::Living");
  for (bool recording : {true, false}) {
    SCOPED_TRACE(recording ? "the recorder" : "the immediate sender");
    if (recording) game->timeActionStart(); else game->timeActionOver();
    fighter->setAction(game->getAction());  // as a walk does, out of the scripts' sight
    // a cast of the immediate sender is the script's mistake: its value takes no recorder call
    lua(std::string("recording = ") + (recording ? "true" : "false") + R"lua(
      channel = tolua.cast(p:getAction(), "zef::logic::TimeActionMessage")
      channel:delete()
      if recording then                     -- still the game's recorder
        channel:setFrameId(3)
        checkEquals(channel:getFrameId(), 3)
      end
      tolua.cast(game:getAction(), "zef::logic::TimeActionMessage"):delete()
    )lua");
    EXPECT_NE(global<void>("channel"), nullptr) << "the value is not emptied";
    game->getAction()->die(4);
    fighter->getAction()->die(4);
    EXPECT_EQ(fighter->getAction(), game->getAction());
  }
  game->getTimeAction()->die(4);  // the game's next report
  lua(R"lua(
    own = zef.logic.TimeActionMessage:new(nil)
    p:setAction(own)
    own:delete()                            -- the fighter reports to it
    checkEquals(own:increaseFrameId(), 1)
    p:setAction(nil)
    own:delete()
    checkError(function() own:getFrameId() end, "invalid 'self' in function ")
  )lua");
  fighter->release();
  releaseSentMessages();
  lua("game = nil channel = nil collectgarbage() collectgarbage()");
  center->release();
}

// A game holds its message center, and the center its channels deliver to: a script that
// deletes or drops the center's value while the game lives (also from inside a delivery, and
// also after unhooking it from the game, when only the channels still deliver to it) frees
// nothing; the center goes with the game.
TEST_F(MessageBindingTest, AGameKeepsItsCenterWhateverTheScriptDoesWithTheCenterValue) {
  struct Case {
    const char* name;
    const char* make;
    bool unhooked;  // setMessageCenter(nil) after initGame
    const char* drop;
    bool inDelivery;
  } cases[] = {
      {"deleted", "MessageCenter:new()", false, "own:delete()", false},
      {"collected", "MessageCenter()", false, "own = nil collectgarbage() collectgarbage()", false},
      {"unhooked, then deleted", "MessageCenter:create()", true, "own:delete()", false},
      {"deleted during a delivery", "MessageCenter:new()", false, "own:delete() own = nil collectgarbage()", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lua(std::string("own = ") + c.make + " unhooked = " + (c.unhooked ? "true" : "false") + R"lua(
      g = PVPGame()
      g:setMessageCenter(own)
      g:initGame(nil)
      if unhooked then g:setMessageCenter(nil) end
    )lua");
    auto* center = global<zef::logic::MessageCenter>("own");
    ASSERT_NE(center, nullptr);
    engine::Ref::watch(center);
    const unsigned int id = center->getID();
    if (c.inDelivery) {
      lua(std::string("answers['game.message.fromlogic'] = function() answers['game.message.fromlogic'] = nil ") +
          c.drop + " end");
      lua("g:getAction():die(4)");
    } else {
      lua(c.drop);
    }
    ASSERT_TRUE(engine::Ref::isAlive(center, id)) << "freed while the game delivers to it";
    lua("g:getAction():die(5)");
    EXPECT_EQ(eventCount(), c.inDelivery ? 2 : 1) << "delivered through the kept center";
    releaseSentMessages();
    lua("g = nil own = nil collectgarbage() collectgarbage()");
    EXPECT_FALSE(engine::Ref::isAlive(center, id)) << "the center goes with the game";
  }
}

TEST_F(MessageBindingTest, TheOpenerOfARequireRegistersTheModule) {
  lua_State* fresh = luaL_newstate();
  luaL_openlibs(fresh);
  lua_pushcfunction(fresh, luaopen_Velmor);
  lua_setfield(fresh, LUA_GLOBALSINDEX, "openVelmor");
  EXPECT_EQ(luaL_dostring(fresh, "openVelmor() return zef.logic.ai.kMoveFalse + BaseMessage.TIMELINE"), 0)
      << lua_tostring(fresh, -1);
  EXPECT_EQ(lua_tonumber(fresh, -1), 10);
  lua_close(fresh);
}

// Every collected class of the battle module: a value made by the call form or new_local is
// freed by its collector exactly once; one made by new or create and deleted is freed by the
// delete and not again by a collection.
TEST_F(MessageBindingTest, CollectorsOfEveryCollectedClassFreeOnce) {
  struct Case {
    const char* make;
    bool deleted;  // delete called on each value before the collection
  };
  const Case cases[] = {
      {"zef.Rectangle(1, 2, 3, 4)", false},
      {"zef.Rectangle:new_local()", false},
      {"zef.logic.event.MoveEvent()", false},
      {"zef.logic.event.MoveEvent:new_local()", false},
      {"zef.Prop(zef.Prop.Prop_Fly, 3, 2)", false},
      {"zef.NetPlayer()", false},
      {"zef.AIPlayer()", false},
      {"zef.BombInfo(4)", false},
      {"zef.logic.NPCBomb()", false},
      {"zef.logic.Blowfly()", false},
      {"zef.logic.ai.AutoAim()", false},
      {"MessageCenter()", false},
      {"zef.logic.TimeActionMessage(nil)", false},
      {"PVEGame()", false},
      {"PVPGame()", false},
      {"NPCTimeWaitMessage()", false},
      {"Attack()", false},
      {"RomoteAttack()", false},
      {"ShortAttack()", false},
      {"Move()", false},
      {"TokenMessage:create()", true},
      {"UpdatePlayerInfoMessage:create()", true},
      {"MessageCenter:new()", true},
      {"zef.logic.event.MoveEvent:new()", true},
      {"zef.logic.event.MoveEvent:new_local()", true},
      {"zef.logic.TimeActionMessage:new_local(nil)", true},
      {"zef.logic.TimeActionMessage:new(nil)", true},
  };
  const int handlersBefore = liveHandlerCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.make) + (c.deleted ? ", deleted" : ", collected"));
    lua(std::string("values = {} for i = 1, 50 do values[i] = ") + c.make + " end");
    lua("for _, v in ipairs(values) do if v.setScriptHander then v:setScriptHander(function() end) end end");
    std::vector<const void*> objects;
    lua_getglobal(L, "values");
    for (int i = 1; i <= 50; ++i) {
      lua_rawgeti(L, -1, i);
      objects.push_back(tolua_tousertype(L, -1, nullptr));
      lua_pop(L, 1);
      ASSERT_NE(objects.back(), nullptr);
    }
    lua_pop(L, 1);
    FreeRecorder::start();
    if (c.deleted) lua("for _, v in ipairs(values) do v:delete() end");
    lua("values = nil collectgarbage() collectgarbage()");
    FreeRecorder::stop();
    ASSERT_TRUE(FreeRecorder::complete());
    int freedOnce = 0;
    for (const void* object : objects) freedOnce += FreeRecorder::freesOf(object) == 1 ? 1 : 0;
    EXPECT_EQ(freedOnce, 50);
  }
  EXPECT_EQ(liveHandlerCount(), handlersBefore) << "the move events' handlers go with them";
}

}  // namespace
}  // namespace bindingtest
