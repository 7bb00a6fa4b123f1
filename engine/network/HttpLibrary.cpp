#include "engine/network/HttpLibrary.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Never destroyed: workers and the exit handler use them while static objects go away.
struct LibraryState {
  std::mutex mutex;
  std::condition_variable idle;
  bool initialised = false;
  bool ending = false;
  int working = 0;
};

LibraryState& state() {
  static LibraryState* s = new LibraryState();
  return *s;
}

std::atomic<bool> g_ending{false};

}  // namespace

bool HttpLibrary::use() {
  LibraryState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.initialised) return true;
  if (s.ending) return false;
  if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
    log("HttpLibrary: libcurl cannot be initialised");
    return false;
  }
  s.initialised = true;
  // Registered after the TLS library registered its own clean-up (during the initialisation
  // above), so it runs before that one.
  std::atexit(&HttpLibrary::onProcessEnd);
  return true;
}

HttpLibrary::Work::Work() {
  LibraryState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  m_allowed = s.initialised && !s.ending;
  if (m_allowed) ++s.working;
}

HttpLibrary::Work::~Work() {
  if (!m_allowed) return;
  LibraryState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (--s.working == 0) s.idle.notify_all();
}

bool HttpLibrary::ending() { return g_ending.load(); }

void HttpLibrary::onProcessEnd() {
  LibraryState& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.ending = true;
  g_ending = true;
  const bool ended = s.idle.wait_for(lock, std::chrono::milliseconds(kEndWaitMilliseconds),
                                     [&] { return s.working == 0; });
  if (!ended) {
    log("HttpLibrary: %d HTTP transfer(s) still running at the process's end", s.working);
    return;
  }
  curl_global_cleanup();
}

}  // namespace engine
