/*
 * Walks a monster toward its aim one step at a time, each step going through the owner's
 * moveToRight(), which moves it and so changes the distance tested next.
 */
#include "Classes/Logic/Monster/Move.h"

#include <cmath>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/Monster/MonsterRandom.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

namespace {

float distanceBetween(const engine::Point& a, const engine::Point& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void Move::setMoveDis(int minimum, int maximum) {
  moveDis = static_cast<int>(minimum + (static_cast<double>(maximum) - minimum) * monsterUniform());
}

message::TimeLineMessage* Move::doSomething() {
  Living* owner = m_owner;
  if (owner == nullptr) {
    engine::log("Move::doSomething: the walk has no owner");
    return nullptr;
  }
  FlightHold hold{this, owner};
  int steps = 0;
  // Range is tested before the budget, so a walk that arrives on its last step still reaches the
  // turn below.
  while (distanceBetween(aimPos, owner->getPoint()) > attackDis) {
    if (moveDis <= 0) return nullptr;  // budget spent (a negative one makes no step either)
    if (steps >= kMaxWalkSteps) {
      engine::log("Move::doSomething: living %d walked %d steps; the walk ends here", owner->getId(), steps);
      return nullptr;
    }
    ++steps;
    moveDis -= 1;
    owner->moveToRight(direction, 1);
  }
  // An owner that was in range from the start has taken no step and may still face the wrong way.
  // A monster turns through changeDir() so that the turn is recorded.
  if (owner->getDirection() != direction) {
    if (auto* monster = dynamic_cast<Monster*>(owner)) {
      monster->changeDir(direction);
    } else {
      owner->setDirection(direction);
    }
  }
  return nullptr;
}

}  // namespace logic
}  // namespace zef
