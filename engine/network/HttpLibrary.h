#pragma once

namespace engine {

// libcurl (and the TLS library under it) for the whole process: initialised once, on the main
// thread, before any HTTP worker starts, and kept until the process ends. Workers never
// initialise or clean it up themselves.
//
// At the process's end (an exit handler, which runs before the TLS library's own) every running
// transfer is told to abort (see ending()) and waited for, at most kEndWaitMilliseconds; from
// then on a worker starts no work in the library. The library is cleaned up when every
// transfer ended within that bound.
class HttpLibrary {
 public:
  static constexpr int kEndWaitMilliseconds = 5000;

  // Main thread: initialises the library on first use. False when it cannot be initialised.
  static bool use();

  // A worker's stretch of work inside the library (handles, transfers): while one exists the
  // process's end waits for it. A worker checks allowed() first and touches nothing of the
  // library when it is false (the process's end has begun).
  class Work {
   public:
    Work();
    ~Work();
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    bool allowed() const { return m_allowed; }

   private:
    bool m_allowed;
  };

  // True once the process's end has begun: progress functions abort their transfers.
  static bool ending();

 private:
  static void onProcessEnd();
};

}  // namespace engine
