#pragma once

#include <pthread.h>
#include <semaphore.h>

#include <memory>

// Small toolkit over POSIX threads: a base for objects that work on a thread of their own, and
// thin mutex, condition and semaphore wrappers that report failures by throwing ThreadException.

class ThreadException {
 public:
  enum ErrorCodes {
    MutExUnknown = 0,
    MutExDeadlock = 1,
    MutExNotOwner = 2,
    SemaphoreUnknown = 3,
    SemaphoreOverflow = 4,
    ThreadCreate = 5,
    Unknown = 6,
  };

  explicit ThreadException(ErrorCodes code);
  ThreadException(const ThreadException& other);
  ThreadException& operator=(const ThreadException& other);
  ~ThreadException();

  void SetString(const char* text);
  ErrorCodes getCode() const { return m_code; }
  const char* getMessage() const { return m_message; }

 private:
  ErrorCodes m_code;
  char* m_message = nullptr;
};

class MutualExclusion {
 public:
  enum MutExType { Normal = 0, Recursive = 1, ErrorCheck = 2 };

  explicit MutualExclusion(MutExType type = Normal);
  virtual ~MutualExclusion();
  MutualExclusion(const MutualExclusion&) = delete;
  MutualExclusion& operator=(const MutualExclusion&) = delete;

  void Lock();
  void Unlock();
  bool TryLock();
  pthread_mutex_t* native() { return &m_mutex; }

 private:
  pthread_mutex_t m_mutex;
};

class Condition {
 public:
  Condition();
  ~Condition();
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // The caller holds m_mutex around Wait.
  void Wait();
  void Signal();
  void Broadcast();

  MutualExclusion m_mutex;

 private:
  pthread_cond_t m_cond;
};

class Semaphore {
 public:
  explicit Semaphore(unsigned initialCount = 0);
  ~Semaphore();
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  void Wait();
  void Post();
  bool TryWait();
  int GetValue();

 private:
  sem_t m_sem;
};

class ThreadBase {
 public:
  ThreadBase();
  virtual ~ThreadBase();
  ThreadBase(const ThreadBase&) = delete;
  ThreadBase& operator=(const ThreadBase&) = delete;

  // Starts the thread running ThreadMain; throws ThreadException(ThreadCreate) on failure.
  void LaunchThread();
  // Waits while the running flag is up (the thread's work, CleanUp included, unless
  // SignalThreadDead lowered it first); returns at once when it is down, and on the thread
  // itself (it would wait for itself).
  void WaitThread();
  // Clears the running flag and wakes the waiters. The thread itself may still be working:
  // WaitThreadEnd still waits for it. A signal after LaunchThread but before the thread has
  // started sticks: the start leaves the flag down.
  void SignalThreadDead();
  bool ThreadRunning();

  static void* ThreadMain(void* object);

 protected:
  virtual void* Initialise() { return nullptr; }
  virtual void* Execute() { return nullptr; }
  // Runs last on the thread, before the end is signalled, so a waiter (WaitThread, then the
  // owner's delete) never destroys the object under it; may destroy the object itself.
  virtual void CleanUp() {}
  // Waits until every thread launched on this object has returned from CleanUp, unless called
  // on such a thread; the running flag (SignalThreadDead) does not shorten it. A subclass whose
  // thread uses its members calls this in its destructor, before they go.
  void WaitThreadEnd();

  pthread_t m_thread{};  // set by the thread itself when it starts

 private:
  struct RunState;
  // The running flag and its waiters, shared with the thread: after CleanUp the thread touches
  // only this, since the object may be gone.
  std::shared_ptr<RunState> m_state;
};
