#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {
namespace {
// Tolerance for float time sums: 6 frames of 1/60 s make 0.1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::UpdateEntry* Scheduler::findUpdate(Ref* target) const {
  auto it = m_updateIndex.find(target);
  return it == m_updateIndex.end() ? nullptr : it->second;
}

Scheduler::TimerTarget* Scheduler::findTimers(Ref* target) const {
  auto it = m_timerIndex.find(target);
  return it == m_timerIndex.end() ? nullptr : it->second;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
  auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                              [](const std::unique_ptr<UpdateEntry>& a,
                                 const std::unique_ptr<UpdateEntry>& b) {
                                if (a->priority != b->priority) return a->priority < b->priority;
                                return a->order < b->order;
                              });
  m_updates.insert(pos, std::move(entry));
}

bool Scheduler::pausedStateFor(Ref* target, bool requested) const {
  if (UpdateEntry* entry = findUpdate(target)) return entry->paused;
  if (TimerTarget* entry = findTimers(target)) return entry->paused;
  return requested;
}

void Scheduler::scheduleUpdateForTarget(Ref* target, int priority, bool paused) {
  ENGINE_ASSERT(target != nullptr, "scheduleUpdateForTarget: target must not be null");
  if (!target) return;
  paused = pausedStateFor(target, paused);
  if (UpdateEntry* existing = findUpdate(target)) {
    if (existing->priority == priority) return;
    existing->dead = true;
    m_needsPurge = true;
  }
  auto entry = std::unique_ptr<UpdateEntry>(
      new UpdateEntry{target, priority, m_nextOrder++, paused, false});
  m_updateIndex[target] = entry.get();
  if (m_inUpdate) {
    m_pendingUpdates.push_back(std::move(entry));
    m_needsPurge = true;
  } else {
    insertUpdate(std::move(entry));
    purgeDead();
  }
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
  UpdateEntry* entry = findUpdate(target);
  if (!entry) return;
  entry->dead = true;
  m_updateIndex.erase(target);
  m_needsPurge = true;
  if (!m_inUpdate) purgeDead();
}

bool Scheduler::isUpdateScheduled(Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
  scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval,
                                 unsigned int repeat, float delay, bool paused) {
  ENGINE_ASSERT(selector != nullptr, "scheduleSelector: selector must not be null");
  ENGINE_ASSERT(target != nullptr, "scheduleSelector: target must not be null");
  if (!selector || !target) return;
  if (interval < 0) interval = 0;
  if (delay < 0) delay = 0;

  TimerTarget* entry = findTimers(target);
  if (!entry) {
    paused = pausedStateFor(target, paused);
    auto created = std::unique_ptr<TimerTarget>(new TimerTarget{target, paused, false, {}});
    entry = created.get();
    m_timerTargets.push_back(std::move(created));
    m_timerIndex[target] = entry;
  }

  auto timer = std::unique_ptr<Timer>(new Timer{selector, interval, delay, repeat, 0, 0.0, 0.0,
                                                delay <= 0.0f, false, m_inUpdate});
  if (m_inUpdate) m_freshTimers.push_back(timer.get());

  // The same selector again: the new timer takes the old one's place.
  for (auto& slot : entry->timers) {
    if (!slot->dead && slot->selector == selector) {
      slot->dead = true;
      if (m_inUpdate) m_replacedTimers.push_back(std::move(slot));
      slot = std::move(timer);
      return;
    }
  }
  entry->timers.push_back(std::move(timer));
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
  TimerTarget* entry = findTimers(target);
  if (!entry) return;
  for (auto& timer : entry->timers) {
    if (!timer->dead && timer->selector == selector) {
      timer->dead = true;
      m_needsPurge = true;
    }
  }
  if (!m_inUpdate) purgeDead();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
  TimerTarget* entry = findTimers(target);
  if (!entry) return false;
  for (const auto& timer : entry->timers) {
    if (!timer->dead && timer->selector == selector) return true;
  }
  return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
  unscheduleUpdateForTarget(target);
  TimerTarget* entry = findTimers(target);
  if (!entry) return;
  entry->dead = true;
  for (auto& timer : entry->timers) timer->dead = true;
  m_timerIndex.erase(target);
  m_needsPurge = true;
  if (!m_inUpdate) purgeDead();
}

void Scheduler::unscheduleAll() {
  for (auto& entry : m_updates) entry->dead = true;
  for (auto& entry : m_pendingUpdates) entry->dead = true;
  m_updateIndex.clear();
  for (auto& entry : m_timerTargets) {
    entry->dead = true;
    for (auto& timer : entry->timers) timer->dead = true;
  }
  m_timerIndex.clear();
  m_needsPurge = true;
  if (!m_inUpdate) purgeDead();
}

void Scheduler::pauseTarget(Ref* target) {
  if (UpdateEntry* entry = findUpdate(target)) entry->paused = true;
  if (TimerTarget* entry = findTimers(target)) entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
  if (UpdateEntry* entry = findUpdate(target)) entry->paused = false;
  if (TimerTarget* entry = findTimers(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
  if (TimerTarget* entry = findTimers(target)) return entry->paused;
  if (UpdateEntry* entry = findUpdate(target)) return entry->paused;
  return false;
}

void Scheduler::fireTimers(TimerTarget& entry, double dt) {
  const size_t count = entry.timers.size();
  for (size_t i = 0; i < count && i < entry.timers.size(); ++i) {
    if (entry.dead || entry.paused) return;
    Timer* timer = entry.timers[i].get();
    if (timer->dead || timer->fresh) continue;
    timer->elapsed += dt;
    timer->sinceLast += dt;
    const double due = timer->delayDone ? timer->interval : timer->delay;
    if (timer->elapsed + kTimeEpsilon < due) continue;

    // Book-keeping first: the callback may unschedule, replace or free anything.
    timer->elapsed = std::max(0.0, timer->elapsed - due);
    if (timer->elapsed + kTimeEpsilon >= timer->interval) timer->elapsed = 0;  // no catch-up
    timer->delayDone = true;
    const float passed = static_cast<float>(timer->sinceLast);
    timer->sinceLast = 0;
    ++timer->timesExecuted;
    if (timer->repeat != kRepeatForever && timer->timesExecuted > timer->repeat) {
      timer->dead = true;
      m_needsPurge = true;
    }
    Ref* target = entry.target;
    SEL_SCHEDULE selector = timer->selector;
    (target->*selector)(passed);
  }
}

void Scheduler::update(float dt) {
  ENGINE_ASSERT(!m_inUpdate, "Scheduler::update must not be called from a scheduled callback");
  if (m_inUpdate) return;
  m_inUpdate = true;

  for (size_t i = 0; i < m_updates.size(); ++i) {
    UpdateEntry* entry = m_updates[i].get();
    if (entry->dead || entry->paused) continue;
    entry->target->update(dt);
  }

  const size_t targets = m_timerTargets.size();
  for (size_t i = 0; i < targets; ++i) {
    TimerTarget* entry = m_timerTargets[i].get();
    if (entry->dead || entry->paused) continue;
    fireTimers(*entry, dt);
  }

  m_inUpdate = false;
  for (Timer* timer : m_freshTimers) timer->fresh = false;
  m_freshTimers.clear();
  purgeDead();
}

void Scheduler::purgeDead() {
  m_replacedTimers.clear();
  if (!m_needsPurge) return;
  m_needsPurge = false;

  m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                 [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; }),
                  m_updates.end());
  std::vector<std::unique_ptr<UpdateEntry>> pending;
  pending.swap(m_pendingUpdates);
  for (auto& entry : pending) {
    if (!entry->dead) insertUpdate(std::move(entry));
  }

  for (auto& entry : m_timerTargets) {
    auto& timers = entry->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                 timers.end());
    if (timers.empty() && !entry->dead) {
      entry->dead = true;
      m_timerIndex.erase(entry->target);
    }
  }
  m_timerTargets.erase(
      std::remove_if(m_timerTargets.begin(), m_timerTargets.end(),
                     [](const std::unique_ptr<TimerTarget>& e) { return e->dead; }),
      m_timerTargets.end());
}

}  // namespace engine
