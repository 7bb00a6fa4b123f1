// The helper menu on real touches and the virtual clock, its Lua handlers on LuaJIT.

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/UE/Widget/HelperMenu.h"
#include "WidgetTestSupport.h"
#include "engine/base/Integer.h"
#include "engine/base/WeakHandle.h"
#include "engine/log/Log.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"

namespace widgettest {
namespace {

using engine::MenuItem;
using engine::Size;

HelperMenu* g_removed = nullptr;

class HelperMenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    tolua_EngineExt_open(L);
    tolua_Velmor_open(L);
    run("function activated(tag, item) record('act', tag) end");
  }
  // An item of w x h centred at (x, y) of the window, whose own activation records "act".
  MenuItem* item(int tag, float x, float y, float w = 80, float h = 300) {
    MenuItem* it = MenuItem::create();
    it->setContentSize(Size(w, h));
    it->setPosition(x - 240, y - 160);
    it->setTag(tag);
    it->registerScriptTapHandler(handler("activated"));
    return it;
  }
  HelperMenu* menuWith(const std::vector<MenuItem*>& items) {
    HelperMenu* menu = HelperMenu::createWithItems(items);
    menu->setTouchScriptHandler(handler("record"));
    menu->setEventScriptHandler(handler("record"));
    scene->addChild(menu);
    return menu;
  }
  // Ticks of 1/100 s up to the time.
  void wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) tick(0.01f);
  }
};

// The tap test measures one axis: 9 points across and 200 along y is a tap on the x axis, not
// on the y axis; the 200-point move cancels the long press either way.
TEST_F(HelperMenuTest, TapAxis) {
  struct Case {
    bool axisY;
    const char* heard;
  } cases[] = {
      {false, "MenuItem false|act 7|7 MenuItem|MenuItem false"},
      {true, "MenuItem false|MenuItem false"},
  };
  for (const Case& c : cases) {
    HelperMenu* menu = menuWith({item(7, 100, 160)});
    menu->setisY(c.axisY);
    down(1, 100, 60);
    move(1, 109, 260);
    wait(0.5f);
    up(1, 109, 260);
    EXPECT_EQ(heard(), c.heard) << "tap axis y: " << c.axisY;
    menu->removeFromParent();
  }
}

// Exactly 10 points is neither a tap nor a move that cancels the long press.
TEST_F(HelperMenuTest, TenPointsExactly) {
  menuWith({item(7, 100, 160)});
  down(1, 100, 100);
  move(1, 110, 110);
  wait(0.3f);
  up(1, 110, 110);
  EXPECT_EQ(heard(), "MenuItem true|MenuItem false");
}

// Held 0.3 s: the long press fires on the clock (not before), then the release activates the
// item, calls the tap handler and ends the long press.
TEST_F(HelperMenuTest, LongPressOrderOnTheVirtualClock) {
  menuWith({item(7, 100, 160)});
  down(1, 100, 100);
  wait(0.28f);
  EXPECT_EQ(heard(), "");
  wait(0.04f);
  EXPECT_EQ(heard(), "MenuItem true");
  wait(1.0f);
  EXPECT_EQ(heard(), "") << "the check fires once";
  up(1, 100, 100);
  EXPECT_EQ(heard(), "act 7|7 MenuItem|MenuItem false");
}

TEST_F(HelperMenuTest, EveryFarMoveEndsTheLongPressAgain) {
  menuWith({item(7, 100, 160)});
  down(1, 100, 100);
  move(1, 100, 130);
  move(1, 100, 150);
  wait(0.5f);
  EXPECT_EQ(heard(), "MenuItem false|MenuItem false");
  up(1, 100, 150);
  EXPECT_EQ(heard(), "act 7|7 MenuItem|MenuItem false");
}

// The selection follows the finger from item to item; the release taps the item under it.
// Sliding off every item leaves nothing to report. Selection stays after the release unless
// setEndSelect.
TEST_F(HelperMenuTest, SelectionFollowsTheFinger) {
  MenuItem* upper = item(1, 100, 200, 80, 60);
  MenuItem* lower = item(2, 100, 120, 80, 60);
  HelperMenu* menu = menuWith({upper, lower});
  down(1, 100, 200);
  EXPECT_TRUE(upper->isSelected());
  move(1, 104, 120);
  EXPECT_FALSE(upper->isSelected());
  EXPECT_TRUE(lower->isSelected());
  up(1, 104, 120);
  EXPECT_EQ(heard(), "MenuItem false|act 2|2 MenuItem|MenuItem false");
  EXPECT_TRUE(lower->isSelected()) << "not unselected at the end by default";

  menu->setEndSelect(true);
  down(1, 100, 200);
  move(1, 300, 300);
  up(1, 300, 300);
  EXPECT_EQ(heard(), "MenuItem false") << "off every item: nothing at the release";
  down(1, 100, 200);
  up(1, 100, 200);
  EXPECT_EQ(heard(), "act 1|1 MenuItem|MenuItem false");
  EXPECT_FALSE(upper->isSelected());
}

TEST_F(HelperMenuTest, TakesNoTouchWhenItCannot) {
  engine::Node* parent = engine::Node::create();
  scene->addChild(parent);
  HelperMenu* hidden = HelperMenu::createWithItems({item(1, 100, 160)});
  parent->addChild(hidden);
  parent->setVisible(false);
  HelperMenu* empty = HelperMenu::create();
  scene->addChild(empty);
  HelperMenu* none = HelperMenu::createWithArray(nullptr);
  scene->addChild(none);
  down(1, 100, 160);
  EXPECT_EQ(hidden->getState(), 0);
  EXPECT_EQ(empty->getState(), 0);
  EXPECT_EQ(none->getState(), 0);
  up(1, 100, 160);
}

// A cancelled touch unselects, stops the long-press check and forgets the item.
TEST_F(HelperMenuTest, CancelStopsTheLongPress) {
  MenuItem* it = item(7, 100, 160);
  HelperMenu* menu = menuWith({it});
  down(1, 100, 100);
  cancel(1);
  EXPECT_FALSE(it->isSelected());
  EXPECT_EQ(menu->getTrackedItem(), nullptr);
  wait(0.5f);
  EXPECT_EQ(heard(), "");
}

// A tap handler that removes the menu and its item: the menu finishes its release unharmed
// (under ASan, any use of freed memory fails the test).
TEST_F(HelperMenuTest, HandlerMayRemoveTheMenu) {
  HelperMenu* menu = menuWith({item(7, 100, 160)});
  menu->setTouchScriptHandler(handler("removeIt"));
  menu->retain();
  g_removed = menu;
  lua_register(L, "removeIt", [](lua_State*) -> int {
    g_removed->removeFromParent();
    g_removed->release();
    return 0;
  });
  menu->setTouchScriptHandler(handler("removeIt"));
  down(1, 100, 160);
  up(1, 100, 160);
  EXPECT_EQ(heard(), "act 7|MenuItem false");
  engine::AutoreleasePool::getInstance()->clear();
}

// A long-press handler that empties the menu (removeAllChildrenWithCleanup, which does not
// pass through removeChild): the item is gone, and the release neither activates it nor calls
// the tap handler (on freed memory before the item was held).
TEST_F(HelperMenuTest, LongPressHandlerEmptiesTheMenu) {
  run(R"(
    function emptying(item, started)
      record(tolua.type(item), started)
      if started then item:getParent():removeAllChildrenWithCleanup(true) end
    end
  )");
  MenuItem* it = item(7, 100, 160);
  engine::WeakHandle<MenuItem> weak(it);
  HelperMenu* menu = menuWith({it});
  menu->setEventScriptHandler(handler("emptying"));
  tick();  // the menu holds the item's only reference
  down(1, 100, 100);
  wait(0.35f);
  EXPECT_EQ(heard(), "MenuItem true");
  EXPECT_EQ(menu->getChildrenCount(), 0u);
  move(1, 100, 130);
  up(1, 100, 130);
  EXPECT_EQ(heard(), "") << "nothing of the removed item is reported";
  EXPECT_EQ(menu->getState(), 0);
  EXPECT_EQ(menu->getTrackedItem(), nullptr);
  EXPECT_TRUE(weak.expired());
}

// The engine menu's selected item emptied away by a script while the finger is down: the
// release activates nothing.
TEST_F(HelperMenuTest, EngineMenuEmptiedWhileTracking) {
  MenuItem* it = item(3, 100, 160);
  engine::WeakHandle<MenuItem> weak(it);
  engine::Menu* menu = engine::Menu::createWithItem(it);
  scene->addChild(menu);
  tick();
  down(1, 100, 160);
  EXPECT_EQ(menu->getSelectedItem(), it);
  engine::LuaEngine::getInstance()->pushObject(menu, "Menu");
  lua_setglobal(L, "menu");
  run("menu:removeAllChildrenWithCleanup(true)");
  move(1, 100, 170);
  up(1, 100, 170);
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  EXPECT_TRUE(weak.expired());
}

// The touch callbacks called from a script without a touch log and change nothing.
TEST_F(HelperMenuTest, TouchCallbacksWithoutATouch) {
  HelperMenu* menu = menuWith({item(7, 100, 160)});
  engine::LuaEngine::getInstance()->pushObject(menu, "HelperMenu");
  lua_setglobal(L, "menu");
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
  run(R"(
    assert(menu:touchBegan(nil, nil) == false)
    menu:touchMoved(nil, nil)
    menu:touchEnded(nil, nil)
    menu:touchCancelled(nil, nil)
  )");
  engine::removeLogListener(listener);
  int refused = 0;
  for (const std::string& line : lines) {
    if (line.find("without a touch does nothing") != std::string::npos) ++refused;
  }
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(menu->getState(), 0);
  EXPECT_EQ(heard(), "");
  down(1, 100, 100);
  up(1, 100, 100);
  EXPECT_EQ(heard(), "act 7|7 MenuItem|MenuItem false") << "the menu works on";
}

// Handler ids are released when replaced and with the menu.
TEST_F(HelperMenuTest, HandlerIdsAreReleased) {
  HelperMenu* menu = HelperMenu::create();
  menu->retain();
  const int first = handler("record");
  const int second = handler("record");
  const int third = handler("record");
  menu->setTouchScriptHandler(first);
  menu->setTouchScriptHandler(second);
  menu->setEventScriptHandler(third);
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, first));
  EXPECT_TRUE(engine::LuaEngine::pushFunctionByHandler(L, second));
  lua_settop(L, 0);
  menu->release();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, second));
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, third));
}

TEST_F(HelperMenuTest, Layouts) {
  auto node = [](float w, float h) {
    MenuItem* it = MenuItem::create();
    it->setContentSize(Size(w, h));
    return it;
  };
  // Column of 40 and 60, gap 5.
  HelperMenu* column = HelperMenu::createWithItems({node(10, 40), node(10, 60)});
  column->alignItemsVerticallyWithPadding(5);
  EXPECT_FLOAT_EQ(column->getChildren()[0]->getPositionY(), 32.5f);
  EXPECT_FLOAT_EQ(column->getChildren()[1]->getPositionY(), -22.5f);

  // Rows of 2 and 1 on a 480-wide window; a fourth item past the counts keeps its place.
  MenuItem* extra = node(30, 30);
  extra->setPosition(77, 88);
  HelperMenu* grid = HelperMenu::createWithItems({node(30, 20), node(30, 40), node(30, 30), extra});
  grid->alignItemsInColumns({2, 1, 0});
  // height = -5 + (40 + 5) + (30 + 5) = 75; y starts at 37.
  const auto& c = grid->getChildren();
  EXPECT_FLOAT_EQ(c[0]->getPositionX(), 160 - 240);
  EXPECT_FLOAT_EQ(c[1]->getPositionX(), 320 - 240);
  EXPECT_FLOAT_EQ(c[0]->getPositionY(), 37 - 10);
  EXPECT_FLOAT_EQ(c[1]->getPositionY(), 37 - 20);
  EXPECT_FLOAT_EQ(c[2]->getPositionX(), 0);
  EXPECT_FLOAT_EQ(c[2]->getPositionY(), 37 - 45 - 15);
  EXPECT_FLOAT_EQ(extra->getPositionX(), 77);
  EXPECT_FLOAT_EQ(extra->getPositionY(), 88);

  // Columns of 1 and 2 from an engine array; the window is 320 high.
  HelperMenu* cols = HelperMenu::createWithItems({node(20, 30), node(40, 10), node(30, 10)});
  engine::Array* counts = engine::Array::create();
  counts->addObject(engine::Integer::create(1));
  counts->addObject(engine::Integer::create(2));
  cols->alignItemsInRowsWithArray(counts);
  // widths 20 and 40: width = -10 + 30 + 50 = 70, x starts at -35; heights -5 + 35 = 30 and
  // -5 + 15 + 15 = 25.
  const auto& k = cols->getChildren();
  EXPECT_FLOAT_EQ(k[0]->getPositionX(), -35 + 10);
  EXPECT_FLOAT_EQ(k[0]->getPositionY(), 30 - 160);
  EXPECT_FLOAT_EQ(k[1]->getPositionX(), -35 + 25 + 20);
  EXPECT_FLOAT_EQ(k[1]->getPositionY(), 25 - 160);
  EXPECT_FLOAT_EQ(k[2]->getPositionY(), 25 - 160 - 20);
}

}  // namespace
}  // namespace widgettest
