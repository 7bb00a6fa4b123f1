#pragma once

// The monster and its behaviours under the names the game module uses (global short names), and
// work their bindings do themselves (bound with tolua_outside: each takes the script's object
// first). Included by the generated glue only.

#include <string>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Bindings/battle/BattleHelpers.h"
#include "Classes/Bindings/battle/PlayerHelpers.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/Monster/Attack.h"
#include "Classes/Logic/Monster/Behaviour.h"
#include "Classes/Logic/Monster/BehaviourEvent.h"
#include "Classes/Logic/Monster/Move.h"
#include "Classes/Logic/Monster/RomoteAttack.h"
#include "Classes/Logic/Monster/ShortAttack.h"
#include "engine/base/String.h"

using zef::logic::Attack;
using zef::logic::Behaviour;
using zef::logic::BehaviourEvent;
using zef::logic::Move;
using zef::logic::RomoteAttack;
using zef::logic::ShortAttack;

inline void monsterExecuteAction(zef::logic::Monster* monster, int action, engine::String* text) {
  monster->executeAction(action, text != nullptr ? std::string(text->getCString()) : std::string());
}

// The walk budget in single precision: min + (max - min) x u, u a draw of the battle's random
// source (0 to 2^31 - 1) in single precision times 2^-31, which can round to exactly 1.
inline void moveSetMoveDis(zef::logic::Move* move, int minDis, int maxDis) {
  const float u = static_cast<float>(currentRandomSource().next()) * (1.0f / 2147483648.0f);
  const float span = static_cast<float>(maxDis) - static_cast<float>(minDis);
  move->moveDis = engine::toluaInteger(static_cast<float>(minDis) + span * u);
}
