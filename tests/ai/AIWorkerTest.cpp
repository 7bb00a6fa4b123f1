// The computer player's worker: it waits until stopped, a wake-up with the flag still set waits
// again, the PVP game's destruction stops its members' workers (a PVE game's does not), and a
// storm of players launched and released in random order (with their game first, without a
// game, before the worker started, never launched) ends every worker and frees every player
// once, without blocking. The release waits for the worker's real end, whatever a script
// signalled through the thread base.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "AITestSupport.h"
#include "Classes/Logic/Game/PVEGame.h"
#include "tests/support/LogCapture.h"

using zef::AIPlayer;

namespace {

// A thread whose work outlasts a SignalThreadDead: it runs until its owner's destructor opens
// the gate, then lingers a little and marks its end (outside the object) as its last act.
class Lingering : public ThreadBase {
 public:
  explicit Lingering(std::atomic<bool>* ended) : m_ended(ended) {}
  ~Lingering() override {
    m_open = true;
    WaitThreadEnd();
  }
  bool started() const { return m_started.load(); }

 protected:
  void* Execute() override {
    m_started = true;
    while (!m_open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return nullptr;
  }
  void CleanUp() override { m_ended->store(true); }

 private:
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_open{false};
  std::atomic<bool>* m_ended;
};

// Whether the worker is still running after a short while.
bool stillRunningAfterAWhile(AIPlayer* ai) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ai->ThreadRunning();
}

class AIWorkerTest : public aitest::AITest {
 protected:
  AIPlayer* counted(int id) {
    AIPlayer* ai = AIPlayer::create();
    ai->setId(id);
    return ai;
  }
  // The players among 1 .. last freed exactly once so far (each says "release id = N").
  int freedOnce(int last) const {
    int n = 0;
    for (int id = 1; id <= last; ++id) n += m_log.countLines("release id = " + std::to_string(id)) == 1 ? 1 : 0;
    return n;
  }
  int freed(int last) const {
    int n = 0;
    for (int id = 1; id <= last; ++id) n += m_log.countLines("release id = " + std::to_string(id));
    return n;
  }

  LogCapture m_log;
  zef::PVPGame* pvpGame() {
    auto* game = new zef::PVPGame();
    game->setMessageCenter(m_center);
    game->initGame(nullptr);
    return game;
  }
};

TEST_F(AIWorkerTest, WaitsUntilStoppedAndAWakeUpWithTheFlagSetWaitsAgain) {
  AIPlayer* ai = counted(1);
  EXPECT_TRUE(ai->getIsExecuteThread());
  ai->LaunchThread();
  EXPECT_TRUE(ai->ThreadRunning());
  ai->getCondition()->m_mutex.Lock();
  ai->getCondition()->Signal();
  ai->getCondition()->m_mutex.Unlock();
  EXPECT_TRUE(stillRunningAfterAWhile(ai));
  ai->stopWorker();
  ai->WaitThread();
  EXPECT_FALSE(ai->ThreadRunning());
  EXPECT_FALSE(ai->getIsExecuteThread());
  // a launch after the stop ends at once
  ai->LaunchThread();
  ai->WaitThread();
  ai->release();
  EXPECT_EQ(freedOnce(1), 1);
}

// SignalThreadDead only lowers the flag that WaitThread and ThreadRunning read: the owner's
// wait before it goes still waits for the thread's CleanUp.
TEST_F(AIWorkerTest, TheOwnersWaitOutlastsASignalledEnd) {
  std::atomic<bool> ended{false};
  auto* thread = new Lingering(&ended);
  thread->LaunchThread();
  // signalled once the thread works (a signal before its start is undone by the start)
  while (!thread->started()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  thread->SignalThreadDead();
  EXPECT_FALSE(thread->ThreadRunning());
  thread->WaitThread();  // returns at once: the flag is down
  delete thread;
  EXPECT_TRUE(ended.load());
}

// Scripts that signal the end of the worker themselves and release the player at once, many
// times over (a player often made at the address of the one before): every release waits for
// its own worker, none hangs, and each player is freed once.
TEST_F(AIWorkerTest, AScriptSignalledEndBeforeTheReleaseFreesEveryPlayerOnce) {
  run(R"lua(
    for round = 1, 200 do
      local ai = zef.AIPlayer:new()
      ai:setId(round)
      ai.__ThreadBase__:LaunchThread()
      ai.__ThreadBase__:SignalThreadDead()
      ai:release()
    end
  )lua");
  EXPECT_EQ(freedOnce(200), 200);
}

// Ends the test program with a failure when the test has not finished within its time: a wait
// that never returns must not hang the suite.
class Watchdog {
 public:
  Watchdog(const char* what, std::chrono::seconds limit) {
    m_thread = std::thread([this, what, limit] {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
        std::fprintf(stderr, "watchdog: %s did not end within %lld s\n", what, static_cast<long long>(limit.count()));
        std::_Exit(1);
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_thread;
};

// A script's end signal right after the launch, usually before the worker has started: the
// signal sticks (the start does not raise the flag again), so the script's WaitThread returns
// at once, and the release still waits for the worker's real end.
TEST_F(AIWorkerTest, AScriptSignalBeforeTheWorkerStartsSticks) {
  Watchdog watchdog("AScriptSignalBeforeTheWorkerStartsSticks", std::chrono::seconds(60));
  run(R"lua(
    stillRunning = 0
    for round = 1, 200 do
      local ai = zef.AIPlayer:new()
      ai:setId(round)
      ai.__ThreadBase__:LaunchThread()
      ai.__ThreadBase__:SignalThreadDead()
      ai.__ThreadBase__:WaitThread()
      if ai.__ThreadBase__:ThreadRunning() then stillRunning = stillRunning + 1 end
      ai:release()
    end
    -- a bare thread base (its collector deletes it): launched, signalled at once, waited for
    for round = 1, 200 do
      local thread = ThreadBase:new_local()
      thread:LaunchThread()
      thread:SignalThreadDead()
      thread:WaitThread()
      if thread:ThreadRunning() then stillRunning = stillRunning + 1 end
    end
    collectgarbage()
  )lua");
  EXPECT_EQ(evalNumber("stillRunning"), 0);
  EXPECT_EQ(freedOnce(200), 200);
  // the ordinary sequence: a launch after a signal runs until it is signalled again
  AIPlayer* ai = counted(201);
  ai->SignalThreadDead();
  ai->LaunchThread();
  EXPECT_TRUE(stillRunningAfterAWhile(ai));
  ai->release();
  EXPECT_EQ(freedOnce(201), 201);
}

TEST_F(AIWorkerTest, PvpGameStopsItsMembersWorkersAndPveGameDoesNot) {
  zef::PVPGame* pvp = pvpGame();
  AIPlayer* red = counted(1);
  AIPlayer* blue = counted(2);
  AIPlayer* outside = counted(3);
  pvp->getRedMembers()->addObject(red);
  pvp->getBlueMembers()->addObject(blue);
  for (AIPlayer* ai : {red, blue, outside}) {
    ai->LaunchThread();
  }
  pvp->release();
  red->WaitThread();  // returns: stopped by the game
  blue->WaitThread();
  EXPECT_FALSE(red->getIsExecuteThread());
  EXPECT_FALSE(blue->getIsExecuteThread());
  EXPECT_TRUE(stillRunningAfterAWhile(outside));
  EXPECT_EQ(freed(3), 0);  // the players are still held here

  auto* pve = new zef::PVEGame();
  pve->setMessageCenter(m_center);
  pve->initGame(nullptr);
  AIPlayer* monsterSide = counted(4);
  pve->getRedMembers()->addObject(monsterSide);
  monsterSide->LaunchThread();
  pve->release();
  EXPECT_TRUE(stillRunningAfterAWhile(monsterSide));
  // releasing a running player stops its worker itself
  for (AIPlayer* ai : {red, blue, outside, monsterSide}) {
    ai->release();
  }
  EXPECT_EQ(freedOnce(4), 4);
}

TEST_F(AIWorkerTest, StartStopStormFreesEveryPlayerOnce) {
  std::mt19937 random(20261229);
  constexpr int kRounds = 6;
  constexpr int kPlayers = 24;
  int made = 0;
  for (int round = 0; round < kRounds; ++round) {
    zef::PVPGame* pvp = pvpGame();
    std::vector<AIPlayer*> held;
    for (int i = 0; i < kPlayers; ++i) {
      AIPlayer* ai = counted(++made);
      const int kind = static_cast<int>(random() % 4);
      if (kind == 0) pvp->getRedMembers()->addObject(ai);
      if (kind == 1) pvp->getBlueMembers()->addObject(ai);
      if (kind != 3) ai->LaunchThread();  // kind 3 is never launched
      if (random() % 4 == 0) {
        ai->release();  // at once, often before its worker has started
        continue;
      }
      held.push_back(ai);
    }
    std::shuffle(held.begin(), held.end(), random);
    // the game goes at a random point among the players' releases
    const size_t gameAt = random() % (held.size() + 1);
    for (size_t i = 0; i <= held.size(); ++i) {
      if (i == gameAt) {
        pvp->release();
        pvp = nullptr;
      }
      if (i < held.size()) held[i]->release();
    }
  }
  EXPECT_EQ(freed(made), made);
  EXPECT_EQ(freedOnce(made), made);
}

}  // namespace
