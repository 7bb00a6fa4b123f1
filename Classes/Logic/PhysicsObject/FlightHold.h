#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace zef {

// References taken for the length of a flight, so that a script called during the flight
// (which may release the shell, its fighters, its game or its map) frees nothing under the
// loop. Released in the reverse order when the hold goes: hold the shell first, so that it is
// the last released and the flight touches nothing of it afterwards.
class FlightHold {
 public:
  FlightHold(std::initializer_list<engine::Ref*> objects) {
    for (engine::Ref* object : objects) add(object);
  }
  ~FlightHold() {
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) (*it)->release();
  }
  FlightHold(const FlightHold&) = delete;
  FlightHold& operator=(const FlightHold&) = delete;

  // Null is skipped.
  void add(engine::Ref* object) {
    if (object == nullptr) return;
    object->retain();
    m_held.push_back(object);
  }

 private:
  std::vector<engine::Ref*> m_held;
};

}  // namespace zef
