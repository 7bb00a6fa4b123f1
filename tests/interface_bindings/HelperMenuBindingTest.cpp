// The helper menu driven from a script on real touches: the tap axis chosen with setisY, and the
// tap and long-press handlers given from Lua.

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/menu/MenuItem.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace {

class HelperMenuBinding : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    tolua_EngineExt_open(L);
    tolua_Velmor_open(L);
    engine::LuaEngine::getInstance()->pushObject(scene, "Scene");
    lua_setglobal(L, "scene");
  }
  void pushItem(float x, float y) {
    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(engine::Size(80, 80));
    item->setPosition(x - 240, y - 160);
    item->setTag(7);
    engine::LuaEngine::getInstance()->pushObject(item, "MenuItem");
    lua_setglobal(L, "item");
  }
};

// Pressed at (100, 100) and released 5 below and 40 beside: a tap on the y axis only.
TEST_F(HelperMenuBinding, TapAxisFromTheScript) {
  for (bool axisY : {true, false}) {
    pushItem(100, 100);
    run(std::string(R"(
      menu = HelperMenu:createWithItem(item)
      menu:setisY()") + (axisY ? "true" : "false") + R"()
      menu:setTouchScriptHandler(function(tag, it) record('tap', tag, it) return 0 end)
      menu:setEventScriptHandler(function(it, started) record('long', started) return 0 end)
      scene:addChild(menu)
    )");
    down(1, 100, 100);
    move(1, 140, 95);
    up(1, 140, 95);
    const std::string calls = heard();
    EXPECT_EQ(calls.find("tap 7 MenuItem") != std::string::npos, axisY) << calls;
    run("menu:removeFromParent()");
  }
}

TEST_F(HelperMenuBinding, OnlyTheSecondHandlerIsCalled) {
  pushItem(100, 100);
  run(R"(
    menu = HelperMenu:createWithItem(item)
    menu:setTouchScriptHandler(function(tag) record('first', tag) return 0 end)
    menu:setTouchScriptHandler(function(tag) record('second', tag) return 0 end)
    scene:addChild(menu)
  )");
  down(1, 100, 100);
  up(1, 100, 100);
  const std::string calls = heard();
  EXPECT_NE(calls.find("second 7"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("first"), std::string::npos) << calls;
}

}  // namespace
