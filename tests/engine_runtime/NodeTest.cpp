#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::Node;

struct NodeTest : ::testing::Test {
  void SetUp() override { Director::getInstance()->purge(); }
  void TearDown() override {
    for (Node* node : kept) node->release();
    Director::getInstance()->purge();
  }
  // Frames drain the autorelease pool: nodes that live across frames are kept until TearDown.
  template <typename T>
  T* keep(T* node) {
    node->retain();
    kept.push_back(node);
    return node;
  }
  std::vector<Node*> kept;
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->tick(1.0f / 60.0f);
  }
};

// A node that counts its deaths and the calls of its selectors.
struct Probe : Node {
  static Probe* make(int tag = engine::kNodeTagInvalid) {
    auto* p = new Probe();
    p->setTag(tag);
    p->autorelease();
    return p;
  }
  ~Probe() override {
    if (deaths) ++*deaths;
  }
  void tick(float) { ++ticks; }
  void update(float) override { ++updates; }
  void onEnter() override {
    Node::onEnter();
    ++enters;
  }
  void onExit() override {
    Node::onExit();
    ++exits;
  }
  int ticks = 0, updates = 0, enters = 0, exits = 0;
  int* deaths = nullptr;
};

std::vector<int> tags(const Node* parent) {
  std::vector<int> out;
  for (const Node* child : parent->getChildren()) out.push_back(child->getTag());
  return out;
}

TEST_F(NodeTest, ChildrenOrderedByZThenArrival) {
  Node* parent = Node::create();
  struct Add { int z, tag; };
  for (Add a : std::vector<Add>{{0, 1}, {-1, 2}, {0, 3}, {2, 4}, {-1, 5}, {0, 6}})
    parent->addChild(Node::create(), a.z, a.tag);
  EXPECT_EQ(tags(parent), (std::vector<int>{2, 5, 1, 3, 6, 4}));
  EXPECT_EQ(parent->getChildrenCount(), 6u);

  // addChild(child) keeps the child's own z order and tag; addChild(child, z) its tag.
  Node* own = Node::create();
  own->setTag(7);
  parent->addChild(own);
  EXPECT_EQ(tags(parent), (std::vector<int>{2, 5, 1, 3, 6, 7, 4}));
  Node* zOnly = Node::create();
  zOnly->setTag(8);
  parent->addChild(zOnly, -5);
  EXPECT_EQ(tags(parent).front(), 8);
  EXPECT_EQ(zOnly->getParent(), parent);
}

TEST_F(NodeTest, GetChildByTagReturnsFirstInChildOrder) {
  Node* parent = Node::create();
  Node* later = Node::create();
  Node* earlier = Node::create();
  parent->addChild(later, 5, 42);
  parent->addChild(earlier, 1, 42);  // added second, but first in child order
  parent->addChild(Node::create(), 0, 9);
  EXPECT_EQ(parent->getChildByTag(42), earlier);
  EXPECT_EQ(parent->getChildByTag(1000), nullptr);

  parent->removeChildByTag(42);
  EXPECT_EQ(parent->getChildByTag(42), later);
  EXPECT_EQ(earlier->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, ChildrenAreRetainedAndReleased) {
  int deaths = 0;
  Node* parent = Node::create();
  parent->retain();
  std::vector<Probe*> kids;
  for (int i = 0; i < 4; ++i) {
    Probe* kid = Probe::make(i);
    kid->deaths = &deaths;
    parent->addChild(kid);
    kids.push_back(kid);
  }
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 0);
  for (Probe* kid : kids) EXPECT_EQ(kid->retainCount(), 1u);

  kids[0]->removeFromParentAndCleanup(true);
  EXPECT_EQ(deaths, 1);
  parent->removeChild(kids[1], false);
  EXPECT_EQ(deaths, 2);
  parent->removeChild(Node::create());  // not a child: nothing happens
  parent->removeAllChildrenWithCleanup(true);
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(parent->getChildrenCount(), 0u);

  Probe* last = Probe::make();
  last->deaths = &deaths;
  parent->addChild(last);
  parent->release();  // destroying the parent releases its children
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 5);
}

TEST_F(NodeTest, UserObjectRetainedAndReleasedOnReplaceAndDestruction) {
  int deaths = 0;
  Probe* first = new Probe();
  first->deaths = &deaths;
  Probe* second = new Probe();
  second->deaths = &deaths;
  Node* holder = new Node();
  holder->setUserObject(first);
  holder->setUserObject(first);  // same object again: count unchanged
  EXPECT_EQ(first->retainCount(), 2u);
  first->release();
  EXPECT_EQ(holder->getUserObject(), first);
  holder->setUserObject(second);
  EXPECT_EQ(deaths, 1);
  second->release();
  EXPECT_EQ(deaths, 1);
  holder->release();
  EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTest, RunningStatePropagates) {
  Probe* root = Probe::make();
  Probe* child = Probe::make();
  Probe* grandchild = Probe::make();
  child->addChild(grandchild);
  root->addChild(child);
  EXPECT_FALSE(grandchild->isRunning());

  root->onEnter();  // no parent needed
  EXPECT_TRUE(child->isRunning());
  EXPECT_TRUE(grandchild->isRunning());

  Probe* late = Probe::make();
  child->addChild(late);  // joining a running parent enters at once
  EXPECT_TRUE(late->isRunning());
  EXPECT_EQ(late->enters, 1);

  child->removeFromParentAndCleanup(false);
  EXPECT_FALSE(child->isRunning());
  EXPECT_FALSE(late->isRunning());
  EXPECT_EQ(grandchild->exits, 1);
  EXPECT_TRUE(root->isRunning());

  root->onExit();
  EXPECT_FALSE(root->isRunning());
  EXPECT_EQ(root->exits, 1);
  EXPECT_EQ(child->exits, 1);  // exited once, with its removal
}

TEST_F(NodeTest, EntriesWaitWhileNotRunning) {
  Probe* node = Probe::make();
  node->retain();
  node->schedule(schedule_selector(Probe::tick));
  node->scheduleUpdate();
  frames(3);
  EXPECT_EQ(node->ticks, 0);
  EXPECT_EQ(node->updates, 0);

  node->onEnter();  // a manager node that is never in a scene
  frames(3);
  EXPECT_EQ(node->ticks, 3);
  EXPECT_EQ(node->updates, 3);

  node->onExit();
  frames(2);
  EXPECT_EQ(node->ticks, 3);
  node->onEnter();
  frames(1);
  EXPECT_EQ(node->ticks, 4);

  node->unscheduleUpdate();
  node->unschedule(schedule_selector(Probe::tick));
  frames(2);
  EXPECT_EQ(node->ticks, 4);
  EXPECT_EQ(node->updates, 4);
  node->onExit();
  node->release();
}

TEST_F(NodeTest, ScheduleHelpersAndChildEnteringARunningParent) {
  Node* root = keep(Node::create());
  root->onEnter();
  Probe* child = keep(Probe::make());
  child->scheduleOnce(schedule_selector(Probe::tick), 0.05f);  // scheduled before it runs
  frames(5);
  EXPECT_EQ(child->ticks, 0);
  root->addChild(child);
  frames(2);
  EXPECT_EQ(child->ticks, 0);
  frames(1);
  EXPECT_EQ(child->ticks, 1);
  EXPECT_FALSE(child->isScheduled(schedule_selector(Probe::tick)));

  child->schedule(schedule_selector(Probe::tick), 0.1f, 1, 0.0f);  // two calls
  frames(20);
  EXPECT_EQ(child->ticks, 3);
  root->onExit();
}

TEST_F(NodeTest, CleanupOnRemovalUnschedulesTheSubtree) {
  Node* root = keep(Node::create());
  root->onEnter();
  Probe* child = Probe::make();
  Probe* grandchild = Probe::make();
  child->addChild(grandchild);
  root->addChild(child);
  child->retain();
  child->schedule(schedule_selector(Probe::tick));
  grandchild->scheduleUpdate();

  child->removeFromParentAndCleanup(true);
  EXPECT_FALSE(child->isScheduled(schedule_selector(Probe::tick)));
  EXPECT_FALSE(Director::getInstance()->getScheduler()->isUpdateScheduled(grandchild));
  root->addChild(child);
  frames(3);
  EXPECT_EQ(child->ticks, 0);
  EXPECT_EQ(grandchild->updates, 0);

  // Without cleanup the entries stay and resume when the node runs again.
  child->schedule(schedule_selector(Probe::tick));
  child->removeFromParentAndCleanup(false);
  frames(2);
  EXPECT_EQ(child->ticks, 0);
  root->addChild(child);
  frames(2);
  EXPECT_EQ(child->ticks, 2);
  child->release();
  root->onExit();
}

// A node that removes itself, or destroys its sibling, from inside its scheduled selector.
struct Remover : Node {
  void selfDestruct(float) {
    ++*calls;
    removeFromParentAndCleanup(true);  // this was the last reference
  }
  void killSibling(float) {
    ++*calls;
    if (sibling) {
      sibling->removeFromParentAndCleanup(true);
      sibling = nullptr;
    }
  }
  int* calls = nullptr;
  Node* sibling = nullptr;
};

TEST_F(NodeTest, RemovalInsideCallbacks) {
  int deaths = 0, calls = 0;
  Node* root = Node::create();
  root->retain();
  root->onEnter();
  auto* self = new Remover();
  self->calls = &calls;
  root->addChild(self);
  self->release();
  self->schedule(schedule_selector(Remover::selfDestruct));
  auto* killer = new Remover();
  killer->calls = &calls;
  root->addChild(killer);
  killer->release();
  Probe* victim = Probe::make();
  victim->deaths = &deaths;
  root->addChild(victim);
  killer->sibling = victim;
  killer->schedule(schedule_selector(Remover::killSibling));
  victim->schedule(schedule_selector(Probe::tick));  // later in the frame: never runs
  victim->scheduleUpdateWithPriority(10);
  engine::AutoreleasePool::getInstance()->clear();

  frames(3);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(calls, 1 + 3);
  EXPECT_EQ(root->getChildrenCount(), 1u);
  root->onExit();
  root->release();
}

TEST_F(NodeTest, DestroyedNodeUnschedulesItself) {
  Probe* node = new Probe();
  node->onEnter();
  node->schedule(schedule_selector(Probe::tick), 0.0f);
  node->scheduleUpdate();
  frames(1);
  node->release();  // still running and scheduled
  frames(2);        // under the sanitizer a stale entry would be a use after free
  auto* scheduler = Director::getInstance()->getScheduler();
  EXPECT_FALSE(scheduler->isUpdateScheduled(node));
}

// Overriding setPosition(Point) also catches setPosition(x, y).
struct Tracker : Node {
  using Node::setPosition;
  void setPosition(const engine::Point& p) override {
    ++sets;
    Node::setPosition(p);
  }
  int sets = 0;
};

TEST_F(NodeTest, GeometrySettersGoThroughTheVirtualForms) {
  auto* t = new Tracker();
  t->setPosition(3, 4);
  t->setPositionY(5);
  EXPECT_EQ(t->sets, 2);
  EXPECT_FLOAT_EQ(t->getPositionX(), 3);
  EXPECT_FLOAT_EQ(t->getPositionY(), 5);
  t->setScale(2);
  t->setScaleY(3);
  EXPECT_FLOAT_EQ(t->getScaleX(), 2);
  EXPECT_FLOAT_EQ(t->getScaleY(), 3);
  t->release();
}

TEST_F(NodeTest, SceneAndLayerCoverTheWindow) {
  Director::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(layer, nullptr);
  EXPECT_FLOAT_EQ(scene->getContentSize().width, 960);
  EXPECT_FLOAT_EQ(layer->getContentSize().height, 640);
}

// A node that already has a parent is not added elsewhere: the call logs and changes nothing.
TEST_F(NodeTest, AddingANodeThatHasAParentLogsAndDoesNothing) {
  Node* first = keep(Node::create());
  Node* second = keep(Node::create());
  Node* child = Node::create();
  first->addChild(child, 3, 7);
  const unsigned int references = child->retainCount();
  std::vector<std::string> lines;
  const int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
  second->addChild(child, 5, 9);
  engine::removeLogListener(listener);
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(child->getParent(), first);
  EXPECT_EQ(second->getChildrenCount(), 0u);
  EXPECT_EQ(child->getZOrder(), 3);
  EXPECT_EQ(child->getTag(), 7);
  EXPECT_EQ(child->retainCount(), references);
}

}  // namespace
