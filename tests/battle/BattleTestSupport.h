#pragma once

// Battle test support: fighters made on the heap (reference counted like the scripts' fighters)
// and the script channel of the message tests.

#include <string>
#include <vector>

#include "tests/messages/MessageTestSupport.h"

namespace battletest {

// A fighter that keeps the moves it was asked to make.
class RecordingFighter : public msgtest::IdleFighter<zef::Living> {
 public:
  struct Move {
    int x, y;
    float angle;
    int step;
  };
  void move(int x, int y, float angle, int step) override { moves.push_back({x, y, angle, step}); }
  std::vector<Move> moves;
};

// A new fighter with the id, the team number and the delay (reference count 1: the caller
// releases it).
inline msgtest::TestFighter* newFighter(int id, int team = 0, double delay = 1200) {
  auto* fighter = new msgtest::TestFighter(id, 0, 0);
  fighter->setTeamNumber(team);
  fighter->setDelay(delay);
  return fighter;
}

// Releases every fighter of the list.
template <class T>
void releaseAll(const std::vector<T*>& list) {
  for (T* object : list) object->release();
}

}  // namespace battletest
