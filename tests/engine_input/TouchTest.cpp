#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// What the layers heard, in order: "name:phase".
std::vector<std::string> g_heard;

// A layer with a name that records its handlers; began claims when `claims` says so and may
// run a step of the test.
struct Ear : Layer {
  static Ear* make(const std::string& name, int priority, bool swallows, bool claims) {
    auto* ear = new Ear();
    ear->init();
    ear->autorelease();
    ear->name = name;
    ear->setTouchPriority(priority);
    ear->setSwallowsTouches(swallows);
    ear->claims = claims;
    ear->setTouchEnabled(true);
    return ear;
  }
  ~Ear() override {
    if (deaths) ++*deaths;
  }
  bool touchBegan(Touch* touch, Event*) override {
    g_heard.push_back(name + ":began");
    last = touch->getLocation();
    if (onBegan) onBegan();
    return claims;
  }
  void touchMoved(Touch* touch, Event*) override {
    g_heard.push_back(name + ":moved");
    last = touch->getLocation();
  }
  void touchEnded(Touch*, Event*) override { g_heard.push_back(name + ":ended"); }
  void touchCancelled(Touch*, Event*) override { g_heard.push_back(name + ":cancelled"); }

  std::string name;
  bool claims = false;
  std::function<void()> onBegan;
  Point last;
  int* deaths = nullptr;
};

struct TouchTest : ::testing::Test {
  void SetUp() override {
    director()->purge();
    scene = Scene::create();
    director()->runWithScene(scene);
    g_heard.clear();
  }
  void TearDown() override {
    director()->purge();
    g_heard.clear();
  }
  static Director* director() { return Director::getInstance(); }
  static RenderView* view() { return RenderView::getInstance(); }
  Ear* add(const std::string& name, int priority, bool swallows, bool claims) {
    Ear* ear = Ear::make(name, priority, swallows, claims);
    scene->addChild(ear);
    return ear;
  }
  static void down(int id, float x, float y) { view()->handleTouchesBegin(1, &id, &x, &y); }
  static void move(int id, float x, float y) { view()->handleTouchesMove(1, &id, &x, &y); }
  static void up(int id, float x, float y) { view()->handleTouchesEnd(1, &id, &x, &y); }
  static void cancel(int id) {
    float x = 0, y = 0;
    view()->handleTouchesCancel(1, &id, &x, &y);
  }
  std::vector<std::string> heard() {
    std::vector<std::string> out;
    out.swap(g_heard);
    return out;
  }
  using Heard = std::vector<std::string>;

  Scene* scene = nullptr;
};

// Lower priority first; among equal priorities the later registration first; a began that
// returns false passes the touch on, a claim without swallowing too.
TEST_F(TouchTest, PriorityOrderAndPassingOn) {
  add("map", 100, false, false);  // the battle layer: declines every touch
  add("early0", 0, false, false);
  add("late0", 0, false, true);   // claims, does not swallow
  add("box", -128, false, false);  // a message box's touchable area: not claimed
  add("after", 200, true, true);
  down(1, 10, 10);
  EXPECT_EQ(heard(), (Heard{"box:began", "late0:began", "early0:began", "map:began",
                            "after:began"}));
  move(1, 20, 10);
  up(1, 20, 10);
  EXPECT_EQ(heard(), (Heard{"late0:moved", "after:moved", "late0:ended", "after:ended"}));
}

// The opening title at -300 claims and swallows every touch: nothing of lower priority hears
// it, and its moves and end go to it alone, wherever the finger goes.
TEST_F(TouchTest, SwallowingClaimerKeepsTheTouch) {
  add("map", 100, false, false);
  Ear* title = add("title", -300, true, true);
  add("box", -128, true, true);
  down(1, 100, 100);
  move(1, 900, 600);
  move(1, -50, 2000);
  up(1, -50, 2000);
  EXPECT_EQ(heard(), (Heard{"title:began", "title:moved", "title:moved", "title:ended"}));
  EXPECT_EQ(view()->getTouchCount(), 0u);

  // Two fingers: the second is claimed by the box once the title has gone.
  down(1, 0, 0);
  title->removeFromParent();
  down(2, 0, 0);
  up(2, 0, 0);
  up(1, 0, 0);
  EXPECT_EQ(heard(), (Heard{"title:began", "box:began", "box:ended"}))
      << "the title's touch ends with nobody once the title left";
}

TEST_F(TouchTest, CancelReachesTheClaimersAndEndsTheTouch) {
  add("a", 0, false, true);
  add("b", 5, false, true);
  add("c", 9, false, false);
  down(4, 1, 1);
  heard();
  cancel(4);
  EXPECT_EQ(heard(), (Heard{"a:cancelled", "b:cancelled"}));
  EXPECT_EQ(view()->getTouchCount(), 0u);
  move(4, 2, 2);  // no longer down: logged and skipped
  up(4, 2, 2);
  EXPECT_TRUE(heard().empty());
}

// Changes during a dispatch wait for its end; a delegate removed during it is not called
// again, even when it removed and released itself in its own began.
TEST_F(TouchTest, ChangesDuringADispatch) {
  int deaths = 0;
  Ear* first = add("first", -10, false, false);
  Ear* victim = add("victim", 0, false, true);
  Ear* self = add("self", -5, false, true);
  self->deaths = &deaths;
  AutoreleasePool::getInstance()->clear();
  first->onBegan = [&] {
    victim->setTouchEnabled(false);                 // removed: not offered this touch
    scene->addChild(Ear::make("newcomer", -20, false, true));  // added: only later touches
  };
  self->onBegan = [&] { self->removeFromParentAndCleanup(true); };  // its last reference
  down(1, 0, 0);
  EXPECT_EQ(heard(), (Heard{"first:began", "self:began"}));
  EXPECT_EQ(deaths, 1);
  up(1, 0, 0);
  EXPECT_TRUE(heard().empty()) << "the claimer is gone; the victim never claimed";

  first->onBegan = nullptr;
  down(2, 0, 0);
  up(2, 0, 0);
  EXPECT_EQ(heard(), (Heard{"newcomer:began", "first:began", "newcomer:ended"}));
  EXPECT_EQ(director()->getTouchDispatcher()->delegateCount(), 2u);
}

// Layers join the dispatcher while they run with touch enabled, and leave on exit, when
// disabled and when destroyed; a new priority registers again.
TEST_F(TouchTest, LayerRegistration) {
  TouchDispatcher* dispatcher = director()->getTouchDispatcher();
  Ear* layer = Ear::make("layer", 0, false, true);
  layer->retain();
  EXPECT_FALSE(dispatcher->hasDelegate(layer)) << "not running";
  scene->addChild(layer);
  EXPECT_TRUE(dispatcher->hasDelegate(layer));
  layer->removeFromParentAndCleanup(false);
  EXPECT_FALSE(dispatcher->hasDelegate(layer));
  scene->addChild(layer);
  layer->setTouchEnabled(false);
  EXPECT_FALSE(dispatcher->hasDelegate(layer));
  layer->setTouchEnabled(true);

  add("other", 10, false, false);
  layer->setTouchPriority(20);
  down(1, 0, 0);
  EXPECT_EQ(heard(), (Heard{"other:began", "layer:began"}));
  up(1, 0, 0);
  heard();

  // Registered by hand without running: the destructor takes it out.
  Ear* loose = Ear::make("loose", 0, false, true);
  loose->retain();
  loose->registerWithTouchDispatcher();
  EXPECT_TRUE(dispatcher->hasDelegate(loose));
  loose->release();
  AutoreleasePool::getInstance()->clear();  // the last reference
  EXPECT_FALSE(dispatcher->hasDelegate(loose));
  layer->removeFromParent();
  layer->release();
  EXPECT_EQ(dispatcher->delegateCount(), 1u);
}

// Frame pixels (from the upper left) become design points (from the lower left); a letter-
// boxed frame has its border outside the design area.
TEST_F(TouchTest, LocationsInDesignPoints) {
  Ear* ear = add("ear", 0, false, true);
  view()->setFrameSize(480, 320);  // half the design size
  down(1, 240, 80);
  EXPECT_EQ(ear->last, Point(480, 480));
  move(1, 250, 90);
  EXPECT_EQ(ear->last, Point(500, 460));
  up(1, 250, 90);

  view()->setFrameSize(1280, 640);  // 160-pixel borders left and right
  down(2, 160, 640);
  EXPECT_EQ(ear->last, Point(0, 0));
  move(2, 1120, 0);
  EXPECT_EQ(ear->last, Point(960, 640));
  up(2, 1120, 0);

  // Ids already down and too many fingers are skipped.
  int ids[12];
  float xs[12] = {}, ys[12] = {};
  for (int i = 0; i < 12; ++i) ids[i] = 100 + i;
  heard();
  view()->handleTouchesBegin(12, ids, xs, ys);
  EXPECT_EQ(view()->getTouchCount(), static_cast<unsigned int>(RenderView::kMaxTouches));
  down(100, 0, 0);
  EXPECT_EQ(view()->getTouchCount(), static_cast<unsigned int>(RenderView::kMaxTouches));
  EXPECT_EQ(heard().size(), static_cast<size_t>(RenderView::kMaxTouches));
  view()->handleTouchesEnd(12, ids, xs, ys);
  EXPECT_EQ(view()->getTouchCount(), 0u);
  view()->handleTouchesBegin(0, ids, xs, ys);
  view()->handleTouchesBegin(1, nullptr, xs, ys);
  EXPECT_EQ(view()->getTouchCount(), 0u);
}

TEST_F(TouchTest, TouchKeepsItsStartAndPreviousLocation) {
  struct Keeper : Layer {
    bool touchBegan(Touch*, Event*) override { return true; }
    void touchMoved(Touch* touch, Event*) override {
      start = touch->getStartLocation();
      previous = touch->getPreviousLocation();
      delta = touch->getDelta();
      inView = touch->getLocationInView();
      id = touch->getID();
    }
    Point start, previous, delta, inView;
    int id = 0;
  };
  auto* keeper = new Keeper();
  keeper->init();
  keeper->setTouchEnabled(true);
  scene->addChild(keeper);
  keeper->release();
  down(5, 10, 630);  // design (10, 10)
  move(5, 20, 600);
  move(5, 50, 590);
  EXPECT_EQ(keeper->start, Point(10, 10));
  EXPECT_EQ(keeper->previous, Point(20, 40));
  EXPECT_EQ(keeper->delta, Point(30, 10));
  EXPECT_EQ(keeper->inView, Point(50, 590));
  EXPECT_EQ(keeper->id, 5);
  up(5, 50, 590);
}

}  // namespace
