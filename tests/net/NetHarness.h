#pragma once

// Runs one XGame with its own network thread (as the client's thread does) and collects the
// events the main thread delivers, frame by frame.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/net/XClient.h"
#include "Classes/net/XEvent.h"
#include "Classes/net/XEventMgr.h"
#include "Classes/net/XGame.h"
#include "engine/core/Director.h"

namespace nettest {

struct Event {
  uint32_t id;
  uint32_t param;
  std::string payload;
};

inline void frame() { engine::Director::getInstance()->tick(1.0f / 60.0f); }

class Harness {
 public:
  explicit Harness(zef::net::XReconnectTiming timing = fastTiming(), bool sequenceNumbering = true)
      : m_game(sequenceNumbering) {
    m_game.setReconnectTiming(timing);
    zef::net::XEventMgr::sharedEventMgr()->clearIncomingIfFree();
    zef::net::XEventMgr::sharedEventMgr()->setConsumer([this](const zef::net::XEvent& e) {
      events.push_back(Event{e.getId(), e.getParam(),
                             e.getSize() ? std::string(e.getData(), e.getSize()) : std::string()});
      if (onEvent) onEvent(events.back());
    });
    m_thread = std::thread([this] {
      while (!m_quit.load()) {
        m_game.run();
        zef::net::XClient::sleep(1);
      }
    });
  }

  ~Harness() {
    m_quit = true;
    m_game.stop();
    m_thread.join();
    zef::net::XEventMgr::sharedEventMgr()->clearIncomingIfFree();
    zef::net::XEventMgr::sharedEventMgr()->setConsumer(nullptr);
  }

  static zef::net::XReconnectTiming fastTiming() {
    zef::net::XReconnectTiming t;
    // Long enough that the frames of a loaded machine deliver the end of a connection before the
    // next one is made (a new connection drops events still waiting).
    t.retryDelayMs = 250;
    t.shortConnectionMs = 0;  // no connection counts as short unless a test says so
    return t;
  }

  zef::net::XGame& game() { return m_game; }

  // Runs frames until pred holds or timeoutMs passed.
  bool waitFor(const std::function<bool()>& pred, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      frame();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    frame();
    return pred();
  }

  size_t count(uint32_t id) const {
    size_t n = 0;
    for (const Event& e : events) n += e.id == id;
    return n;
  }
  bool waitForCount(uint32_t id, size_t n, int timeoutMs = 5000) {
    return waitFor([&] { return count(id) >= n; }, timeoutMs);
  }
  // Waits until the end of the current connection shows: its "disconnected" event, or, when
  // automatic reconnection is on, the next connection's "connected" (a new connection drops the
  // events still waiting, so on a loaded machine the end's own event may never be delivered).
  bool waitForConnectionEnd(int timeoutMs = 5000) {
    const size_t ended = count(zef::net::kXEventDisconnected);
    const size_t connected = count(zef::net::kXEventConnected);
    return waitFor([&] {
      return count(zef::net::kXEventDisconnected) > ended ||
             count(zef::net::kXEventConnected) > connected;
    }, timeoutMs);
  }
  // Frames for a while, collecting whatever comes.
  void settle(int ms) {
    waitFor([] { return false; }, ms);
  }

  std::vector<Event> events;
  std::function<void(const Event&)> onEvent;

 private:
  zef::net::XGame m_game;
  std::thread m_thread;
  std::atomic<bool> m_quit{false};
};

}  // namespace nettest
