#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/base/Ref.h"

namespace engine {

// Work handed to the main thread by other threads. It runs at the next frame of the director,
// in the order it was posted. The queue drains itself once it is attached to the director's
// scheduler, which has to happen on the main thread (attach(); post() on the main thread
// attaches as well); work posted before that waits for it.
class MainThreadQueue : public Ref {
 public:
  static MainThreadQueue* getInstance();

  // The thread that runs the frames: the process' initial thread.
  static bool isMainThread();

  // Any thread.
  void post(std::function<void()> work);
  // Main thread: drains the queue every frame from now on (again after a director purge).
  void attach();
  // Main thread: runs the work posted so far; work it posts waits for the next frame.
  void runPending();
  size_t pendingCount() const;

  void update(float dt) override;

 private:
  MainThreadQueue() = default;

  mutable std::mutex m_mutex;
  std::deque<std::function<void()>> m_work;
};

}  // namespace engine
