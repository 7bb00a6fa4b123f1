// Widgets and scene nodes driven from a script in a running scene on Mesa: the helper menu on
// real touches (the tap axis chosen with setisY, the tap handler given from Lua), the polygon
// node, the terrain node's digs and the progress bar.

#include <tolua++.h>

#include <chrono>
#include <thread>

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/EngineExt/gui/Button.h"
#include "engine/image/Image.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LuaCheckHelpers.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace {

class WidgetsInScene : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    tolua_EngineExt_open(L);
    tolua_Velmor_open(L);
    run(kLuaCheckHelpers);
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
TEST_F(WidgetsInScene, TapAxisFromTheScript) {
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

TEST_F(WidgetsInScene, OnlyTheSecondHandlerIsCalled) {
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

// A triangle from a Lua point table, read back from the drawn frame.
TEST_F(WidgetsInScene, PolygonFromAPointTable) {
  run(R"(
    local node = DrawNode:create()
    local red = engine.Color4F(1, 0, 0, 1)
    node:drawPolygon({engine.Point(100, 100), engine.Point(300, 100), engine.Point(100, 300)}, 3, red, 0, red)
    scene:addChild(node)
  )");
  const widgettest::Frame frame = draw();
  ASSERT_GT(frame.width, 0);
  EXPECT_TRUE(widgettest::near(frame.at(130, 130), {255, 0, 0, 255}, 8)) << frame.at(130, 130);
  EXPECT_TRUE(widgettest::near(frame.at(290, 290), {0, 0, 0, 255}, 8)) << frame.at(290, 290);
  EXPECT_TRUE(widgettest::near(frame.at(110, 250), {255, 0, 0, 255}, 8)) << frame.at(110, 250);
}

// The terrain node from a script: the sprite form of digHole is tried first, the file-name form
// after it; both cut the terrain where they are told.
TEST_F(WidgetsInScene, TerrainDigsInBothForms) {
  widgettest::writePicture("terrain.png", 64, 64, {0, 200, 0, 255});
  widgettest::writePicture("hole.png", 12, 12, {255, 255, 255, 255});
  run(R"(
    terrain = MapHandle:create("terrain.png")
    terrain:retain()
    terrain:digHole("hole.png", "no rim.png", engine.Point(32, 32))
    terrain:digHole(engine.Sprite:create("hole.png"), nil, engine.Point(10, 32))
    checkError(function() terrain:digHole("hole.png", "rim.png", nil) end, "error in function 'digHole'.")
    checkEquals(MapHandle:create("no such terrain.png"), nil)
    fore = terrain:getForeTexture()
  )");
  lua_getglobal(L, "fore");
  auto* fore = static_cast<engine::RenderTexture*>(tolua_tousertype(L, -1, nullptr));
  lua_settop(L, 0);
  ASSERT_NE(fore, nullptr);
  engine::Image* image = fore->newImage();
  ASSERT_NE(image, nullptr);
  const int w = image->getWidth();
  auto alphaAt = [&](int x, int y) { return image->getData()[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
  EXPECT_EQ(alphaAt(32, 32), 0) << "the file-name form";
  EXPECT_EQ(alphaAt(10, 32), 0) << "the sprite form";
  EXPECT_EQ(alphaAt(54, 32), 255) << "ground left alone";
  image->release();
  run("terrain:release()");
}

// The loader over three pictures calls its function once, after the third has arrived; a
// picture the cache cannot load ends its request too.
TEST_F(WidgetsInScene, LoaderOverThreePicturesFiresOnce) {
  for (const char* name : {"one.png", "two.png", "three.png"}) {
    widgettest::writePicture(name, 8, 8, {10, 20, 30, 255});
  }
  run(R"(
    fired = 0
    local list = engine.Array:create()
    for _, name in ipairs({"one.png", "two.png", "three.png"}) do list:addObject(engine.String:create(name)) end
    local loader = AsyncLoadImage:new_local(list, function() fired = fired + 1 end)
    loader:startLoadImage()
    loader = nil
    collectgarbage("collect")
  )");
  for (int i = 0; i < 600; ++i) {
    tick(0.01f);
    lua_getglobal(L, "fired");
    const int fired = static_cast<int>(lua_tointeger(L, -1));
    lua_settop(L, 0);
    if (fired > 0) break;
    if (i % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 30; ++i) tick(0.01f);
  run("checkEquals(fired, 1)");
}

// Full is exact equality of value and maximum.
TEST_F(WidgetsInScene, ProgressBarFromFrames) {
  widgettest::addSolidFrame("bar_fore", 40, 8, {255, 0, 0, 255});
  widgettest::addSolidFrame("bar_back", 40, 8, {0, 0, 255, 255});
  run(R"(
    local bar = ProcessBar:BarWithImage(99, 100, "bar_fore", "bar_back")
    checkEquals(tolua.type(bar), "ProcessBar")
    checkEquals(bar:isFull(), false)
    checkEquals(bar:getValue(), 99)
    checkEquals(bar:getMaxValue(), 100)
    bar:setValue(100)
    checkEquals(bar:isFull(), true)
    bar:reset(3, 4.9)
    checkEquals(bar:getMaxValue(), 4)
    checkEquals(bar:isFull(), false)
    bar:setForeImage("bar_back")
    checkError(function() bar:setValue("x") end, "error in function 'setValue'.")
    checkEquals(ProcessBar:BarWithImage(1, 2, "bar_fore", "no such frame"), nil)
  )");
}

// The button's additions from a script: the title position and the pressed offset are kept and
// combined (a second equal offset changes nothing), and enableLight without an argument lights
// the pressed picture as enableLight(150) does; cancelLight brings back the plain picture.
TEST_F(WidgetsInScene, ButtonTitleOffsetAndLight) {
  widgettest::writePicture("pressed.png", 16, 16, {100, 100, 100, 255});
  gui::Button* button = gui::Button::create();
  button->loadTexturePressed("pressed.png");
  engine::LuaEngine::getInstance()->pushObject(button, "GuiButton");
  lua_setglobal(L, "button");
  run(R"(
    button:setTitlePosition(engine.Point(10, 20))
    button:setPressedTextureOffset(engine.Point(5, 5))
    button:setPressedTextureOffset(engine.Point(5, 5))
    checkEquals(button:getTitleRenderer():getPositionX(), 10)
    checkEquals(button:getTitleRenderer():getPositionY(), 20)
  )");
  EXPECT_EQ(button->getPressedRenderer()->getPosition().x, 5);
  EXPECT_EQ(button->getPressedRenderer()->getPosition().y, 5);
  EXPECT_EQ(button->getPressedTitlePosition().x, 15);
  EXPECT_EQ(button->getPressedTitlePosition().y, 25);
  run("button:setTitlePosition(engine.Point(1, 2))");
  EXPECT_EQ(button->getPressedTitlePosition().x, 6) << "the new title position plus the offset";
  EXPECT_EQ(button->getPressedTitlePosition().y, 7);

  // the red of the pressed picture's middle as it is displayed
  auto pressedRed = [&]() {
    auto* pressed = dynamic_cast<engine::Sprite*>(button->getPressedRenderer());
    engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(pressed->displayFrame());
    engine::RenderTexture* target = engine::RenderTexture::create(16, 16);
    copy->setAnchorPoint(engine::Point(0, 0));
    copy->setPosition(0, 0);
    target->beginWithClear(0, 0, 0, 0);
    copy->visit();
    target->end();
    engine::Image* image = target->newImage();
    const int red = image->getData()[(8 * image->getWidth() + 8) * 4];
    image->release();
    return red;
  };
  EXPECT_NEAR(pressedRed(), 100, 2) << "the plain picture";
  std::vector<int> lit;
  for (const char* call : {"button:enableLight()", "button:enableLight(150)", "button:enableLight(30)"}) {
    run(std::string("button:cancelLight() ") + call);
    lit.push_back(pressedRed());
  }
  EXPECT_NEAR(lit[0], lit[1], 2) << "the default is 150";
  EXPECT_GT(lit[1], 100 + 10) << "lit is brighter";
  EXPECT_GT(lit[1], lit[2] + 10) << "150 lights more than 30";
  run("button:cancelLight()");
  EXPECT_NEAR(pressedRed(), 100, 2) << "cancelLight: the plain picture again";
  run("button = nil");
}

}  // namespace
