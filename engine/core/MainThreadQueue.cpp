#include "engine/core/MainThreadQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

#include "engine/core/Director.h"

namespace engine {

MainThreadQueue* MainThreadQueue::getInstance() {
  static MainThreadQueue* instance = new MainThreadQueue();
  return instance;
}

bool MainThreadQueue::isMainThread() {
  return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

void MainThreadQueue::post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.push_back(std::move(work));
  }
  if (isMainThread()) attach();
}

void MainThreadQueue::attach() {
  if (!isMainThread()) return;
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  if (!scheduler->isUpdateScheduled(this)) scheduler->scheduleUpdateForTarget(this, INT_MIN, false);
}

void MainThreadQueue::runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    batch.swap(m_work);
  }
  for (auto& work : batch) work();
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_work.size();
}

void MainThreadQueue::update(float) { runPending(); }

}  // namespace engine
