#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Director.h"

namespace velmortest {

// Runs frames of the director (1/60 s each) until done() holds or `seconds` of wall time passed.
inline bool pumpFrames(const std::function<bool()>& done, double seconds = 20) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine::Director::getInstance()->tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace velmortest
