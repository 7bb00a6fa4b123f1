#include "Classes/Threading/ThreadBase.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <cxxabi.h>
#include <exception>
#include <mutex>

#include "engine/log/Log.h"

namespace {

const char* const kErrorTexts[] = {
    "Unknown Mutual Exclusion Error\n",
    "Error Checking MutEx - Calling Thread has already locked this MutEx\n",
    "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n",
    "Unknown Semaphore Error\n",
    "Operation would increase the Semaphore Count above the maximum value\n",
    "Unable to create a process to support the new thread\n",
    "An unknown error occured\n",
};

// Runs step; an exception it raises is logged and goes no further (a thread's cancellation
// still unwinds).
template <class Step>
void guarded(const char* what, Step&& step) {
  try {
    step();
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (const ThreadException& e) {
    engine::log("ThreadBase: %s failed: %s", what, e.getMessage() != nullptr ? e.getMessage() : "");
  } catch (const std::exception& e) {
    engine::log("ThreadBase: %s failed: %s", what, e.what());
  } catch (...) {
    engine::log("ThreadBase: %s failed", what);
  }
}

}  // namespace

// ---- ThreadException ----

ThreadException::ThreadException(ErrorCodes code) : m_code(code) {
  if (code >= MutExUnknown && code <= Unknown) SetString(kErrorTexts[code]);
}

ThreadException::ThreadException(const ThreadException& other) : m_code(other.m_code) {
  SetString(other.m_message);
}

ThreadException& ThreadException::operator=(const ThreadException& other) {
  if (this != &other) {
    m_code = other.m_code;
    SetString(other.m_message);
  }
  return *this;
}

ThreadException::~ThreadException() { std::free(m_message); }

void ThreadException::SetString(const char* text) {
  std::free(m_message);
  m_message = text ? strdup(text) : nullptr;
}

// ---- MutualExclusion ----

MutualExclusion::MutualExclusion(MutExType type) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  switch (type) {
    case Normal: pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_NORMAL); break;
    case Recursive: pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE); break;
    case ErrorCheck: pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK); break;
    default: break;
  }
  pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

MutualExclusion::~MutualExclusion() {
  // the raw calls: a destructor throws nothing
  while (pthread_mutex_destroy(&m_mutex) == EBUSY) {
    if (pthread_mutex_lock(&m_mutex) != 0) break;
    pthread_mutex_unlock(&m_mutex);
  }
}

void MutualExclusion::Lock() {
  int rc = pthread_mutex_lock(&m_mutex);
  if (rc == 0) return;
  throw ThreadException(rc == EDEADLK ? ThreadException::MutExDeadlock : ThreadException::MutExUnknown);
}

void MutualExclusion::Unlock() {
  int rc = pthread_mutex_unlock(&m_mutex);
  if (rc == 0) return;
  throw ThreadException(rc == EPERM ? ThreadException::MutExNotOwner : ThreadException::MutExUnknown);
}

bool MutualExclusion::TryLock() {
  int rc = pthread_mutex_trylock(&m_mutex);
  if (rc == 0) return true;
  if (rc == EBUSY) return false;
  throw ThreadException(ThreadException::MutExUnknown);
}

// ---- Condition ----

Condition::Condition() : m_mutex(MutualExclusion::Normal) { pthread_cond_init(&m_cond, nullptr); }

Condition::~Condition() {
  while (pthread_cond_destroy(&m_cond) == EBUSY) pthread_cond_broadcast(&m_cond);
}

void Condition::Wait() { pthread_cond_wait(&m_cond, m_mutex.native()); }
void Condition::Signal() { pthread_cond_signal(&m_cond); }
void Condition::Broadcast() { pthread_cond_broadcast(&m_cond); }

// ---- Semaphore ----

Semaphore::Semaphore(unsigned initialCount) {
  if (sem_init(&m_sem, 0, initialCount) != 0)
    throw ThreadException(errno == EINVAL ? ThreadException::SemaphoreOverflow : ThreadException::SemaphoreUnknown);
}

Semaphore::~Semaphore() {
  while (sem_destroy(&m_sem) != 0 && errno == EBUSY) sem_post(&m_sem);
}

void Semaphore::Wait() {
  // a wait cut short by a signal goes on waiting
  while (sem_wait(&m_sem) != 0 && errno == EINTR) {
  }
}

void Semaphore::Post() {
  if (sem_post(&m_sem) == 0) return;
  throw ThreadException(errno == ERANGE || errno == EOVERFLOW ? ThreadException::SemaphoreOverflow
                                                              : ThreadException::SemaphoreUnknown);
}

bool Semaphore::TryWait() {
  if (sem_trywait(&m_sem) == 0) return true;
  if (errno == EAGAIN) return false;
  throw ThreadException(ThreadException::SemaphoreUnknown);
}

int Semaphore::GetValue() {
  int value = 0;
  sem_getvalue(&m_sem, &value);
  return value;
}

// ---- ThreadBase ----

struct ThreadBase::RunState {
  std::mutex mutex;
  std::condition_variable cv;
  // The running flag as WaitThread and ThreadRunning see it: SignalThreadDead (a script's
  // call included) may lower it while the thread still works.
  bool running = false;
  // Set by SignalThreadDead, cleared by LaunchThread: a signal between the launch and the
  // thread's start sticks, so that the start does not raise the flag again.
  bool signalledSinceLaunch = false;
  // Launched threads that have not yet returned from CleanUp. Only their own ends (and a failed
  // launch) lower it, so that the owner's wait (WaitThreadEnd) never lets the object go under
  // a thread that still uses it, whatever was signalled.
  int liveThreads = 0;
};

namespace {
// The run state of the object whose ThreadMain runs on this thread (null on other threads).
thread_local const void* t_ownState = nullptr;
}  // namespace

ThreadBase::ThreadBase() : m_state(std::make_shared<RunState>()) {}

// A derived part is gone by now; a subclass whose thread uses it waits (WaitThreadEnd) in its own
// destructor, and this wait covers the base part.
ThreadBase::~ThreadBase() { WaitThreadEnd(); }

// The wait covers CleanUp and ignores the running flag, so the most-derived destructor waiting
// here keeps its members until its threads are done with them; no exception leaves a
// destructor through it.
void ThreadBase::WaitThreadEnd() {
  guarded("waiting for the thread", [this] {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (t_ownState == m_state.get()) return;  // the thread itself would wait for itself
    m_state->cv.wait(lock, [&] { return m_state->liveThreads == 0; });
  });
}

void ThreadBase::LaunchThread() {
  // The running flag goes up before the thread exists, so that a WaitThread right after the
  // launch never misses the thread.
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->running = true;
    m_state->signalledSinceLaunch = false;
    m_state->liveThreads += 1;
  }
  pthread_t thread;
  if (pthread_create(&thread, nullptr, &ThreadBase::ThreadMain, this) != 0) {
    {
      std::lock_guard<std::mutex> lock(m_state->mutex);
      m_state->liveThreads -= 1;
    }
    SignalThreadDead();
    throw ThreadException(ThreadException::ThreadCreate);
  }
  // Nothing joins the thread: WaitThread and WaitThreadEnd are the ways to wait for it. The
  // object is not touched here any more: the thread may already have destroyed it (CleanUp).
  pthread_detach(thread);
}

void* ThreadBase::ThreadMain(void* object) {
  ThreadBase* self = static_cast<ThreadBase*>(object);
  std::shared_ptr<RunState> state = self->m_state;
  t_ownState = state.get();
  {
    // the thread's first act raises the flag, unless the end was signalled since the launch
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->signalledSinceLaunch) state->running = true;
  }
  self->m_thread = pthread_self();
  void* status = nullptr;
  // no exception leaves the thread: a failed step is logged, and the end is still signalled
  guarded("the thread's work", [&] {
    status = self->Initialise();
    if (status == nullptr) status = self->Execute();
  });
  guarded("CleanUp", [&] { self->CleanUp(); });  // the object may be gone after this
  std::lock_guard<std::mutex> lock(state->mutex);
  state->running = false;
  state->liveThreads -= 1;
  // every waiter (a script and the destructor may both wait) learns of the end
  state->cv.notify_all();
  t_ownState = nullptr;
  return status;
}

void ThreadBase::SignalThreadDead() {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->running = false;
  m_state->signalledSinceLaunch = true;
  m_state->cv.notify_all();
}

void ThreadBase::WaitThread() {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  if (t_ownState == m_state.get()) return;
  m_state->cv.wait(lock, [&] { return !m_state->running; });
}

bool ThreadBase::ThreadRunning() {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->running;
}
