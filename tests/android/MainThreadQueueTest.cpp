#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"

namespace {

TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnTheMainThreadAtTheNextFrameInOrder) {
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  engine::MainThreadQueue* queue = engine::MainThreadQueue::getInstance();
  ASSERT_TRUE(engine::MainThreadQueue::isMainThread());
  queue->attach();
  std::vector<int> ran;
  bool allOnMain = true;
  for (int i = 0; i < 3; ++i) {
    std::thread worker([&, i] {
      EXPECT_FALSE(engine::MainThreadQueue::isMainThread());
      queue->post([&, i] {
        allOnMain = allOnMain && engine::MainThreadQueue::isMainThread();
        ran.push_back(i);
        // Work posted by work waits for the frame after.
        if (i == 2) queue->post([&] { ran.push_back(99); });
      });
    });
    worker.join();
  }
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue->pendingCount(), 3u);
  director->tick(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(allOnMain);
  director->tick(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99}));
}

TEST(MainThreadQueue, AfterADirectorPurgeWorkWaitsUntilTheQueueIsAttachedAgain) {
  engine::Director* director = engine::Director::getInstance();
  engine::MainThreadQueue* queue = engine::MainThreadQueue::getInstance();
  queue->attach();
  director->purge();
  int runs = 0;
  std::thread([&] { queue->post([&] { ++runs; }); }).join();
  director->tick(1.0f / 60);
  EXPECT_EQ(runs, 0);
  queue->attach();
  director->tick(1.0f / 60);
  EXPECT_EQ(runs, 1);
  director->purge();
}

}  // namespace
