#pragma once

#include "Classes/Logic/Monster/Behaviour.h"
#include "engine/base/Point.h"

namespace zef {
namespace logic {

// The monster's walk: single steps in `direction` until the owner is within `attackDis` of
// `aimPos` or the budget `moveDis` is spent. The fields are the scripts' to read and write;
// playerId to MaxDis are kept for them and not used by the walk.
class Move : public Behaviour {
 public:
  // A walk takes at most this many steps, whatever budget it is given.
  static constexpr int kMaxWalkSteps = 10000;

  Move() = default;
  ~Move() override = default;

  bool isDo() override { return true; }
  // Walks; always null (the steps are recorded by the owner).
  message::TimeLineMessage* doSomething() override;

  void setMoveToDis(float distance) { attackDis = distance; }
  // Budget = the integer part of min + (max - min) x u, u uniform in [0, 1).
  void setMoveDis(int minimum, int maximum);
  void setAimPos(const engine::Point& point) { aimPos = point; }
  void setDirection(bool right) { direction = right; }

  int playerId = 0;
  int animationId = 0;
  int minPos_x = 0;
  int maxPos_x = 0;
  int minDis = 0;
  int MaxDis = 0;
  int moveDis = 0;
  float attackDis = 0.0f;
  bool direction = true;
  engine::Point aimPos;
};

}  // namespace logic
}  // namespace zef
