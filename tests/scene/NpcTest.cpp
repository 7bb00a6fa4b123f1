// Monster nodes on the engine's LuaJIT state: the call forms and what reaches the script, the
// results, errors with and without "__G__TRACKBACK__", the hot size, and the registry.
#include <cstring>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/Message/BaseMessage.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMgr.h"
#include "SceneTestSupport.h"
#include "engine/base/Size.h"
#include "tests/support/LogCapture.h"

namespace {

using scenetest::LuaSceneTest;

class NpcTest : public LuaSceneTest {
 protected:
  NPC* make(int id) {
    NPC* npc = NPC::create(id, monsterHandler());
    npc->retain();
    engine::AutoreleasePool::getInstance()->clear();  // the test holds the only reference
    return npc;
  }
};

TEST_F(NpcTest, EachCallFormPassesItsArgumentsAndLeavesTheStackAsItWas) {
  NPC* npc = make(7);
  lua_pushstring(L, "below");  // something of the caller's underneath
  struct Case {
    const char* method;
    std::function<void()> call;
    const char* args;  // the arguments as the script saw them
  };
  const Case cases[] = {
      {"resetNPC", [&] { npc->call("resetNPC"); }, ""},
      {"setDirection", [&] { npc->call("setDirection", true); }, "true"},
      {"setBloodValue", [&] { npc->call("setBloodValue", 2.5f); }, "2.5"},
      {"doAction", [&] { npc->call("doAction", "Attack", false, 1.5f, -2.0f); }, "Attack,false,1.5,-2"},
      {"setNpcPosition", [&] { npc->call_("setNpcPosition", {"10", "20"}); }, "10,20"},
      {"speak", [&] { npc->call_("speak", {}); }, ""},
  };
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(lua_gettop(L), 1) << c.method;
    EXPECT_EQ(evalString("calls[#calls].method"), c.method);
    EXPECT_EQ(evalString("(function() local c = calls[#calls] local t = {} for i = 1, c.n do "
                         "t[i] = tostring(c.args[i]) end return table.concat(t, ',') end)()"),
              c.args)
        << c.method;
  }
  EXPECT_STREQ(lua_tostring(L, 1), "below");
  npc->release();
}

TEST_F(NpcTest, ResultsAreConverted) {
  NPC* npc = make(1);
  run("answers.yes = function() return true end\n"
      "answers.no = function() return false end\n"
      "answers.num = function() return 7.9 end\n"
      "answers.neg = function() return -3.5 end\n"
      "answers.text = function() return 'abc' .. 'def' end\n"
      "answers.size = function() keep = engine.Size:new_local(3, 4) return keep end");
  EXPECT_EQ(npc->call("yes"), 1);
  EXPECT_EQ(npc->call("no"), 0);
  EXPECT_EQ(npc->call("num"), 7);
  EXPECT_EQ(npc->call("neg"), -3);
  EXPECT_EQ(npc->call("nothing"), 0);
  const char* text = reinterpret_cast<const char*>(npc->call("text"));
  run("collectgarbage() collectgarbage()");
  EXPECT_STREQ(text, "abcdef");  // a copy, not the popped Lua string
  const auto* size = reinterpret_cast<const engine::Size*>(npc->call("size"));
  ASSERT_NE(size, nullptr);  // the bound object's address, while the script keeps it
  EXPECT_EQ(size->height, 4);
  EXPECT_EQ(lua_gettop(L), 0);
  npc->release();
}

TEST_F(NpcTest, ScriptErrorsGiveZeroAndAreLoggedOnlyWithoutTraceback) {
  NPC* npc = make(1);
  run("answers.fail = function() error('boom') end");
  {
    LogCapture log;
    EXPECT_EQ(npc->call("fail", true), 0);
    EXPECT_EQ(log.countStartingWith("[LUA ERROR]"), 1);
    EXPECT_TRUE(log.contains("boom"));
  }
  run("traced = 0 function __G__TRACKBACK__(message) traced = traced + 1 return message end");
  {
    LogCapture log;
    EXPECT_EQ(npc->call("fail"), 0);
    EXPECT_EQ(log.countStartingWith("[LUA ERROR]"), 0);
    EXPECT_EQ(evalNumber("traced"), 1);
  }
  run("answers.yes = function() return true end");
  EXPECT_EQ(npc->call("yes"), 1);  // the handler is not called when nothing fails
  EXPECT_EQ(evalNumber("traced"), 1);
  EXPECT_EQ(lua_gettop(L), 0);
  npc->release();
}

TEST_F(NpcTest, ADroppedHandlerCallsNothing) {
  const int handler = monsterHandler();
  NPC* npc = NPC::create(3, handler);
  npc->retain();
  m_lua->removeHandler(handler);
  LogCapture log;
  EXPECT_EQ(npc->call("resetNPC"), 0);
  EXPECT_EQ(npc->execute(0), 0);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(countCalls("resetNPC"), 0);
  EXPECT_TRUE(log.contains("names no function"));
  npc->release();
}

TEST_F(NpcTest, HotHeightIsReadWhileTheAnswerLives) {
  NPC* npc = make(2);
  run("answers.getHotSize = function() return engine.Size:new_local(10, 100) end");
  const float height = npc->getHotHeight();
  run("collectgarbage() collectgarbage()");
  EXPECT_EQ(height, 100.0f);
  for (const char* answer : {"function() return 5 end", "function() end", "function() error('x') end",
                             "function() return engine.Node:create() end"}) {
    run(std::string("answers.getHotSize = ") + answer);
    LogCapture log;
    EXPECT_EQ(npc->getHotHeight(), 0.0f) << answer;
    EXPECT_EQ(lua_gettop(L), 0);
  }
  npc->release();
}

TEST_F(NpcTest, DestroyingANodeCallsOnRemoveAndReleasesItsHandler) {
  const int handler = monsterHandler();
  NPC* npc = NPC::create(4, handler);
  npc->retain();
  engine::AutoreleasePool::getInstance()->clear();
  npc->release();
  EXPECT_EQ(evalString("calls[#calls].method"), "onRemove");
  EXPECT_EQ(evalNumber("calls[#calls].n"), 0);
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, handler));
}

TEST_F(NpcTest, ANodeOutlivingItsLuaEngineDoesNotCallIntoIt) {
  NPC* npc = make(5);
  engine::LuaEngine::destroyInstance();
  LogCapture log;
  EXPECT_EQ(npc->call("resetNPC"), 0);
  npc->release();  // no "onRemove" into a closed state (ASan would see it)
  SetUp();         // a fresh state for TearDown
}

struct Listener : engine::Ref {
  void done(const char* action, zef::logic::message::BaseMessage* message) {
    heard.push_back(action);
    lastMessage = message;
  }
  std::vector<std::string> heard;
  zef::logic::message::BaseMessage* lastMessage = nullptr;
};

TEST_F(NpcTest, ActionCompleteReachesTheListenerWithTheMessage) {
  NPC* npc = make(6);
  npc->onNpcActionComplete("Move");  // no listener: nothing
  Listener listener;
  auto* message = zef::logic::message::BaseMessage::create();
  npc->setActionCompleteListener(&listener, static_cast<SEL_NpcActionComplete>(&Listener::done));
  npc->setNPCMessage(message);
  npc->onNpcActionComplete("Attack");
  ASSERT_EQ(listener.heard, std::vector<std::string>{"Attack"});
  EXPECT_EQ(listener.lastMessage, message);
  EXPECT_EQ(npc->getListener(), &listener);
  message->release();
  npc->release();
}

TEST_F(NpcTest, RegistryKeepsTheLatestNodeOfAnId) {
  NpcMgr* registry = NpcMgr::sharedNpcMgr();
  NPC* first = make(9);
  NPC* second = make(9);
  registry->add(first);
  registry->add(second);
  EXPECT_EQ(registry->getNpcById(9), second);
  registry->remove(first);  // replaced: its successor stays
  EXPECT_EQ(registry->getNpcById(9), second);
  registry->remove(second);
  EXPECT_EQ(registry->getNpcById(9), nullptr);
  registry->remove(second);  // not registered: nothing

  auto* message = zef::logic::message::BaseMessage::create();
  registry->add(first);
  first->setNPCMessage(message);
  registry->resetMessageNil();
  EXPECT_EQ(first->getNPCMessage(), nullptr);
  first->release();
  second->release();  // gone: "onRemove" once
  EXPECT_EQ(countCalls("onRemove"), 1);
  registry->removeALL();  // the registry held the last reference of the first
  EXPECT_EQ(countCalls("onRemove"), 2);
  EXPECT_EQ(registry->count(), 0u);
  message->release();
}

TEST_F(NpcTest, OnRemoveMayReachTheRegistryWhileItEmpties) {
  tolua_Velmor_open(L);  // the scripts reach the registry through the game module
  lua_settop(L, 0);
  NpcMgr* registry = NpcMgr::sharedNpcMgr();
  NPC* a = make(1);
  NPC* b = make(2);
  registry->add(a);
  registry->add(b);
  a->release();
  b->release();
  // a script that looks its monsters up while they go, and registers a new one at the first
  run(R"lua(
    seen = {}
    answers.onRemove = function()
      local r = NpcMgr:sharedNpcMgr()
      seen[#seen + 1] = tostring(r:getNpcById(1) ~= nil) .. ',' .. tostring(r:getNpcById(2) ~= nil)
      if #seen == 1 then r:add(NPC:create(5, monster)) end
    end
  )lua");
  registry->removeALL();
  engine::AutoreleasePool::getInstance()->clear();
  ASSERT_EQ(evalNumber("#seen"), 2);
  // the registry is empty while it empties: neither going node is found, nor released twice
  EXPECT_EQ(evalString("seen[1]"), "false,false");
  EXPECT_EQ(evalString("seen[2]"), "false,false");
  // the node registered meanwhile stays
  EXPECT_EQ(registry->count(), 1u);
  NPC* added = registry->getNpcById(5);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->getId(), 5);
  registry->removeALL();
  EXPECT_EQ(evalNumber("#seen"), 3);  // its own "onRemove", once
}

// The scripts' way to drop the last hold of a node inside one of its calls.
NPC* g_toDrop = nullptr;
int dropNode(lua_State*) {
  NPC* npc = g_toDrop;
  g_toDrop = nullptr;
  if (npc != nullptr) npc->release();
  return 0;
}

TEST_F(NpcTest, ANodeItsScriptDropsDuringACallLivesUntilTheCallEnds) {
  lua_register(L, "dropNode", dropNode);
  run("answers.leave = function() dropNode() return 'gone' end "
      "answers.getHotSize = function() dropNode() return 5 end");
  const char* forms[] = {"call", "execute", "hot height"};
  int removed = 0;
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    NPC* npc = make(3);
    g_toDrop = npc;  // the test's hold is the only one
    const std::string how = form;
    if (how == "call") {
      npc->call("leave");  // its text answer is kept by the node: the node lives until then
    } else if (how == "execute") {
      lua_pushstring(L, "leave");
      npc->execute(1);
    } else {
      EXPECT_EQ(npc->getHotHeight(), 0.0f);  // the answer is no size: logged with the node's id
    }
    EXPECT_EQ(g_toDrop, nullptr);
    EXPECT_EQ(countCalls("onRemove"), ++removed);  // freed once the call had ended
  }
}

}  // namespace
