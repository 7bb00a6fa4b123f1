/*
 * Carries out a monster's ranged attack and records it as nested timeline lines. setAim() has to
 * run beforehand, once the owner is set, because doSomething() uses the aim without filling in its
 * game, map and weapon. doSomething() then looks for an angle and power, flies one shell several
 * times with that result, and hangs each flight's line under the attack line it returns.
 */
#include "Classes/Logic/Monster/RomoteAttack.h"

#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Game/PVEGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/BaseMessage.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Message/TimeLineMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/PhysicsObject/NPCBomb.h"
#include "Classes/Logic/Team/GameTeam.h"
#include "Classes/Logic/Team/PVETeamManager.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

RomoteAttack::RomoteAttack() : m_aim(new ai::AutoAim()) {}

RomoteAttack::~RomoteAttack() { delete m_aim; }

void RomoteAttack::setAim() {
  auto* monster = dynamic_cast<Monster*>(m_owner);
  if (monster == nullptr) {
    engine::log("RomoteAttack::setAim: the attack has no monster as owner; the aim is not set");
    return;
  }
  m_aim->setGame(monster->getGame());
  m_aim->setMap(monster->getMap());
  m_aim->setWeaponInfo(monster->m_bombInfo);
}

// A team manager takes precedence: if it has no red team the result is null, and the game's own
// red members are not tried.
engine::Array* RomoteAttack::collisionList() const {
  if (m_teamManager != nullptr) {
    GameTeam* red = m_teamManager->getRedTeam();
    return red != nullptr ? red->getMembers() : nullptr;
  }
  auto* monster = dynamic_cast<Monster*>(m_owner);
  auto* game = monster != nullptr ? dynamic_cast<PVEGame*>(monster->getGame()) : nullptr;
  return game != nullptr ? game->getRedMembers() : nullptr;
}

message::TimeLineMessage* RomoteAttack::doSomething() {
  auto* monster = dynamic_cast<Monster*>(m_owner);
  Living* target = m_aimPlayer;
  AbstractGame* game = monster != nullptr ? monster->getGame() : nullptr;
  TimeActionMessage* timeline = game != nullptr ? game->getTimeAction() : nullptr;
  if (monster == nullptr || target == nullptr || timeline == nullptr) {
    engine::log("RomoteAttack::doSomething: the attack has no %s; no attack",
                monster == nullptr ? "monster as owner" : target == nullptr ? "target" : "game recorder");
    return nullptr;
  }
  FlightHold hold{this, monster, target, game, monster->getMap(), monster->m_bombInfo};
  timeline->createNewLine(message::BaseMessage::NPC_ATTACK, timeline->getFrameId() + 1, monster->getId());

  // Both start at the values that mean nothing was found, so a search that leaves either one
  // unchanged is recognised below.
  int angle = ai::AutoAim::kNoAngle;
  float power = static_cast<float>(ai::AutoAim::kNoPower);
  m_aim->findFitAngleAndPower(angle, power, monster->getPoint(), target->getPoint(), 0.0f, monster->getDirection(),
                              true);
  if (angle == ai::AutoAim::kNoAngle || power == static_cast<float>(ai::AutoAim::kNoPower)) {
    engine::log("RomoteAttack::doSomething: monster %d finds no angle and power toward living %d; no shell flies",
                monster->getId(), target->getId());
    // The attack line is already open, so it is returned without any flights under it.
    return timeline->getMessage();
  }
  engine::log("%d %d", angle, static_cast<int>(power));

  auto* shell = new NPCBomb();
  FlightHold shellHold{shell};
  // Gives up the reference that came with new; from here the shell lives as long as shellHold
  // does.
  shell->release();  // the hold keeps it for the attack
  shell->setCollisionArr(collisionList());
  shell->setBombInfo(monster->m_bombInfo);
  shell->setOwner(monster);
  shell->setGame(game);
  shell->setMap(monster->getMap());
  shell->updateForceFactor();
  const engine::Point muzzle = BombObject::getPlayerStartRunningOffsetPos(monster->getDirection(), 0.0);

  // Fetched before the loop, because each createNewLine() there makes a flight's line the current
  // one that getMessage() returns.
  message::TimeLineMessage* attack = timeline->getMessage();
  FlightHold attackHold{attack};
  // Read once so that the flights are spaced evenly from the same frame: flight 0 starts at frame,
  // flight 1 at frame + kFlightSpacing.
  const int frame = timeline->getFrameId();
  shell->firePrepare(kFlights);
  for (int i = 0; i < kFlights; ++i) {
    timeline->createNewLine(message::BaseMessage::NPC_BOMB_MSG, frame + kFlightSpacing * i, monster->getId());
    // The same shell serves each flight, so its id, force factor, position and force are set again
    // after the reset and before it starts moving.
    shell->reset();
    shell->setId(i);
    shell->updateForceFactor();
    shell->setXY(monster->getX() + muzzle.x, monster->getY() + muzzle.y);
    shell->setForceAngle(power * 20.0, angle);
    shell->startMoving();
    message::TimeLineMessage* flight = timeline->getMessage();
    if (flight == nullptr || attack == nullptr) continue;
    flight->m_BombId = i;
    attack->add(flight);
  }
  return attack;
}

}  // namespace logic
}  // namespace zef
