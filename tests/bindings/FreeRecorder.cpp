/*
 * Replaces the binary's global operator new and delete with versions on malloc and free that log
 * non-null addresses into a fixed table while a recording runs. start resets the count and raises
 * the flag, the operators append through record, and freesOf scans the table for one address.
 * Slots are claimed atomically but the entries are plain writes, so read the table only after the
 * recorded work has finished.
 */
#include "FreeRecorder.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bindingtest {
namespace {

constexpr size_t kCapacity = size_t(1) << 20;
const void* g_freed[kCapacity];
std::atomic<size_t> g_count{0};
std::atomic<bool> g_recording{false};

// Allocations are recorded too (with the low bit set; malloc's addresses are aligned), so that
// a free of a later object at a freed address is not counted as the first object's.
void record(const void* address, bool allocated) {
  if (address == nullptr || !g_recording.load(std::memory_order_relaxed)) return;
  // The counter keeps growing past the table's end, which is how complete notices dropped entries.
  const size_t slot = g_count.fetch_add(1, std::memory_order_relaxed);
  if (slot < kCapacity) {
    g_freed[slot] = static_cast<const char*>(address) + (allocated ? 1 : 0);
  }
}

void* allocate(size_t size) {
  // malloc(0) may return null, which operator new would take for a failure.
  void* memory = std::malloc(size == 0 ? 1 : size);
  record(memory, true);
  return memory;
}

}  // namespace

void FreeRecorder::start() {
  g_count = 0;
  g_recording = true;
}

void FreeRecorder::stop() { g_recording = false; }

int FreeRecorder::freesOf(const void* address) {
  const size_t count = g_count.load() < kCapacity ? g_count.load() : kCapacity;
  const void* reallocated = static_cast<const char*>(address) + 1;
  int frees = 0;
  // For the entries A, A+1, A the scan stops at the second and returns 1.
  for (size_t i = 0; i < count && g_freed[i] != reallocated; ++i) {
    if (g_freed[i] == address) ++frees;
  }
  return frees;
}

bool FreeRecorder::complete() { return g_count.load() <= kCapacity; }

}  // namespace bindingtest

void* operator new(size_t size) {
  void* memory = bindingtest::allocate(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return bindingtest::allocate(size); }
void operator delete(void* address) noexcept {
  // Logged before the free: afterwards another thread could get the address and log its allocation
  // first, hiding this free from freesOf.
  bindingtest::record(address, false);
  std::free(address);
}
void operator delete(void* address, size_t) noexcept {
  bindingtest::record(address, false);
  std::free(address);
}
void operator delete(void* address, const std::nothrow_t&) noexcept {
  bindingtest::record(address, false);
  std::free(address);
}
