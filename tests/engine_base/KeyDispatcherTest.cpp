#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeyDispatcher.h"
#include "engine/input/KeypadDelegate.h"

namespace {

using engine::KeyCode;
using engine::KeyDispatcher;

struct Keys : engine::KeypadDelegate {
  Keys(std::string name, std::vector<std::string>* trace) : name(std::move(name)), trace(trace) {}
  void keyBackClicked() override {
    trace->push_back(name + ":back");
    if (onKey) onKey();
  }
  void keyMenuClicked() override {
    trace->push_back(name + ":menu");
    if (onKey) onKey();
  }
  std::string name;
  std::vector<std::string>* trace;
  std::function<void()> onKey;
};

class KeyDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { dispatcher->removeAllDelegates(); }
  void TearDown() override { dispatcher->removeAllDelegates(); }
  KeyDispatcher* dispatcher = KeyDispatcher::getInstance();
  std::vector<std::string> trace;
  Keys a{"a", &trace}, b{"b", &trace}, c{"c", &trace};
};

TEST_F(KeyDispatcherTest, KeysReachEveryDelegateInOrder) {
  EXPECT_FALSE(dispatcher->dispatchKey(KeyCode::Back));  // nobody listens
  dispatcher->addDelegate(&a);
  dispatcher->addDelegate(&b);
  dispatcher->addDelegate(&a);  // once only
  EXPECT_TRUE(dispatcher->dispatchKey(KeyCode::Back));
  EXPECT_TRUE(dispatcher->dispatchKey(KeyCode::Menu));
  EXPECT_EQ(trace, (std::vector<std::string>{"a:back", "b:back", "a:menu", "b:menu"}));
  dispatcher->removeDelegate(&a);
  dispatcher->removeDelegate(&c);  // not registered
  trace.clear();
  EXPECT_TRUE(dispatcher->dispatchKey(KeyCode::Back));
  EXPECT_EQ(trace, (std::vector<std::string>{"b:back"}));
  dispatcher->removeDelegate(&b);
  EXPECT_FALSE(dispatcher->dispatchKey(KeyCode::Menu));
}

TEST_F(KeyDispatcherTest, DelegatesChangedDuringADispatch) {
  auto* doomed = new Keys("doomed", &trace);
  dispatcher->addDelegate(&a);
  dispatcher->addDelegate(doomed);
  dispatcher->addDelegate(&b);
  a.onKey = [&] {
    dispatcher->removeDelegate(doomed);
    delete doomed;  // removed and gone: must not be called
    dispatcher->addDelegate(&c);
    a.onKey = nullptr;
  };
  EXPECT_TRUE(dispatcher->dispatchKey(KeyCode::Back));
  EXPECT_EQ(trace, (std::vector<std::string>{"a:back", "b:back"}));
  trace.clear();
  dispatcher->dispatchKey(KeyCode::Back);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:back", "b:back", "c:back"}));
}

}  // namespace
