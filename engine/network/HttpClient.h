#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

// The engine's HTTP client over libcurl: one worker thread performs the requests in the order
// they were sent; the responses reach their targets on the main thread, from the scheduler's
// per-frame dispatch. Every reference count of a request or response is touched on the main
// thread only (the worker fills a response made by `send`), so `send` is called there, and so
// is the first use, which creates the instance (it registers with the director's scheduler).
class HttpClient : public Ref {
 public:
  static HttpClient* getInstance();
  // Stops the worker (a running transfer is aborted), drops what is queued, forgets the instance.
  static void destroyInstance();

  // Retains the request until its response has been delivered.
  void send(HttpRequest* request);

  void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
  int getTimeoutForConnect() const { return m_connectTimeout; }
  void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
  int getTimeoutForRead() const { return m_readTimeout; }

  // Main thread: hands every finished response to its target. Registered with the scheduler.
  void dispatchResponseCallbacks(float dt);

  // Requests sent and not yet delivered.
  int pendingCount() const { return m_pending.load(); }

 private:
  HttpClient();
  ~HttpClient() override;
  void workerLoop();
  void perform(HttpResponse* response);

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<HttpResponse*> m_requests;  // queued, each holding its request
  std::deque<HttpResponse*> m_responses;
  std::mutex m_responseMutex;
  std::atomic<bool> m_quit{false};
  std::atomic<int> m_pending{0};
  std::atomic<int> m_connectTimeout{30};
  std::atomic<int> m_readTimeout{60};
  std::thread m_worker;
};

}  // namespace engine
