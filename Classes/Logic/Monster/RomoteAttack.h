#pragma once

#include "Classes/Logic/Monster/Attack.h"

namespace engine {
class Array;
}

namespace zef {
namespace logic {

namespace ai {
class AutoAim;
}

// The ranged attack: the aim solver finds angle and power toward the target, and one monster
// shell flies three times from the same start point, each flight in a line of its own
// (NPC_BOMB_MSG) 42 frames after the previous one, all listed in the attack line (NPC_ATTACK).
//
// Ownership: the aim solver belongs to the attack.
class RomoteAttack : public Attack {
 public:
  // Frames between the lines of the three flights.
  static constexpr int kFlightSpacing = 42;
  static constexpr int kFlights = 3;

  RomoteAttack();
  ~RomoteAttack() override;
  RomoteAttack(const RomoteAttack&) = delete;
  RomoteAttack& operator=(const RomoteAttack&) = delete;

  // The attack line (handed over to the caller), or null when the owner is no monster with a
  // game recorder or the target is missing. A search that finds nothing flies no shell.
  message::TimeLineMessage* doSomething() override;
  // Hands the owner's game, map and weapon to the aim solver (which becomes the map's walk
  // receiver).
  virtual void setAim();

  ai::AutoAim* getAutoAim() const { return m_aim; }

 private:
  // The players the shell may hit: the team manager's red team when one is set, else the red
  // members of the owner's monster game (null when neither).
  engine::Array* collisionList() const;

  ai::AutoAim* m_aim;
};

}  // namespace logic
}  // namespace zef
