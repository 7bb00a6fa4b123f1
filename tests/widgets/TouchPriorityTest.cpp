// Where the widgets stand in the touch dispatch: real touches through the view and the
// dispatcher of a running scene.

#include "Classes/Control/MultiLabelTTF.h"
#include "Classes/UE/Widget/DispenseMenu.h"
#include "Classes/UE/Widget/HelpScrollView.h"
#include "Classes/UE/Widget/HelperMenu.h"
#include "Classes/Control/ZEFScrollView.h"
#include "WidgetTestSupport.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/LayerColor.h"

namespace widgettest {
namespace {

using engine::Point;
using engine::Size;

struct Hits : engine::Ref {
  static Hits* make() {
    auto* hits = new Hits();
    hits->autorelease();
    return hits;
  }
  void onItem(engine::Ref* sender) { names.push_back(static_cast<engine::Node*>(sender)->getTag()); }
  std::vector<int> names;
};

// An 80 x 40 item with a tag, centred at (x, y) of its menu (the window's centre is the menu's
// origin).
engine::MenuItem* item(Hits* hits, int tag, float x, float y) {
  engine::MenuItem* it = engine::MenuItem::create(hits, menu_selector(Hits::onItem));
  it->setContentSize(Size(80, 40));
  it->setPosition(x, y);
  it->setTag(tag);
  return it;
}

// A scroll view of 300 x 300 at the origin over a tall container.
ZEFScrollView* tallView() {
  ZEFScrollView* view = ZEFScrollView::create(Size(300, 300), nullptr);
  view->setDirection(engine::ScrollView::Direction::Vertical);
  view->setContentSize(Size(300, 900));
  view->setContentOffset(view->minContainerOffset());
  return view;
}

class TouchPriorityTest : public WidgetTest {};

// One drag goes to the helper menu (-129) and to the scroll view behind it (-128): the list
// scrolls, and the menu reports the far move to its long-press handler and no tap.
TEST_F(TouchPriorityTest, HelperMenuAndScrollViewShareADrag) {
  ZEFScrollView* view = tallView();
  scene->addChild(view);
  Hits* hits = Hits::make();
  engine::MenuItem* tall = item(hits, 7, -140, 0);
  tall->setContentSize(Size(80, 200));  // (60..140, 60..260)
  HelperMenu* menu = HelperMenu::createWithItem(tall);
  menu->setisY(true);
  menu->setTouchScriptHandler(handler("record"));
  menu->setEventScriptHandler(handler("record"));
  scene->addChild(menu);
  const float startY = view->getContentOffset().y;

  down(1, 100, 160);
  move(1, 100, 190);
  move(1, 100, 220);
  up(1, 100, 220);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, startY + 60);
  EXPECT_TRUE(hits->names.empty()) << "a 60-point vertical drag is no tap on the vertical axis";
  EXPECT_EQ(heard(), "MenuItem false|MenuItem false|MenuItem false");
}

// A dispense menu's item and the scroll view behind it at the next priority both take one
// touch: the item is activated, and the view had the touch (it drags with it).
TEST_F(TouchPriorityTest, DispenseMenuPassesTheTouchOn) {
  ZEFScrollView* view = tallView();
  scene->addChild(view);
  Hits* hits = Hits::make();
  scene->addChild(DispenseMenu::createWithItem(item(hits, 3, -140, 0)));
  down(1, 100, 160);
  EXPECT_TRUE(view->isDragging());
  up(1, 100, 160);
  EXPECT_EQ(hits->names, (std::vector<int>{3}));
  EXPECT_FALSE(view->isDragging());

  DispenseMenu* empty = DispenseMenu::createWithItem(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getChildrenCount(), 0u);
}

// Equal priorities: the later registration is served first. Two engine menus at -128 hold an
// item at the same place; a swallowing layer at -128 added last takes the touch from both;
// without it the later menu wins (menus swallow).
TEST_F(TouchPriorityTest, EqualPrioritiesServeTheLaterFirst) {
  Hits* hits = Hits::make();
  scene->addChild(engine::Menu::createWithItem(item(hits, 1, 0, 0)));
  scene->addChild(engine::Menu::createWithItem(item(hits, 2, 0, 0)));
  struct Claiming : engine::LayerColor {
    bool touchBegan(engine::Touch*, engine::Event*) override { return true; }
  };
  auto* claiming = new Claiming();
  claiming->initWithColor(engine::Color4B(0, 0, 0, 0));
  claiming->autorelease();
  claiming->setTouchPriority(-128);
  claiming->setSwallowsTouches(true);
  claiming->setTouchEnabled(true);
  scene->addChild(claiming);

  down(1, 240, 160);
  up(1, 240, 160);
  EXPECT_TRUE(hits->names.empty());
  claiming->removeFromParent();
  down(1, 240, 160);
  up(1, 240, 160);
  EXPECT_EQ(hits->names, (std::vector<int>{2}));
}

struct CountingView : ZEFScrollView {
  static CountingView* make() {
    auto* view = new CountingView();
    view->initWithViewSize(Size(100, 100), nullptr);
    view->setTouchPriority(-128);
    view->autorelease();
    return view;
  }
  void registerWithTouchDispatcher() override {
    ++registrations;
    ZEFScrollView::registerWithTouchDispatcher();
  }
  int registrations = 0;
};

// setTouchPriority registers again only on a change; with touch off it stores the value for
// the next registration.
TEST_F(TouchPriorityTest, ScrollViewPriorityChanges) {
  CountingView* view = CountingView::make();
  scene->addChild(view);
  EXPECT_EQ(view->registrations, 1);
  view->setTouchPriority(-128);
  EXPECT_EQ(view->registrations, 1);
  view->setTouchPriority(-300);
  EXPECT_EQ(view->registrations, 2);
  view->setTouchEnabled(false);
  view->setTouchPriority(-50);
  EXPECT_EQ(view->registrations, 2);
  // A swallowing claimer at -100 now lies before the view.
  struct Claiming : engine::Layer {
    bool touchBegan(engine::Touch*, engine::Event*) override { return true; }
  };
  auto* claiming = new Claiming();
  claiming->init();
  claiming->autorelease();
  claiming->setTouchPriority(-100);
  claiming->setSwallowsTouches(true);
  claiming->setTouchEnabled(true);
  scene->addChild(claiming);
  view->setTouchEnabled(true);
  EXPECT_EQ(view->registrations, 3);
  down(1, 50, 50);
  EXPECT_FALSE(view->isDragging()) << "registered at -50, behind the claimer";
  up(1, 50, 50);
}

// A list whose registration ends while it holds a touch forgets it as a cancel would, and
// takes the next touch: a priority change in the middle of a drag, and a tap handler of a menu
// inside the list that switches the list's touch off and on again.
TEST_F(TouchPriorityTest, ListTakesTouchesAgainAfterItsRegistrationEnds) {
  ZEFScrollView* view = tallView();
  scene->addChild(view);
  const float top = view->getContentOffset().y;
  auto dragsBy = [&](float distance) {
    const float before = view->getContentOffset().y;
    down(5, 200, 100);
    move(5, 200, 100 + distance);
    up(5, 200, 100 + distance);
    return view->getContentOffset().y - before;
  };

  down(1, 200, 100);
  move(1, 200, 120);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, top + 20);
  view->setTouchPriority(-200);
  EXPECT_FALSE(view->isDragging()) << "the drag ended with the registration";
  up(1, 200, 120);
  EXPECT_FLOAT_EQ(dragsBy(30), 30) << "priority change during a drag";

  view->setTouchPriority(-128);  // behind the helper menu (-129)
  engine::LuaEngine::getInstance()->pushObject(view, "ScrollView");
  lua_setglobal(L, "list");
  run("function toggle(tag, item) list:setTouchEnabled(false); list:setTouchEnabled(true) end");
  Hits* hits = Hits::make();
  HelperMenu* menu = HelperMenu::createWithItem(item(hits, 4, -140, -60));  // (60..140, 80..120)
  menu->setTouchScriptHandler(handler("toggle"));
  scene->addChild(menu);
  down(2, 100, 100);
  up(2, 100, 100);
  EXPECT_EQ(hits->names, (std::vector<int>{4}));
  EXPECT_FALSE(view->isDragging());
  EXPECT_FLOAT_EQ(dragsBy(25), 25) << "touch switched off and on from a tap handler";
}

// The help scroll view takes touches at -129, before a -128 claimer, and leaves the dispatcher
// with the scene; the scrolling text forwards its priority to its view.
TEST_F(TouchPriorityTest, HelpScrollViewAndTextPriorities) {
  struct Claiming : engine::Layer {
    bool touchBegan(engine::Touch*, engine::Event*) override { return true; }
  };
  auto* claiming = new Claiming();
  claiming->init();
  claiming->autorelease();
  claiming->setTouchPriority(-128);
  claiming->setSwallowsTouches(true);
  claiming->setTouchEnabled(true);
  scene->addChild(claiming);
  HelpScrollView* help = HelpScrollView::create();
  ASSERT_NE(help, nullptr);
  scene->addChild(help);
  down(1, 50, 50);
  EXPECT_TRUE(help->isDragging());
  up(1, 50, 50);
  engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
  EXPECT_TRUE(dispatcher->hasDelegate(help));
  help->removeFromParent();
  EXPECT_FALSE(dispatcher->hasDelegate(help));

  claiming->setTouchPriority(-135);
  MultiLabelTTF* text = MultiLabelTTF::create("text", Size(100, 100), 0, "DejaVu Sans", 20);
  scene->addChild(text);
  down(1, 50, 50);
  EXPECT_FALSE(text->getScrollView()->isDragging()) << "at -128, behind the claimer";
  up(1, 50, 50);
  text->setTouchPriority(-140);
  down(1, 50, 50);
  EXPECT_TRUE(text->getScrollView()->isDragging());
  text->forbidMove(true);
  EXPECT_TRUE(text->getScrollView()->isTouchMoved());
  up(1, 50, 50);
}

}  // namespace
}  // namespace widgettest
