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
  bool running = false;
  bool started = false;  // `thread` holds the thread's id
  pthread_t thread{};

  bool onTheThread() const { return started && pthread_equal(thread, pthread_self()); }
};

ThreadBase::ThreadBase() : m_state(std::make_shared<RunState>()) {}

// A derived part is gone by now; the owner waits (WaitThread) before deleting an object whose
// thread may still be running, and this wait covers the base part.
ThreadBase::~ThreadBase() { WaitThreadEnd(); }

// WaitThread covers CleanUp, so the most-derived destructor waiting here keeps its members
// until the thread is done with them; no exception leaves a destructor through it.
void ThreadBase::WaitThreadEnd() {
  guarded("waiting for the thread", [this] { WaitThread(); });
}

void ThreadBase::LaunchThread() {
  // The running flag goes up before the thread exists, so that a WaitThread right after the
  // launch never misses the thread.
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->running = true;
  }
  pthread_t thread;
  if (pthread_create(&thread, nullptr, &ThreadBase::ThreadMain, this) != 0) {
    SignalThreadDead();
    throw ThreadException(ThreadException::ThreadCreate);
  }
  // Nothing joins the thread: WaitThread is the way to wait for it. The object is not touched
  // here any more: the thread may already have destroyed it (CleanUp).
  pthread_detach(thread);
}

void* ThreadBase::ThreadMain(void* object) {
  ThreadBase* self = static_cast<ThreadBase*>(object);
  std::shared_ptr<RunState> state = self->m_state;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->thread = pthread_self();
    state->started = true;
    state->running = true;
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
  // every waiter (a script and the destructor may both wait) learns of the end
  state->cv.notify_all();
  return status;
}

void ThreadBase::SignalThreadDead() {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->running = false;
  m_state->cv.notify_all();
}

void ThreadBase::WaitThread() {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  if (m_state->onTheThread()) return;
  m_state->cv.wait(lock, [&] { return !m_state->running; });
}

bool ThreadBase::ThreadRunning() {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->running;
}
