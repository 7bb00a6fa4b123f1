#include "host/SeededRandom.h"

#include <mutex>

#include "Classes/App/Platform/CommonHelpers.h"

namespace host {
namespace {

std::mutex g_mutex;
uint64_t g_state = 0;
std::time_t g_now = 0;

std::time_t fixedNow() { return g_now; }

void ignoreReseed(unsigned int) {}

// splitmix64, cut to the 31 bits that rand() gives
int nextDraw() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state += 0x9E3779B97F4A7C15ull;
  uint64_t z = g_state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<int>(z >> 33);
}

}  // namespace

void installSeededRandom(uint32_t seed) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = seed;
    g_now = static_cast<std::time_t>(seed);
  }
  setRandomSource({fixedNow, ignoreReseed, nextDraw});
}

}  // namespace host
