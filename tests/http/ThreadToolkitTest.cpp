#include "Classes/Threading/ThreadBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The thread calls CleanUp after signalling its end: each class below waits for all of it
// before it goes (the class is the most derived one).
class CountingThread : public ThreadBase {
 public:
  ~CountingThread() override { WaitThreadEnd(); }
  std::atomic<int> executed{0};
  std::atomic<bool> release{false};

 protected:
  void* Execute() override {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++executed;
    return nullptr;
  }
};

class FailingInit : public ThreadBase {
 public:
  ~FailingInit() override { WaitThreadEnd(); }
  std::atomic<int> executed{0};
  std::atomic<int> cleaned{0};

 protected:
  void* Initialise() override { return reinterpret_cast<void*>(1); }
  void* Execute() override {
    ++executed;
    return nullptr;
  }
  void CleanUp() override { ++cleaned; }
};

// Destroys itself in CleanUp, on its own thread.
class SelfDeleting : public ThreadBase {
 public:
  explicit SelfDeleting(std::atomic<bool>* gone) : m_gone(gone) {}
  ~SelfDeleting() override { m_gone->store(true); }

 protected:
  void CleanUp() override { delete this; }

 private:
  std::atomic<bool>* m_gone;
};

// Its CleanUp writes its own members, which its destructor frees.
class CleaningThread : public ThreadBase {
 public:
  std::vector<std::string> log;

 protected:
  void* Execute() override {
    log.push_back("executed");
    return nullptr;
  }
  void CleanUp() override {
    std::this_thread::yield();  // a waiter released too early would be deleting the object now
    log.push_back("cleaned");
    log.assign(64, std::string(32, 'c'));
  }
};

// Its work fails with the toolkit's exception.
class ThrowingThread : public ThreadBase {
 public:
  ~ThrowingThread() override { WaitThreadEnd(); }
  std::atomic<int> cleaned{0};

 protected:
  void* Execute() override { throw ThreadException(ThreadException::MutExUnknown); }
  void CleanUp() override { ++cleaned; }
};

}  // namespace

TEST(ThreadToolkit, WaitWithoutLaunchReturnsAtOnce) {
  ThreadBase bare;
  bare.WaitThread();
  EXPECT_FALSE(bare.ThreadRunning());
}

TEST(ThreadToolkit, LaunchRunsAndWaitSeesTheEnd) {
  CountingThread t;
  t.LaunchThread();
  EXPECT_TRUE(t.ThreadRunning());  // raised at launch, so a waiter never misses the thread
  t.release = true;
  t.WaitThread();
  EXPECT_EQ(t.executed.load(), 1);
  EXPECT_FALSE(t.ThreadRunning());
}

TEST(ThreadToolkit, FailedInitialiseSkipsExecuteButCleansUp) {
  FailingInit t;
  t.LaunchThread();
  t.WaitThread();
  for (int i = 0; i < 1000 && t.cleaned.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(t.executed.load(), 0);
  EXPECT_EQ(t.cleaned.load(), 1);
}

TEST(ThreadToolkit, AFailingStepEndsTheThreadWithoutLeavingIt) {
  ThrowingThread t;
  t.LaunchThread();
  t.WaitThread();  // the end is signalled all the same
  for (int i = 0; i < 1000 && t.cleaned.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(t.cleaned.load(), 1);
  EXPECT_FALSE(t.ThreadRunning());
}

TEST(ThreadToolkit, ObjectMayDestroyItselfInCleanUp) {
  std::atomic<bool> gone{false};
  (new SelfDeleting(&gone))->LaunchThread();
  for (int i = 0; i < 5000 && !gone.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(gone.load());
}

TEST(ThreadToolkit, DestructorWaitsForTheThread) {
  for (int i = 0; i < 50; ++i) {
    ThreadBase* t = new ThreadBase();
    t->LaunchThread();
    delete t;  // must not race the thread's last steps (checked under the sanitizers)
  }
}

TEST(ThreadToolkit, WaitCoversCleanUpSoTheOwnerMayDeleteADerivedObject) {
  for (int i = 0; i < 50; ++i) {
    auto* t = new CleaningThread();
    t->LaunchThread();
    t->WaitThread();
    EXPECT_EQ(t->log.size(), 64u) << "CleanUp has returned";
    delete t;  // the derived members go first (checked under the sanitizers)
  }
}

TEST(ThreadToolkit, MutexErrors) {
  MutualExclusion checking(MutualExclusion::ErrorCheck);
  checking.Lock();
  try {
    checking.Lock();
    FAIL() << "second lock must throw";
  } catch (const ThreadException& e) {
    EXPECT_EQ(e.getCode(), ThreadException::MutExDeadlock);
    EXPECT_STREQ(e.getMessage(), "Error Checking MutEx - Calling Thread has already locked this MutEx\n");
  }
  std::thread other([&] {
    EXPECT_FALSE(checking.TryLock());  // busy: false, no exception
#ifndef __SANITIZE_THREAD__  // ThreadSanitizer stops the program at the misuse this checks
    try {
      checking.Unlock();
      ADD_FAILURE() << "unlock from a non-owner must throw";
    } catch (const ThreadException& e) {
      EXPECT_EQ(e.getCode(), ThreadException::MutExNotOwner);
    }
#endif
  });
  other.join();
  checking.Unlock();

  MutualExclusion recursive(MutualExclusion::Recursive);
  recursive.Lock();
  EXPECT_TRUE(recursive.TryLock());
  recursive.Unlock();
  recursive.Unlock();
}

TEST(ThreadToolkit, SemaphoreCounts) {
  Semaphore s(2);
  EXPECT_EQ(s.GetValue(), 2);
  EXPECT_TRUE(s.TryWait());
  EXPECT_TRUE(s.TryWait());
  EXPECT_FALSE(s.TryWait());
  std::thread poster([&] { s.Post(); });
  s.Wait();
  poster.join();
  EXPECT_EQ(s.GetValue(), 0);
  try {
    Semaphore tooLarge(0xFFFFFFFFu);
    FAIL() << "a count above the maximum must throw";
  } catch (const ThreadException& e) {
    EXPECT_EQ(e.getCode(), ThreadException::SemaphoreOverflow);
  }
}

TEST(ThreadToolkit, ConditionWakesWaiter) {
  Condition c;
  bool ready = false;
  std::thread signaller([&] {
    c.m_mutex.Lock();
    ready = true;
    c.Signal();
    c.m_mutex.Unlock();
  });
  c.m_mutex.Lock();
  while (!ready) c.Wait();
  c.m_mutex.Unlock();
  signaller.join();
}

TEST(ThreadToolkit, CopiedExceptionOwnsItsText) {
  ThreadException* first = new ThreadException(ThreadException::ThreadCreate);
  ThreadException copy(*first);
  EXPECT_NE(copy.getMessage(), first->getMessage());
  delete first;
  EXPECT_STREQ(copy.getMessage(), "Unable to create a process to support the new thread\n");
  ThreadException unknown(ThreadException::Unknown);
  EXPECT_STREQ(unknown.getMessage(), "An unknown error occured\n");
}
