// The two-speed parallax node, also under an engine move action, and the picture batch loader on
// the texture cache's real asynchronous loading, with its script function on LuaJIT.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <lua.hpp>
#include <tolua++.h>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Scene/Loader/AsyncLoadImage.h"
#include "Classes/Scene/Parallax/ParallaxNode.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/base/WeakHandle.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/avatar/AvatarPictures.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Point;

struct ParallaxTest : render_test::RenderTest {};

TEST_F(ParallaxTest, MovingTheNodeMovesItsLayersAtTwoSpeeds) {
  engine::Node* back = engine::Node::create();
  engine::Node* front = engine::Node::create();
  ParallaxNode* node = ParallaxNode::create(back, front, 0.5f, 0);
  keep(node);
  ASSERT_EQ(node->getChildrenCount(), 2u);
  EXPECT_EQ(node->getChildren()[0], back);
  EXPECT_EQ(node->getChildren()[1], front);
  node->Node::setPosition(Point(7, 8));
  node->setPosition(Point(-200, 30));
  EXPECT_EQ(front->getPosition().x, -200);
  EXPECT_EQ(front->getPosition().y, 30);
  EXPECT_EQ(back->getPosition().x, -100);
  EXPECT_EQ(back->getPosition().y, 0);
  EXPECT_EQ(node->getPosition().x, -200);
  EXPECT_EQ(node->getPosition().y, 30);
  EXPECT_EQ(node->Node::getPosition().x, 7);  // its own position stays
  node->setPosition(10, -4);
  EXPECT_EQ(back->getPosition().x, 5);
  EXPECT_EQ(front->getPosition().y, -4);
  EXPECT_EQ(node->Node::getPosition().y, 8);
}

TEST_F(ParallaxTest, AnEngineMoveActionScrollsTheLayers) {
  setScreen(64, 48);
  // A red square on the front layer, a blue one on the back layer.
  auto square = [](render_test::Rgba c) {
    engine::Texture2D* t = engine::TextureCache::getInstance()->addUIImage(
        render_test::solidImage(4, 4, c), "sq" + std::to_string(c.r));
    engine::Sprite* s = engine::Sprite::createWithTexture(t);
    s->setAnchorPoint({0, 0});
    return s;
  };
  engine::Node* back = engine::Node::create();
  back->addChild(square({0, 0, 255, 255}));
  engine::Node* front = engine::Node::create();
  front->addChild(square({255, 0, 0, 255}));
  ParallaxNode* node = ParallaxNode::create(back, front, 0.5f, 0.25f);
  scene->addChild(node);
  node->setPosition(0, 20);  // front at (0, 20), back at (0, 5)
  node->runAction(engine::MoveTo::create(1.0f, Point(40, 20)));
  for (int i = 0; i < 70; ++i) engine::Director::getInstance()->tick(1.0f / 60.0f);
  EXPECT_NEAR(front->getPosition().x, 40, 1e-3);
  EXPECT_NEAR(back->getPosition().x, 20, 1e-3);
  EXPECT_NEAR(back->getPosition().y, 5, 1e-3);
  EXPECT_EQ(node->Node::getPosition().x, 0);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(41, 21), {255, 0, 0, 255}, 1)) << f.at(41, 21);
  EXPECT_TRUE(render_test::near(f.at(21, 6), {0, 0, 255, 255}, 1)) << f.at(21, 6);
  EXPECT_TRUE(render_test::near(f.at(1, 21), {0, 0, 0, 255}, 1)) << f.at(1, 21);
}

// The loader as the scripts hold it: created with a Lua function, deleted through deleteLoader()
// (what the binding's delete does).
AsyncLoadImage* g_loader = nullptr;

int deleteLoader(lua_State*) {
  if (g_loader) {
    g_loader->forgetScriptHandler();
    g_loader->release();
    g_loader = nullptr;
  }
  return 0;
}

struct LoaderTest : render_test::RenderTest {
  void SetUp() override {
    render_test::RenderTest::SetUp();
    pictures = std::make_unique<avatar_test::PictureFolder>();
    lua = engine::LuaEngine::getInstance();
    L = lua->getLuaState();
    lua_register(L, "deleteLoader", deleteLoader);
    lua->executeString("calls = 0 function done() calls = calls + 1 end "
                       "function doneAndDelete() calls = calls + 1 deleteLoader() end");
  }
  void TearDown() override {
    if (g_loader) g_loader->release();
    g_loader = nullptr;
    render_test::RenderTest::TearDown();
    pictures.reset();
  }
  int handlerOf(const char* function) {
    lua_getglobal(L, function);
    const int handler = engine::LuaEngine::registerHandler(L, lua_gettop(L));
    lua_pop(L, 1);
    return handler;
  }
  bool known(int handler) {
    const bool found = engine::LuaEngine::pushFunctionByHandler(L, handler);
    if (found) lua_pop(L, 1);
    return found;
  }
  int calls() {
    lua_getglobal(L, "calls");
    const int n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return n;
  }
  static engine::Array* names(std::initializer_list<const char*> list) {
    engine::Array* array = engine::Array::create();
    for (const char* n : list) array->addObject(engine::String::create(n));
    return array;
  }
  // Frames until the cache has no request left; the number of frames.
  void loadAll(const std::function<void()>& eachFrame = {}) {
    for (int frame = 0; frame < 3000 && engine::TextureCache::getInstance()->pendingAsyncCount() > 0; ++frame) {
      engine::Director::getInstance()->tick(1.0f / 60.0f);
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncCount(), 0u);
  }

  std::unique_ptr<avatar_test::PictureFolder> pictures;
  engine::LuaEngine* lua = nullptr;
  lua_State* L = nullptr;
};

TEST_F(LoaderTest, ThreeNamesCallTheFunctionOnceOnTheThirdCompletion) {
  const int handler = handlerOf("done");
  g_loader = new AsyncLoadImage(
      names({"Items/24/1/cloth/1/show.png", "Items/26/1/glass/1/show.png", "Items/24/1/cloth/1/show.png"}),
      handler);
  EXPECT_EQ(g_loader->getTotalCount(), 3);
  g_loader->startLoadImage();
  EXPECT_EQ(calls(), 0);
  loadAll([&] { EXPECT_EQ(calls(), g_loader->getLoadedCount() == 3 ? 1 : 0); });
  EXPECT_EQ(g_loader->getLoadedCount(), 3);
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(g_loader->getScriptHandler(), 0);
  EXPECT_FALSE(known(handler));  // removed after its one call
  EXPECT_NE(avatar_test::cached("Items/26/1/glass/1/show.png"), nullptr);
  // A later completion calls nothing.
  g_loader->loadingCallback(nullptr);
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(g_loader->retainCount(), 1u);  // the requests let go

  // All cached: the completions come at once, and the function once.
  AsyncLoadImage* again = new AsyncLoadImage(
      names({"Items/24/1/cloth/1/show.png", "Items/26/1/glass/1/show.png", "Items/26/1/glass/1/show.png"}),
      handlerOf("done"));
  again->startLoadImage();
  EXPECT_EQ(calls(), 2);
  again->release();
}

TEST_F(LoaderTest, AMissingNameMakesNoCallbackAndAnEmptyListNone) {
  const int handler = handlerOf("done");
  g_loader = new AsyncLoadImage(
      names({"Items/24/1/cloth/1/show.png", "no/such.png", "Items/26/1/glass/1/show.png"}), handler);
  g_loader->startLoadImage();
  loadAll();
  EXPECT_EQ(g_loader->getLoadedCount(), 2);
  EXPECT_EQ(calls(), 0);
  EXPECT_TRUE(known(handler));
  EXPECT_EQ(g_loader->retainCount(), 1u);  // the failed request let go too
  g_loader->release();
  g_loader = nullptr;
  EXPECT_FALSE(known(handler));  // removed on destruction

  const int second = handlerOf("done");
  AsyncLoadImage* empty = new AsyncLoadImage(engine::Array::create(), second);
  empty->startLoadImage();
  loadAll();
  EXPECT_EQ(calls(), 0);
  empty->release();
}

TEST_F(LoaderTest, DeletedInsideItsCallbackOrWithRequestsPending) {
  // Inside the call-back, on the asynchronous path and on the cached path.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    lua->executeString("calls = 0");
    g_loader = new AsyncLoadImage(names({"Items/24/1/cloth/1/show.png", "Items/28/1/eff/1/show.png"}),
                                  handlerOf("doneAndDelete"));
    g_loader->startLoadImage();
    loadAll();
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(g_loader, nullptr);
  }
  // With requests pending: the function is forgotten at once and never runs; the loader lives
  // until its last request has ended.
  lua->executeString("calls = 0");
  const int handler = handlerOf("done");
  g_loader = new AsyncLoadImage(names({"Items/29/1/set/1/show.png", "no/such.png", "Items/21/1/gun/show.png"}),
                                handler);
  g_loader->startLoadImage();
  lua->executeString("deleteLoader()");
  EXPECT_FALSE(known(handler));
  loadAll();
  EXPECT_EQ(calls(), 0);
}

// The scripts' own delete (the binding's), made with new or new_local: with requests pending it
// forgets the function at once and releases its handler id, so the function never runs, and
// the loader goes when its last request has ended; inside the function (asynchronous and
// cached path) it ends the loader there. A new_local loader the scripts merely let go of still
// calls its function.
TEST_F(LoaderTest, ScriptDeleteForgetsTheFunction) {
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  ASSERT_EQ(luaL_dostring(L, R"(
    function makeLoader(how, names, fn)
      local list = engine.Array:create()
      for _, name in ipairs(names) do list:addObject(engine.String:create(name)) end
      if how == 'new' then return AsyncLoadImage:new(list, fn) end
      return AsyncLoadImage:new_local(list, fn)
    end
    function deleteInside() calls = calls + 1 loader:delete() loader = nil end
  )"), 0) << lua_tostring(L, -1);
  struct Case {
    const char* how;
    const char* names;
    const char* fn;
    const char* afterStart;
    int calls;
  } cases[] = {
      {"new", "{'Items/29/1/set/1/show.png', 'no/such.png', 'Items/21/1/gun/show.png'}", "done",
       "loader:delete()", 0},
      {"new_local", "{'Items/27/1/face/1/show.png', 'Items/30/1/wing/icon.png'}", "done",
       "loader:delete()", 0},
      {"new", "{'Items/23/1/hat/1/show.png', 'Items/23/1/hat2/1/show.png'}", "deleteInside", "", 1},
      {"new", "{'Items/23/1/hat/1/show.png', 'Items/23/1/hat2/1/show.png'}", "deleteInside", "", 1},
      {"new_local", "{'Items/25/1/hair/1/B/show.png', 'no/such/either.png'}", "done",
       "loader = nil collectgarbage('collect')", 0},
      {"new_local", "{'Items/25/1/hair/1/A/show.png'}", "done", "loader = nil collectgarbage('collect')",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.names + " " + c.afterStart);
    ASSERT_EQ(luaL_dostring(L, (std::string("calls = 0 loader = makeLoader('") + c.how + "', " +
                                c.names + ", " + c.fn + ")")
                                   .c_str()),
              0)
        << lua_tostring(L, -1);
    lua_getglobal(L, "loader");
    auto* loader = static_cast<AsyncLoadImage*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    ASSERT_NE(loader, nullptr);
    engine::WeakHandle<AsyncLoadImage> weak(loader);
    const int handler = loader->getScriptHandler();
    ASSERT_NE(handler, 0);
    ASSERT_EQ(luaL_dostring(L, (std::string("loader:startLoadImage() ") + c.afterStart).c_str()), 0)
        << lua_tostring(L, -1);
    if (std::string(c.afterStart) == "loader:delete()") {
      EXPECT_FALSE(known(handler)) << "released at the delete";
      if (!weak.expired()) {
        EXPECT_EQ(loader->getScriptHandler(), 0);
      }
    }
    loadAll();
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(calls(), c.calls);
    EXPECT_FALSE(known(handler));
    if (std::string(c.fn) == "deleteInside" || std::string(c.afterStart) == "loader:delete()") {
      EXPECT_TRUE(weak.expired()) << "the loader goes with its last request";
    }
    ASSERT_EQ(luaL_dostring(L, "loader = nil collectgarbage('collect')"), 0);
  }
}

}  // namespace
