// Weak handles see their object until it is destroyed, and never take a later object at the
// same address for it; the skeletal data cache lets go of everything on purge.
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/WeakHandle.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace {

TEST(WeakHandle, SeesItsObjectUntilItIsDestroyed) {
  engine::WeakHandle<engine::Array> empty;
  EXPECT_EQ(empty.get(), nullptr);

  engine::Array* array = new engine::Array();
  engine::WeakHandle<engine::Array> handle(array);
  engine::WeakHandle<engine::Array> second(array);
  EXPECT_EQ(handle.get(), array);
  array->retain();
  array->release();
  EXPECT_EQ(handle.get(), array);
  array->release();
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_TRUE(second.expired());

  // objects made after it, whatever their address, are not it
  for (int i = 0; i < 64; ++i) {
    engine::Array* other = new engine::Array();
    engine::Ref::watch(other);
    EXPECT_EQ(handle.get(), nullptr);
    other->release();
  }
}

TEST(SkeletonDataCache, PurgeReleasesWhatItHolds) {
  engine::SkeletonDataCache* cache = engine::SkeletonDataCache::getInstance();
  cache->purge();
  engine::Array* data = new engine::Array();
  engine::WeakHandle<engine::Array> handle(data);
  cache->addData("hero.json", data);
  cache->addData("hero.json", data);  // the same again: held once
  data->release();
  EXPECT_EQ(cache->getData("hero.json"), data);
  EXPECT_EQ(cache->size(), 1u);
  cache->purge();
  EXPECT_EQ(cache->size(), 0u);
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(cache->getData("hero.json"), nullptr);
}

}  // namespace
