#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

struct Probe : engine::Ref {
  explicit Probe(int* deaths) : deaths(deaths) {}
  ~Probe() override { ++*deaths; }
  int* deaths;
};

TEST(Ref, CountsAndDeletesAtZero) {
  int deaths = 0;
  auto* p = new Probe(&deaths);
  EXPECT_EQ(p->retainCount(), 1u);
  p->retain();
  EXPECT_EQ(p->retainCount(), 2u);
  p->release();
  EXPECT_EQ(deaths, 0);
  p->release();
  EXPECT_EQ(deaths, 1);
}

TEST(Ref, IdsAreUnique) {
  int deaths = 0;
  Probe a(&deaths), b(&deaths);
  EXPECT_NE(a.getID(), b.getID());
}

TEST(AutoreleasePool, DrainReleasesOncePerAutorelease) {
  int deaths = 0;
  auto* pool = engine::AutoreleasePool::getInstance();
  pool->clear();
  auto* kept = new Probe(&deaths);
  kept->autorelease();
  kept->retain();  // a holder keeps it alive across the drain
  auto* dropped = new Probe(&deaths);
  dropped->autorelease();
  EXPECT_TRUE(pool->contains(kept));
  pool->clear();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kept->retainCount(), 1u);
  EXPECT_EQ(pool->size(), 0u);
  // twice in the pool: released twice
  kept->retain();
  kept->autorelease();
  kept->autorelease();
  pool->clear();
  EXPECT_EQ(deaths, 2);
}

}  // namespace
