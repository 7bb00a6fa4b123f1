/*
 * Turns one melee attack into a checked hit and its record. The owner, the target, the reach and
 * the recorder are tested in turn, and any failure returns null before a line is opened. After
 * that the damage is applied first and reported second, so the recorder sees the fighter as the
 * hit left it.
 */
#include "Classes/Logic/Monster/ShortAttack.h"

#include <cmath>

#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Message/BaseMessage.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

message::TimeLineMessage* ShortAttack::doSomething() {
  auto* monster = dynamic_cast<Monster*>(m_owner);
  Living* target = m_aimPlayer;
  if (monster == nullptr || target == nullptr) {
    engine::log("ShortAttack::doSomething: the attack has no %s; no attack",
                monster == nullptr ? "monster as owner" : "target");
    return nullptr;
  }
  if (!target->m_isLiving) return nullptr;
  // Reach is the straight distance between the two positions, with the limit itself included: at
  // an offset of (30, 40) the distance is 50, which an attack distance of 50 still reaches.
  if (std::hypot(monster->getX() - target->getX(), monster->getY() - target->getY()) > m_attackDis) return nullptr;
  auto* timeline = dynamic_cast<TimeActionMessage*>(monster->getAction());
  if (timeline == nullptr) {
    engine::log("ShortAttack::doSomething: monster %d reports to no timeline recorder; no attack", monster->getId());
    return nullptr;
  }
  // the scripts told of the death may release the target, the monster or the game
  FlightHold hold{this, monster, target, monster->getGame()};
  timeline->createNewLine(message::BaseMessage::NPC_SHORT_ATTACK, 0, monster->getId());
  const int damage = monster->calcHurt(target);
  const bool killed = target->takeDamage(damage);
  timeline->npcShortAttack(target->getId(), monster, damage, false);
  if (killed) {
    timeline->die(target->getId());
    // Cleared after the death is recorded; the living check above then refuses further attacks on
    // this target.
    target->m_isLiving = false;
  } else {
    timeline->updatePlayerInfo(target);
  }
  return timeline->getMessage();
}

}  // namespace logic
}  // namespace zef
