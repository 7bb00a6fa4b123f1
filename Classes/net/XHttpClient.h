#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "Classes/net/XHttpRequest.h"
#include "Classes/net/XHttpResponse.h"
#include "engine/base/Ref.h"

class Semaphore;

// The scripts' HTTP client: GET and POST requests and GET downloads into a file (resumed when the
// file is already partly there), performed one at a time by a worker thread; the responses reach
// the requests' handlers on the main thread, one per frame.
class XHttpClient : public engine::Ref {
 public:
  static XHttpClient* getInstance();
  static void destroyInstance();
  // The singleton when there is one (never creates it).
  static XHttpClient* existingInstance();

  // Main thread: queues the request (retained) and wakes the worker, started on first use.
  void send(zef::net::XHttpRequest* request);
  // Sets stop and empties the request queue.
  void cleanupRequest();
  void setStop(bool stop);
  bool isStop() const;

  void setTimeoutForConnect(int seconds);
  int getTimeoutForConnect() const;
  void setTimeoutForRead(int seconds);
  int getTimeoutForRead() const;
  void setLimitSpeed(int kibPerSecond);
  int getLimitSpeed() const;

  // Main thread, every frame while something is pending: delivers at most one response.
  void dispatchResponseCallbacks(float dt);

  int pendingCount() const;

  struct State;   // settings, stop, response queue: shared with the worker, which may outlive us
  struct Worker;  // one worker generation: its semaphore and request queue

 private:
  XHttpClient();
  ~XHttpClient() override;

  std::shared_ptr<State> m_state;
  std::shared_ptr<Worker> m_worker;
  std::mutex m_lifecycle;  // creation and retirement of workers
  static int s_lastRequestId;  // process-wide: ids stay unique across instances
};
