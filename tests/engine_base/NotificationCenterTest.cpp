#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"

namespace {

using engine::NotificationCenter;

std::vector<std::string>* g_trace = nullptr;

struct Listener : engine::Ref {
  explicit Listener(std::string name) : name(std::move(name)) {}
  void onEvent(engine::Ref* object) {
    received.push_back(object);
    if (g_trace) g_trace->push_back(name);
    if (action) action(this);
  }
  std::string name;
  std::vector<engine::Ref*> received;
  std::function<void(Listener*)> action;
};

struct Payload : engine::Ref {};

class NotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override {
    for (Listener* l : {&a, &b, &c}) center->removeAllObservers(l);
    g_trace = nullptr;
  }
  void observe(Listener* l, const std::string& name, engine::Ref* object = nullptr) {
    center->addObserver(l, callfuncO_selector(Listener::onEvent), name, object);
  }

  NotificationCenter* center = NotificationCenter::getInstance();
  Listener a{"a"}, b{"b"}, c{"c"};
  Payload p1, p2;
  std::vector<std::string> trace;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameInOrder) {
  observe(&b, "game.start");
  observe(&a, "game.start");
  observe(&a, "game.start");  // duplicate: ignored
  observe(&c, "game.other");
  center->postNotification("game.start", &p1);
  center->postNotification("game.none");
  EXPECT_EQ(trace, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(a.received, (std::vector<engine::Ref*>{&p1}));
  center->postNotification("game.other");
  EXPECT_EQ(c.received, (std::vector<engine::Ref*>{nullptr}));
}

TEST_F(NotificationCenterTest, ObjectFilter) {
  observe(&a, "n", &p1);  // only posts of p1
  observe(&b, "n");       // everything
  center->postNotification("n", &p1);
  center->postNotification("n", &p2);
  center->postNotification("n");
  EXPECT_EQ(a.received, (std::vector<engine::Ref*>{&p1}));
  EXPECT_EQ(b.received, (std::vector<engine::Ref*>{&p1, &p2, nullptr}));
}

TEST_F(NotificationCenterTest, RemovalByTargetAndName) {
  observe(&a, "x");
  observe(&a, "y");
  observe(&b, "x");
  center->removeObserver(&a, "x");
  center->removeObserver(&c, "x");  // never registered: nothing happens
  center->postNotification("x");
  center->postNotification("y");
  EXPECT_EQ(trace, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(center->removeAllObservers(&a), 1);
  EXPECT_EQ(center->removeAllObservers(&a), 0);
}

TEST_F(NotificationCenterTest, ObserversChangedDuringAPost) {
  observe(&a, "n");
  observe(&b, "n");
  observe(&c, "n");
  // a removes itself and b, and adds a new registration of itself
  a.action = [&](Listener* self) {
    center->removeObserver(self, "n");
    center->removeObserver(&b, "n");
    self->action = nullptr;
    observe(self, "n");
  };
  center->postNotification("n");
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "c"}));
  trace.clear();
  center->postNotification("n");
  EXPECT_EQ(trace, (std::vector<std::string>{"c", "a"}));
}

TEST_F(NotificationCenterTest, ObserverDestroyedByAnEarlierCallbackIsNotCalled) {
  auto* doomed = new Listener("doomed");
  observe(&a, "n");
  observe(doomed, "n");
  a.action = [&](Listener*) {
    center->removeAllObservers(doomed);
    doomed->release();
  };
  center->postNotification("n");  // under ASan: no use of the destroyed observer
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

}  // namespace
