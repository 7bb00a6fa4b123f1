#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Repeat count of a selector that runs until it is unscheduled.
constexpr unsigned int kRepeatForever = UINT_MAX - 1;

// Priority of the engine's own update entries (the action manager): before every other.
constexpr int kPrioritySystem = INT_MIN;

// Drives the per-frame work of the main thread: update entries (Ref::update of a target) and
// selector timers. Main thread only.
//
// One frame (update(dt)) runs, in this order:
//   1. update entries, by priority (lower first), equal priorities in registration order;
//   2. timers, target by target in the order the targets were first registered, and within a
//      target in scheduling order.
// Entries scheduled during a frame run from the next frame on; entries unscheduled during a
// frame (also from inside their own callback) never run again and are freed after the pass.
// Paused targets keep their entries; their timers do not advance while paused.
//
// Timers: a selector with interval i runs first when i seconds have passed since it was
// scheduled, then every i seconds (interval 0 = every frame), at most once per frame; the
// schedule keeps its nominal rate (the overshoot of a frame counts towards the next call).
// With a delay d, the first call comes after d seconds and the next ones every i seconds.
// Repeat count: `repeat` = number of calls after the first one, so repeat N gives N + 1 calls
// in all (repeat 0 = one call); kRepeatForever never ends. The callback receives the time
// elapsed since its previous call (since it was scheduled, for the first call).
// Scheduling a selector that the target already has replaces the old timer: the new one starts
// afresh with its own interval, repeat and delay. This also holds inside the selector's own
// callback, so a timer may reschedule itself (for example scheduleOnce from its last call).
//
// Targets are not retained. A target must unschedule itself before it is destroyed
// (engine::Node does so in its destructor); a target may be released from inside its own
// callback, the scheduler does not touch it afterwards.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  void update(float dt);

  // `paused` (in both schedule calls) applies when the target has no entries yet; otherwise the
  // new entry takes the target's current state (pauseTarget / resumeTarget).
  // Per-frame Ref::update(dt) of the target. A target has at most one update entry: scheduling
  // again changes its priority.
  void scheduleUpdateForTarget(Ref* target, int priority, bool paused);
  void unscheduleUpdateForTarget(Ref* target);

  void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                        float delay, bool paused);
  void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
  bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
  bool isUpdateScheduled(Ref* target) const;

  // The update entry and every timer of the target.
  void unscheduleAllForTarget(Ref* target);
  // Everything of every target.
  void unscheduleAll();

  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  bool isTargetPaused(Ref* target) const;

 private:
  struct UpdateEntry {
    Ref* target;
    int priority;
    uint64_t order;
    bool paused;
    bool dead;
  };
  struct Timer {
    SEL_SCHEDULE selector;
    double interval;
    double delay;
    unsigned int repeat;
    unsigned int timesExecuted;
    double elapsed;      // towards the next call
    double sinceLast;    // since the previous call (given to the callback)
    bool delayDone;
    bool dead;
    bool fresh;  // scheduled during the current pass: waits for the next frame
  };
  struct TimerTarget {
    Ref* target;
    bool paused;
    bool dead;
    std::vector<std::unique_ptr<Timer>> timers;
  };

  UpdateEntry* findUpdate(Ref* target) const;
  bool pausedStateFor(Ref* target, bool requested) const;
  TimerTarget* findTimers(Ref* target) const;
  void purgeDead();
  void insertUpdate(std::unique_ptr<UpdateEntry> entry);
  void fireTimers(TimerTarget& entry, double dt);

  std::vector<std::unique_ptr<UpdateEntry>> m_updates;  // sorted by priority, then order
  std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;
  std::unordered_map<Ref*, UpdateEntry*> m_updateIndex;
  std::vector<std::unique_ptr<TimerTarget>> m_timerTargets;  // registration order
  std::unordered_map<Ref*, TimerTarget*> m_timerIndex;
  std::vector<Timer*> m_freshTimers;
  std::vector<std::unique_ptr<Timer>> m_replacedTimers;  // kept alive until the pass ends
  uint64_t m_nextOrder = 1;
  bool m_inUpdate = false;
  bool m_needsPurge = false;
};

}  // namespace engine
