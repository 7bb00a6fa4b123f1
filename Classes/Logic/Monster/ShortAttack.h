#pragma once

#include "Classes/Logic/Monster/Attack.h"

namespace zef {
namespace logic {

// The melee attack: a target within the attack distance takes the monster's calcHurt damage,
// recorded in a line of its own (NPC_SHORT_ATTACK).
class ShortAttack : public Attack {
 public:
  ShortAttack() = default;
  ~ShortAttack() override = default;

  // The attack line (handed over to the caller), or null when the owner is no monster with a
  // timeline recorder, or the target is missing, dead or out of reach.
  message::TimeLineMessage* doSomething() override;
};

}  // namespace logic
}  // namespace zef
