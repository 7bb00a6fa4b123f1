// Call-backs that remove nodes, stop actions or call scripts: nothing is touched after it is
// gone (run under AddressSanitizer by the sanitizer build).

#include <lua.hpp>

#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/CallFuncO.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/String.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scroll/ScrollView.h"
#include "tests/engine_actions/ActionFixture.h"

namespace {

using namespace engine;

struct ActionSafetyTest : ActionFixture {};

// A probe whose parent is its only owner; the frame's pool is drained already.
Probe* lonelyProbe(Node* parent, int* deaths) {
  Probe* probe = Probe::make();
  probe->deaths = deaths;
  parent->addChild(probe);
  AutoreleasePool::getInstance()->clear();
  return probe;
}

// The node's own call-back removes it with clean-up; what follows in the sequence, in a group
// with it, and its other actions never run, and the node dies when the step is over.
TEST_F(ActionSafetyTest, CallBackThatRemovesItsNode) {
  enum Shape { InSequence, InSpawn, OwnMember, Forever };
  for (Shape shape : {InSequence, InSpawn, OwnMember, Forever}) {
    SCOPED_TRACE(shape);
    int deaths = 0;
    Probe* node = lonelyProbe(scene, &deaths);
    Probe* watcher = Probe::make();  // holds the call-back; outlives the node
    watcher->retain();
    FiniteTimeAction* remove =
        shape == OwnMember ? static_cast<FiniteTimeAction*>(
                                 CallFunc::create(node, callfunc_selector(Probe::removeSelf)))
                           : CallFuncN::create(watcher, callfuncN_selector(Probe::removeNode));
    FiniteTimeAction* after = Sequence::createWithTwoActions(
        MoveTo::create(0, Point(999, 999)), CallFunc::create(watcher, callfunc_selector(Probe::mark)));
    Action* action = nullptr;
    switch (shape) {
      case InSequence:
      case OwnMember:
        action = Sequence::create({DelayTime::create(0.05f), remove, after});
        break;
      case InSpawn:
        action = Sequence::createWithTwoActions(DelayTime::create(0.05f),
                                                Spawn::createWithTwoActions(remove, after));
        break;
      case Forever:
        action = RepeatForever::create(Sequence::create({DelayTime::create(0.05f), remove, after}));
        break;
    }
    node->runAction(action);
    node->runAction(MoveBy::create(1, Point(1, 1)));  // stepped after the first, in the same frame
    frames(2);
    EXPECT_EQ(deaths, 0);
    frames(1);
    EXPECT_EQ(deaths, 1) << "gone with the frame in which it removed itself";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frames(3);
    // removeNode marks the watcher once; nothing after the removal marks it again
    EXPECT_EQ(watcher->calls.size(), shape == OwnMember ? 0u : 1u);
    watcher->release();
  }
}

// A call-back removes a whole subtree: the parent (stepped later in the frame) and a sibling
// with actions of their own. Neither takes another step.
TEST_F(ActionSafetyTest, CallBackThatRemovesOtherNodesWithActions) {
  int deaths = 0;
  Probe* parent = lonelyProbe(scene, &deaths);
  Probe* first = lonelyProbe(parent, &deaths);
  Probe* sibling = lonelyProbe(parent, &deaths);
  struct Remover : Probe {
    Node* victim = nullptr;
    void removeVictim() { victim->removeFromParentAndCleanup(true); }
  };
  auto* remover = new Remover();
  remover->victim = parent;
  first->runAction(Sequence::createWithTwoActions(
      DelayTime::create(0.05f), CallFunc::create(remover, callfunc_selector(Remover::removeVictim))));
  sibling->runAction(MoveBy::create(1, Point(60, 0)));
  parent->runAction(MoveBy::create(1, Point(60, 0)));
  remover->release();  // the call-back holds it now
  frames(3);
  EXPECT_EQ(deaths, 3);
  frames(2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A call-back stops every action of its node and starts a new one, which steps from the next
// frame; a call-back may also end the director's frame work without harm.
TEST_F(ActionSafetyTest, CallBackThatRestartsItsNode) {
  struct Restarter : Probe {
    void restart(Node* node) {
      mark();
      node->stopAllActions();
      node->runAction(MoveBy::create(0.1f, Point(6, 0)));
    }
  };
  auto* node = new Restarter();
  onStage(node);
  node->release();
  node->runAction(Sequence::create({DelayTime::create(0.05f),
                                    CallFuncN::create(node, callfuncN_selector(Restarter::restart)),
                                    MoveTo::create(0, Point(999, 0))}));
  node->runAction(MoveBy::create(1, Point(0, 60)));
  frames(3);
  EXPECT_EQ(node->getPosition(), Point(0, 2)) << "the second action was stopped before its step";
  frames(6);
  EXPECT_EQ(node->getPosition(), Point(6, 2));
  EXPECT_EQ(node->calls.size(), 1u);
}

// Timers and the update entry: a node removed in its own timer is not called again.
TEST_F(ActionSafetyTest, NodeRemovedInItsOwnTimer) {
  int deaths = 0;
  Probe* node = lonelyProbe(scene, &deaths);
  node->scheduleOnce(schedule_selector(Probe::removeSelfTimer), 0.05f);
  node->schedule(schedule_selector(Probe::removeSelfTimer), 0.05f);  // same frame, later
  node->runAction(MoveBy::create(1, Point(1, 0)));
  frames(3);
  EXPECT_EQ(deaths, 1);
  frames(3);
  EXPECT_EQ(deaths, 1);
}

TEST_F(ActionSafetyTest, CallBacksGetTheirNodeDataAndObject) {
  Probe* node = onStage(Probe::make());
  Probe* holder = Probe::make();
  holder->retain();
  int deaths = 0;
  Probe* object = Probe::make();
  object->deaths = &deaths;
  int data = 7;
  node->runAction(Sequence::create(
      {CallFuncN::create(holder, callfuncN_selector(Probe::markNode)),
       CallFuncND::create(holder, callfuncND_selector(Probe::markData), &data),
       CallFuncO::create(holder, callfuncO_selector(Probe::markObject), object),
       CallFunc::create(nullptr, nullptr)}));
  frames(2);  // the pool is drained: the call-backs hold holder and object until they go
  EXPECT_EQ(holder->nodes, (std::vector<Node*>{node, node}));
  EXPECT_EQ(holder->data_, &data);
  EXPECT_EQ(holder->object_, object);
  EXPECT_EQ(holder->calls.size(), 3u);
  EXPECT_EQ(deaths, 1) << "released with the finished sequence";
  holder->release();
}

// Lua call-backs: the function gets the node, may remove it, and the handler id goes with the
// action (copies get their own id).
TEST_F(ActionSafetyTest, LuaCallBackHoldsAndReleasesItsHandler) {
  LuaEngine* lua = LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  openEngineBindings(L);
  auto handler = [&](const char* chunk) {
    EXPECT_EQ(luaL_loadstring(L, chunk), 0);
    EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0);
    int id = lua->registerHandler(-1);
    lua_pop(L, 1);
    return id;
  };
  auto alive = [&](int id) {
    bool found = LuaEngine::pushFunctionByHandler(L, id);
    if (found) lua_pop(L, 1);
    return found;
  };

  int deaths = 0;
  Probe* node = lonelyProbe(scene, &deaths);
  node->setTag(31);
  const int id = handler(
      "return function(node) seen = node:getTag(); node:removeFromParentAndCleanup(true) end");
  CallFunc* callBack = CallFunc::create(id);
  CallFunc* copy = callBack->clone();
  EXPECT_NE(copy->getScriptHandler(), id);
  EXPECT_TRUE(alive(copy->getScriptHandler()));
  const int copyId = copy->getScriptHandler();
  node->runAction(Sequence::create({DelayTime::create(0.05f), callBack, copy,
                                    MoveTo::create(0, Point(5, 5))}));
  frames(3);
  lua_getglobal(L, "seen");
  EXPECT_EQ(lua_tointeger(L, -1), 31);
  lua_pop(L, 1);
  EXPECT_EQ(deaths, 1) << "the script removed the node; the copy never ran on it";
  EXPECT_FALSE(alive(id)) << "released with the action";
  EXPECT_FALSE(alive(copyId));

  // An action that never ran gives its id back when it goes.
  const int unused = handler("return function() end");
  CallFunc::create(unused);
  AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(alive(unused));

  // After the Lua engine is gone, an action of its ids neither calls nor removes anything.
  const int stale = handler("return function() end");
  CallFunc* orphan = CallFunc::create(stale);
  orphan->retain();
  LuaEngine::destroyInstance();
  Node* other = onStage(Node::create());
  other->runAction(orphan);
  frames(1);
  orphan->release();
  EXPECT_EQ(LuaEngine::existingInstance(), nullptr) << "no engine made again";
}

// A scroll view whose scroll end counts and whose death is counted.
struct CountingScrollView : ScrollView {
  static CountingScrollView* make() {
    auto* view = new CountingScrollView();
    view->initWithViewSize(Size(100, 100), nullptr);
    view->autorelease();
    return view;
  }
  ~CountingScrollView() override {
    if (deaths) ++*deaths;
  }
  void onScrolled() override {
    if (scrolls) ++*scrolls;
  }
  int* scrolls = nullptr;
  int* deaths = nullptr;
};

// The call-back of an animated scroll names the view, while the container runs it: a script
// that takes the container elsewhere and drops the view (removed with clean-up, its value
// collected) leaves the container running the scroll; the call-back holds the view, so its end
// reaches a live view, which goes with the finished action.
TEST_F(ActionSafetyTest, AnAnimatedScrollEndHoldsItsViewWhileAnotherNodeRunsIt) {
  LuaEngine* lua = LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  openEngineBindings(L);
  int deaths = 0;
  int scrolls = 0;
  CountingScrollView* view = CountingScrollView::make();
  view->deaths = &deaths;
  view->scrolls = &scrolls;
  view->getContainer()->setContentSize(Size(100, 400));
  onStage(view);
  AutoreleasePool::getInstance()->clear();
  lua->pushObject(view, "ScrollView");
  lua_setglobal(L, "view");
  lua->pushObject(scene, "Node");
  lua_setglobal(L, "stage");
  ASSERT_EQ(luaL_dostring(L, R"lua(
    view:setContentOffset(engine.Point(0, -200), true)
    local container = view:getContainer()
    container:retain()
    container:removeFromParentAndCleanup(false)
    stage:addChild(container)
    container:release()
    view:removeFromParentAndCleanup(true)
    view = nil
    collectgarbage()
    collectgarbage()
  )lua"), 0) << lua_tostring(L, -1);
  EXPECT_EQ(deaths, 0) << "the scroll's end call-back holds the view";
  EXPECT_EQ(scrolls, 0);
  frames(30);  // past the scroll's 0.15 seconds
  EXPECT_EQ(scrolls, 1) << "the end reached the view";
  EXPECT_EQ(deaths, 1) << "released with the finished scroll";
}

}  // namespace
