#pragma once

#include <functional>
#include <mutex>

#include "engine/scene/Node.h"

namespace engine {
class Array;
}

namespace zef {
namespace net {

class XEvent;

// The queue that carries server messages and connection events from the network thread to the
// main thread. A node that is never part of a scene: it runs its own enter steps and is updated
// by the scheduler every frame, where it hands every waiting event to the script channel, which
// the network client installs as it is created (events with no channel yet are dropped).
// The main thread only ever try-locks the queue, so a busy queue waits for the next frame.
class XEventMgr : public engine::Node {
 public:
  static XEventMgr* sharedEventMgr();

  // Any thread. Takes over the producer's reference. A connected event right after another
  // connected event is not queued (and freed).
  void addEvent(XEvent* event);
  // Main thread, once per frame.
  void update(float dt) override;
  // Drops the waiting events when the lock is free at this instant; false when it was busy.
  bool clearIncomingIfFree();
  // Number of waiting events (blocks on the lock).
  unsigned int getIncomingCount();
  // The lock of the waiting events (recursive). Whoever takes it from the main thread must only
  // try-lock it; holding it keeps the per-frame delivery waiting.
  std::recursive_mutex& getQueueMutex() { return m_mutex; }

  using Consumer = std::function<void(const XEvent& event)>;
  // The script channel (XClient). Main thread.
  void setChannel(Consumer channel);
  // Instead of the script channel, events may go to a native consumer (tests and tools); an
  // empty function restores the channel.
  void setConsumer(Consumer consumer);

 private:
  XEventMgr();
  ~XEventMgr() override;

  engine::Array* m_incoming;
  engine::Array* m_delivering;
  std::recursive_mutex m_mutex;
  Consumer m_channel;
  Consumer m_consumer;
};

}  // namespace net
}  // namespace zef
