#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"

namespace {

using engine::kRepeatForever;
using engine::Ref;
using engine::Scheduler;

constexpr float kStep = 1.0f / 60.0f;

// A target whose selectors record the frame they ran in and the time they were given; an
// optional action runs inside the callback.
struct Probe : Ref {
  Probe(const char* name, std::vector<std::string>* journal, const int* frame)
      : name(name), journal(journal), frame(frame) {}
  ~Probe() override {
    if (deaths) ++*deaths;
  }

  void tickA(float dt) { record("a", dt, onA); }
  void tickB(float dt) { record("b", dt, onB); }
  void update(float dt) override { record("u", dt, onUpdate); }

  void record(const char* what, float dt, const std::function<void()>& action) {
    frames.push_back(*frame);
    dts.push_back(dt);
    if (journal) journal->push_back(name + "." + what);
    if (action) action();
  }

  std::string name;
  std::vector<std::string>* journal;
  const int* frame;
  int* deaths = nullptr;
  std::vector<int> frames;
  std::vector<float> dts;
  std::function<void()> onA, onB, onUpdate;
};

struct SchedulerTest : ::testing::Test {
  // Runs n frames of the virtual clock.
  void run(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      scheduler.update(dt);
    }
  }
  Probe* make(const char* name) { return new Probe(name, &journal, &frame); }

  Scheduler scheduler;
  std::vector<std::string> journal;
  int frame = 0;
};

struct TimerCase {
  const char* name;
  float interval;
  unsigned int repeat;
  float delay;
  int frames;
  std::vector<int> expected;
};

TEST_F(SchedulerTest, TimersFireOnTheExpectedTicks) {
  const std::vector<TimerCase> cases = {
      {"every frame", 0.0f, kRepeatForever, 0.0f, 5, {1, 2, 3, 4, 5}},
      {"every 0.1 s", 0.1f, kRepeatForever, 0.0f, 20, {6, 12, 18}},
      // 0.03 s keeps its rate: calls at ceil(k * 1.8) frames.
      {"every 0.03 s", 0.03f, kRepeatForever, 0.0f, 13, {2, 4, 6, 8, 9, 11, 13}},
      {"repeat 2 = three calls", 0.05f, 2, 0.0f, 20, {3, 6, 9}},
      {"repeat 0 = one call", 0.05f, 0, 0.0f, 20, {3}},
      {"every frame, repeat 3", 0.0f, 3, 0.0f, 10, {1, 2, 3, 4}},
      {"once after 0.5 s", 0.0f, 0, 0.5f, 40, {30}},
      {"delay then interval", 0.1f, 1, 0.25f, 40, {15, 21}},
      {"delay then forever", 0.5f, kRepeatForever, 1.0f, 120, {60, 90, 120}},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    frame = 0;
    Probe* probe = make("p");
    scheduler.scheduleSelector(schedule_selector(Probe::tickA), probe, c.interval, c.repeat,
                               c.delay, false);
    run(c.frames);
    EXPECT_EQ(probe->frames, c.expected);
    EXPECT_EQ(scheduler.isScheduled(schedule_selector(Probe::tickA), probe),
              c.repeat == kRepeatForever);
    scheduler.unscheduleAllForTarget(probe);
    probe->release();
  }
}

TEST_F(SchedulerTest, CallbackReceivesTheTimeSinceItsPreviousCall) {
  Probe* probe = make("p");
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), probe, 0.1f, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickB), probe, 0.0f, 0, 0.25f, false);
  run(12);
  ASSERT_EQ(probe->dts.size(), 2u);  // a at 6 and 12; b comes at 15
  EXPECT_NEAR(probe->dts[0], 0.1f, 1e-4);
  EXPECT_NEAR(probe->dts[1], 0.1f, 1e-4);
  run(3);
  ASSERT_EQ(probe->dts.size(), 3u);
  EXPECT_NEAR(probe->dts[2], 0.25f, 1e-4);  // the delayed one-shot waited 15 frames
  scheduler.unscheduleAllForTarget(probe);
  probe->release();
}

TEST_F(SchedulerTest, LongFrameCallsOnceWithoutCatchingUp) {
  Probe* probe = make("p");
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), probe, 0.1f, false);
  run(3, 0.25f);
  EXPECT_EQ(probe->frames, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(probe->dts[1], 0.25f);
  scheduler.unscheduleAllForTarget(probe);
  probe->release();
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationBeforeTimers) {
  Probe* a = make("a");
  Probe* b = make("b");
  Probe* c = make("c");
  Probe* d = make("d");
  Probe* t1 = make("t1");
  Probe* t2 = make("t2");
  Probe* t3 = make("t3");
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), t1, 0, false);
  scheduler.scheduleUpdateForTarget(a, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), t2, 0, false);
  scheduler.scheduleUpdateForTarget(b, -1, false);
  scheduler.scheduleUpdateForTarget(c, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), t3, 0, false);
  scheduler.scheduleUpdateForTarget(d, 1, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickB), t2, 0, false);
  run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.u", "a.u", "c.u", "d.u", "t1.a", "t2.a",
                                                "t2.b", "t3.a"}));
  for (Probe* p : {a, b, c, d, t1, t2, t3}) {
    scheduler.unscheduleAllForTarget(p);
    p->release();
  }
}

TEST_F(SchedulerTest, PausedTargetWaitsAndItsTimersDoNotAdvance) {
  Probe* p = make("p");
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0.1f, false);
  scheduler.scheduleUpdateForTarget(p, 0, false);
  run(3);
  scheduler.pauseTarget(p);
  EXPECT_TRUE(scheduler.isTargetPaused(p));
  // New entries of a paused target wait with it.
  scheduler.scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
  run(10);
  EXPECT_EQ(p->frames, (std::vector<int>{1, 2, 3}));  // updates only, before the pause
  scheduler.unscheduleSelector(schedule_selector(Probe::tickB), p);
  scheduler.resumeTarget(p);
  run(3);
  // The timer had 3 frames before the pause and needs 3 more.
  EXPECT_EQ(p->frames, (std::vector<int>{1, 2, 3, 14, 15, 16, 16}));
  scheduler.unscheduleAllForTarget(p);
  p->release();
}

TEST_F(SchedulerTest, RegisteredPausedWaitsForResume) {
  Probe* p = make("p");
  scheduler.scheduleUpdateForTarget(p, 0, true);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, true);
  run(5);
  EXPECT_TRUE(p->frames.empty());
  scheduler.resumeTarget(p);
  run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.u", "p.a"}));
  scheduler.unscheduleAllForTarget(p);
  p->release();
}

TEST_F(SchedulerTest, UnscheduleSelfInsideCallback) {
  Probe* p = make("p");
  p->onA = [&] { scheduler.unscheduleSelector(schedule_selector(Probe::tickA), p); };
  p->onUpdate = [&] { scheduler.unscheduleUpdateForTarget(p); };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
  scheduler.scheduleUpdateForTarget(p, 0, false);
  run(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.u", "p.a"}));
  EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Probe::tickA), p));
  EXPECT_FALSE(scheduler.isUpdateScheduled(p));
  p->release();
}

TEST_F(SchedulerTest, OneShotReschedulingItselfSurvives) {
  Probe* p = make("p");
  // The last call of a one-shot schedules the same selector again.
  p->onA = [&] {
    if (p->frames.size() < 3)
      scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, 0, 0.05f, false);
  };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, 0, 0.05f, false);
  run(20);
  EXPECT_EQ(p->frames, (std::vector<int>{3, 6, 9}));
  EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Probe::tickA), p));
  p->release();
}

TEST_F(SchedulerTest, CancelAndRescheduleInsideOwnCallbackChangesTheInterval) {
  Probe* p = make("p");
  // First call switches from every frame to every 0.1 s, as a polling timer does.
  p->onA = [&] {
    if (p->frames.size() == 1) {
      scheduler.unscheduleSelector(schedule_selector(Probe::tickA), p);
      scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0.1f, false);
    }
  };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
  run(14);
  EXPECT_EQ(p->frames, (std::vector<int>{1, 7, 13}));
  scheduler.unscheduleAllForTarget(p);
  p->release();
}

TEST_F(SchedulerTest, RepeatingTimerReplacedFromItsCallbackKeepsItsPlace) {
  Probe* p = make("p");
  int calls = 0;
  p->onA = [&] {
    if (++calls == 2) scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0.05f, false);
  };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
  run(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.a", "p.b", "p.a", "p.b", "p.b", "p.b",
                                                "p.a", "p.b"}));
  scheduler.unscheduleAllForTarget(p);
  p->release();
}

TEST_F(SchedulerTest, RemovingOthersInsideCallbacks) {
  int deaths = 0;
  Probe* killer = make("killer");
  Probe* victim = make("victim");  // later in the frame
  Probe* other = make("other");
  victim->deaths = &deaths;
  // The killer destroys the victim, which unschedules itself as targets must.
  killer->onA = [&] {
    if (victim) {
      scheduler.unscheduleAllForTarget(victim);
      victim->release();
      victim = nullptr;
    }
  };
  // other's update removes the killer's second selector before it runs.
  other->onUpdate = [&] { scheduler.unscheduleSelector(schedule_selector(Probe::tickB), killer); };
  scheduler.scheduleUpdateForTarget(other, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), killer, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickB), killer, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), victim, 0, false);
  scheduler.scheduleUpdateForTarget(victim, 1, false);
  run(3);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"other.u", "victim.u", "killer.a", "other.u",
                                                "killer.a", "other.u", "killer.a"}));
  for (Probe* p : {killer, other}) {
    scheduler.unscheduleAllForTarget(p);
    p->release();
  }
}

TEST_F(SchedulerTest, TargetReleasingItselfInsideCallback) {
  int deaths = 0;
  Probe* p = make("p");
  p->deaths = &deaths;
  Probe* after = make("after");
  p->onA = [&] {
    scheduler.unscheduleAllForTarget(p);
    p->release();  // the last reference: the callback's object is gone when it returns
  };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), after, 0, false);
  run(2);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.a", "after.a", "after.a"}));
  scheduler.unscheduleAllForTarget(after);
  after->release();
}

TEST_F(SchedulerTest, UnscheduleAllInsideCallbackStopsTheRestOfTheFrame) {
  Probe* a = make("a");
  Probe* b = make("b");
  a->onA = [&] { scheduler.unscheduleAll(); };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), b, 0, false);
  scheduler.scheduleUpdateForTarget(b, 0, false);
  run(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.u", "a.a"}));
  a->release();
  b->release();
}

TEST_F(SchedulerTest, EntriesAddedDuringAFrameStartNextFrame) {
  Probe* a = make("a");
  Probe* b = make("b");
  a->onA = [&] {
    if (a->frames.size() == 1) {
      scheduler.scheduleSelector(schedule_selector(Probe::tickA), b, 0, false);
      scheduler.scheduleUpdateForTarget(b, -5, false);
      scheduler.scheduleSelector(schedule_selector(Probe::tickB), a, 0, false);
    }
  };
  scheduler.scheduleSelector(schedule_selector(Probe::tickA), a, 0, false);
  run(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.a", "b.u", "a.a", "a.b", "b.a"}));
  for (Probe* p : {a, b}) {
    scheduler.unscheduleAllForTarget(p);
    p->release();
  }
}

TEST_F(SchedulerTest, ReschedulingUpdateChangesPriority) {
  Probe* a = make("a");
  Probe* b = make("b");
  scheduler.scheduleUpdateForTarget(a, 0, false);
  scheduler.scheduleUpdateForTarget(b, 0, false);
  scheduler.scheduleUpdateForTarget(b, -1, false);
  run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.u", "a.u"}));
  for (Probe* p : {a, b}) {
    scheduler.unscheduleAllForTarget(p);
    p->release();
  }
}

}  // namespace
