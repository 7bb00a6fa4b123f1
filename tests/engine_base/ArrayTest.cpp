#include <gtest/gtest.h>

#include <vector>

#include "Probe.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace {

using engine::Array;

class ArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::AutoreleasePool::getInstance()->clear(); }
  void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }

  // A probe owned by the array only once `array` holds it.
  Probe* probe(int value) {
    auto* p = new Probe(&deaths, value);
    p->autorelease();
    return p;
  }
  std::vector<int> values(const Array* array) {
    std::vector<int> out;
    for (unsigned int i = 0; i < array->count(); ++i)
      out.push_back(static_cast<Probe*>(array->objectAtIndex(i))->value);
    return out;
  }

  int deaths = 0;
};

TEST_F(ArrayTest, AddRetainsAndRemovalReleases) {
  Array* array = Array::create();
  array->retain();
  for (int v = 1; v <= 4; ++v) array->addObject(probe(v));
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 0);  // the array holds them
  EXPECT_EQ(array->count(), 4u);

  array->removeObjectAtIndex(1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(values(array), (std::vector<int>{1, 3, 4}));
  array->removeObject(array->objectAtIndex(2));
  EXPECT_EQ(deaths, 2);
  array->removeLastObject();
  EXPECT_EQ(values(array), (std::vector<int>{1}));
  EXPECT_EQ(deaths, 3);
  array->addObject(probe(9));
  array->removeAllObjects();
  EXPECT_EQ(array->count(), 0u);
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 5);
  array->release();
}

TEST_F(ArrayTest, DestroyingTheArrayReleasesItsObjects) {
  Array* array = Array::createWithCapacity(8);
  EXPECT_GE(array->capacity(), 8u);
  EXPECT_EQ(array->count(), 0u);
  Probe* shared = probe(1);
  array->addObject(shared);
  array->addObject(shared);  // the same object twice is held twice
  EXPECT_EQ(shared->retainCount(), 3u);
  engine::AutoreleasePool::getInstance()->clear();  // drains both the probe and the array
  EXPECT_EQ(deaths, 1);
}

TEST_F(ArrayTest, InsertAtEveryPlaceFromZeroToCount) {
  Array* array = Array::create();
  array->insertObject(probe(2), 0);  // into an empty array
  array->insertObject(probe(0), 0);  // front
  array->insertObject(probe(3), 2);  // at count: the end
  array->insertObject(probe(1), 1);  // middle
  EXPECT_EQ(values(array), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(static_cast<Probe*>(array->lastObject())->value, 3);
}

TEST_F(ArrayTest, LookupsAndRefusedCalls) {
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  engine::setLogToStderr(false);
  Array* array = Array::create();
  EXPECT_EQ(array->lastObject(), nullptr);
  EXPECT_EQ(array->objectAtIndex(0), nullptr);
  Probe* a = probe(1);
  Probe* outsider = probe(2);
  array->addObject(a);
  array->insertObject(outsider, 5);  // beyond count: refused
  array->addObject(nullptr);         // refused
  array->removeObjectAtIndex(3);     // refused
  array->removeObject(outsider);     // absent: nothing happens
  engine::setLogToStderr(true);
  engine::removeLogListener(listener);
  EXPECT_EQ(array->count(), 1u);
  EXPECT_TRUE(array->containsObject(a));
  EXPECT_FALSE(array->containsObject(outsider));
  EXPECT_EQ(array->indexOfObject(a), 0u);
  EXPECT_EQ(array->indexOfObject(outsider), Array::npos);
  EXPECT_EQ(outsider->retainCount(), 1u);
  EXPECT_EQ(lines.size(), 4u);  // one assertion line per refused call
}

TEST_F(ArrayTest, IndexLoopVisitsObjectsAddedDuringTheLoop) {
  Array* array = Array::create();
  array->addObject(probe(3));
  std::vector<int> seen;
  for (unsigned int i = 0; i < array->count(); ++i) {
    int v = static_cast<Probe*>(array->objectAtIndex(i))->value;
    seen.push_back(v);
    // Each visit adds enough objects to force the storage to move.
    if (v > 0)
      for (int k = 0; k < 20; ++k) array->addObject(probe(k == 0 ? v - 1 : -1));
  }
  EXPECT_EQ(array->count(), 61u);
  EXPECT_EQ(seen.size(), 61u);
  EXPECT_EQ(seen[0], 3);
  EXPECT_EQ(seen[1], 2);
}

TEST_F(ArrayTest, ReleaseFromAnObjectsDestructorSeesAConsistentArray) {
  // An object whose destructor removes another object of the same array.
  struct Owner : engine::Ref {
    Array* array = nullptr;
    ~Owner() override {
      if (array) array->removeAllObjects();
    }
  };
  Array* array = Array::create();
  array->retain();
  auto* owner = new Owner();
  owner->array = array;
  array->addObject(owner);
  owner->release();
  array->addObject(probe(1));
  array->removeObjectAtIndex(0);  // destroys owner, which clears the array again
  EXPECT_EQ(array->count(), 0u);
  array->release();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 1);
}

}  // namespace
