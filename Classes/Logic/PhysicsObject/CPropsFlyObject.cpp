/*
 * Flies a shell that takes its owner along, then puts the owner down where the shell ended. Each
 * step integrates a point and either follows the server's step count or walks the terrain with the
 * two-argument moveTo, which reports through m_state and adds the stopping point to the trail. On
 * landing, bomb records the explosion, looks back through that trail for room in a stand-alone
 * game, and moves the owner. Leaving the map only makes a record, so the owner stays where it was.
 */
#include "Classes/Logic/PhysicsObject/CPropsFlyObject.h"

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace zef {

CPropsFlyObject::CPropsFlyObject() = default;

CPropsFlyObject::~CPropsFlyObject() = default;

void CPropsFlyObject::startMoving() {
  if (!readyToFly("CPropsFlyObject")) return;
  FlightHold hold{this, getOwner(), m_game, m_map};
  // Trail and flags belong to one flight; points left from an earlier one would be candidates for
  // the landing place.
  m_trail.clear();
  m_isBomb = false;
  m_carries = false;
  if (!isUsablePoint(x, y)) {
    endOutside("CPropsFlyObject", "the start point is out of range");
    return;
  }
  const int startX = static_cast<int>(x);
  const int startY = static_cast<int>(y);
  // A shell that starts inside terrain or off the map still flies and records its landing, but
  // carries nobody.
  if (m_map->isEmpty(startX, startY) && !m_map->isOutMap(startX, startY)) m_carries = true;
  m_trail.push_back(getPoint());

  logic::TimeActionMessage* timeline = recorder();
  const int serverSteps = serverStepCount();
  int counter = 1;
  for (int step = 0;; ++step) {
    if (step >= kMaxFlightSteps) {
      if (serverSteps > 0) {
        engine::log("CPropsFlyObject: the server flight reached %d steps, it ends at the server's point", step);
        if (hasBombPoint()) placeAt(m_bombPoint.x, m_bombPoint.y);
        bomb(nullptr);
      } else {
        endOutside("CPropsFlyObject", "the flight reached the step bound");
      }
      return;
    }
    timeline->updateFrame();
    const engine::Point p = computeNextPoint(0.04);
    if (!isUsablePoint(p.x, p.y)) {
      endOutside("CPropsFlyObject", "the next point is out of range");
      return;
    }
    if (serverSteps > 0) {
      counter += 1;
      if (counter >= serverSteps) {
        if (hasBombPoint()) {
          placeAt(m_bombPoint.x, m_bombPoint.y);
          debugprint("server bombBomb = (%f,%f)", m_bombPoint.x, m_bombPoint.y);
        }
        bomb(nullptr);
        return;
      }
      // Server steps add nothing to the trail, which is searched only in a stand-alone game.
      placeAt(p.x, p.y);
      timeline->bombMove(this);
      continue;
    }
    moveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    if (m_state == Bomb_Move) {
      bombMove();
    } else if (m_state == Bomb_Outside) {
      outSide();
      return;
    } else if (m_state == Bomb_Bomb) {
      if (hasBombPoint()) placeAt(m_bombPoint.x, m_bombPoint.y);
      bomb(nullptr);
      return;
    }
  }
}

void CPropsFlyObject::moveTo(int targetX, int targetY) {
  // When both differences convert to 0, the shell stays put, the trail gets no point and m_state
  // keeps the value of the last walk.
  if (engine::LuaEngine::toInteger(static_cast<float>(targetX) - x) == 0 &&
      engine::LuaEngine::toInteger(static_cast<float>(targetY) - y) == 0) {
    return;
  }
  if (m_map == nullptr || !isUsablePoint(x, y)) {
    engine::log("CPropsFlyObject::moveTo: no map or no usable position");
    return;
  }
  const engine::Point target(static_cast<float>(targetX), static_cast<float>(targetY));
  // Tested before the detection points are built, since their number grows with the length of the
  // step. The position stays at the start of the step.
  if (isStepBeyondTheMap(m_map, getPoint(), target, "CPropsFlyObject::moveTo")) {
    m_state = Bomb_Outside;
    return;
  }
  std::vector<engine::Point> points;
  getNeedDetectionPos(points, getPoint(), target, kDetectionStep);
  for (const engine::Point& p : points) {
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    const Rectangle box(m_rectBomb.x + px, m_rectBomb.y + py, m_rectBomb.width, m_rectBomb.height);
    // Terrain is tested before the bounds, so a point that fails both tests counts as a landing
    // and not as leaving the map.
    if (!m_map->isRectangleEmpty(box)) {
      m_state = Bomb_Bomb;
      placeAt(p.x, p.y);
      m_trail.push_back(p);
      return;
    }
    if (m_map->isPlayerOutMap(px, py)) {
      m_state = Bomb_Outside;
      placeAt(p.x, p.y);
      m_trail.push_back(p);
      return;
    }
    m_state = Bomb_Move;
  }
  placeAt(static_cast<float>(targetX), static_cast<float>(targetY));
  m_trail.push_back(getPoint());
}

void CPropsFlyObject::bombMove() {
  if (logic::TimeActionMessage* timeline = recorder()) timeline->bombMove(this);
}

void CPropsFlyObject::outSide() {
  if (logic::TimeActionMessage* timeline = recorder()) timeline->bombOutSide(this);
}

void CPropsFlyObject::bomb(engine::Array* fighters) {
  (void)fighters;
  m_isBomb = true;
  // Writes to the kind itself, which the shell does not own, so the setting outlasts this flight.
  if (m_bombInfo != nullptr) m_bombInfo->setisCanDig(false);
  logic::TimeActionMessage* timeline = recorder();
  if (timeline != nullptr) timeline->bombBomb(this);
  if (!m_carries) return;
  if (m_map == nullptr || timeline == nullptr) {
    engine::log("CPropsFlyObject::bomb: no map or game, nobody is carried");
    return;
  }
  if (!AppHelper::sharedAppHelper()->m_isOnlineGame) {
    // Searches from the newest point to the oldest, so the owner ends as near to the landing as
    // there is room. If no point has room, the shell stays at the landing point.
    for (auto it = m_trail.rbegin(); it != m_trail.rend(); ++it) {
      // A trail point (200, 100) tests the rectangle from (185, 100), 30 wide and 30 high.
      const Rectangle room(static_cast<int>(it->x - kRoomSize / 2), static_cast<int>(it->y), kRoomSize, kRoomSize);
      if (m_map->isRectangleEmpty(room)) {
        placeAt(it->x, it->y);
        break;
      }
    }
  }
  // The owner's move goes into a frame of its own, after the one that holds the landing.
  timeline->updateFrame();
  Living* const owner = getOwner();
  m_map->setMoveEvent(owner);
  if (owner == nullptr) {
    engine::log("CPropsFlyObject::bomb: the shell has no owner, nobody is carried");
    return;
  }
  FlightHold hold{this, owner};
  // The owner has to stand at the shell's position before its move is recorded and before fallDown
  // lets it drop from there.
  owner->setXY(x, y);
  timeline->livingMove(owner);
  owner->setCurRunBomb(this);
  m_map->fallDown(owner);
}

}  // namespace zef
