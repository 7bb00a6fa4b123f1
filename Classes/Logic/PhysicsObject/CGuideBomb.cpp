/*
 * Runs a guided shell's whole flight inside one call: each step opens a recorder frame, integrates
 * one point and, until guidance starts, looks for a target near that point. With a server step
 * count the shell moves without collision tests and explodes when the count is reached; without
 * one, moveTo decides against the fighters the scripts return. Targets have to be added before
 * startMoving, which works on its own copy of the list.
 */
#include "Classes/Logic/PhysicsObject/CGuideBomb.h"

#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

namespace zef {

CGuideBomb::CGuideBomb() = default;

CGuideBomb::~CGuideBomb() = default;

void CGuideBomb::addTarget(Living* target) {
  if (target != nullptr) m_targets.push_back(target);
}

void CGuideBomb::startMoving() {
  if (!readyToFly("CGuideBomb")) return;
  FlightHold hold{this, getOwner(), m_game, m_map};
  // the targets of this flight, held for its length
  const std::vector<Living*> targets = m_targets;
  for (Living* target : targets) hold.add(target);

  logic::TimeActionMessage* timeline = recorder();
  const int serverSteps = serverStepCount();
  bool guided = false;
  int reports = 0;
  int counter = 1;
  // Counts guided positions alone, so the 1st, 6th, 11th and so on after guidance starts are
  // recorded.
  auto report = [&]() {
    if (!guided) {
      timeline->bombMove(this);
      return;
    }
    if (reports % 5 == 0) timeline->bombMove(this);
    reports += 1;
  };
  for (int step = 0;; ++step) {
    if (step >= kMaxFlightSteps) {
      if (serverSteps > 0) {
        engine::log("CGuideBomb: the server flight reached %d steps, it ends at the server's point", step);
        if (hasBombPoint()) placeAt(m_bombPoint.x, m_bombPoint.y);
        bomb(nullptr);
      } else {
        endOutside("CGuideBomb", "the flight reached the step bound");
      }
      return;
    }
    timeline->updateFrame();
    const engine::Point p = computeNextPoint(0.04);
    if (!isUsablePoint(p.x, p.y)) {
      endOutside("CGuideBomb", "the next point is out of range");
      return;
    }
    if (!guided && !targets.empty()) {
      Rectangle seek(-kSeekHalf, -kSeekHalf, 2 * kSeekHalf, 2 * kSeekHalf);
      seek.offset(static_cast<int>(p.x), static_cast<int>(p.y));
      for (Living* target : targets) {
        if (!isUsablePoint(target->x, target->y)) continue;
        Rectangle body = target->m_rect;
        body.offset(static_cast<int>(target->x), static_cast<int>(target->y));
        if (seek.intersectsRect(body) || body.intersectsRect(seek)) {
          guided = true;
          m_windForce = 0.0;
          m_gravityForce = 0.0;
          m_airResistance = 0.0;
          // The speed acts from the next step on; p is still flown as computed. With p at (100,
          // 200) and the target at (160, 240) the speed is (60, 40), so a step of 0.05 moves 3 and
          // 2 pixels. The loop goes on after a match, so among several targets in the square the
          // last in the list sets the speed.
          setSpeedXY(static_cast<double>(target->x - p.x), static_cast<double>(target->y - p.y));
        }
      }
    }
    if (serverSteps > 0) {
      counter += 1;
      // The counter starts at 1: a count of 10 explodes the shell in the 9th pass, after 8 moves.
      if (counter >= serverSteps) {
        if (hasBombPoint()) placeAt(m_bombPoint.x, m_bombPoint.y);
        bomb(nullptr);
        return;
      }
      placeAt(p.x, p.y);
      report();
      continue;
    }
    // The array is released on both ways out of the step, and after bomb, which still reads it.
    engine::Array* fighters = askFighters(false);
    moveTo(p.x, p.y, fighters);
    if (m_isLiving) {
      report();
      fighters->release();
      continue;
    }
    if (m_state == Bomb_Outside) {
      outSide();
    } else if (m_state == Bomb_Bomb) {
      bomb(fighters);
    }
    fighters->release();
    return;
  }
}

}  // namespace zef
