#pragma once

// Work the fighter bindings do themselves (bound with tolua_outside: each takes the script's
// object first). Included by the generated glue.

#include "Classes/Logic/Living.h"
#include "engine/bindings/ToluaSupport.h"

// The damage this fighter deals to the attacker, asked with the amount 1.
inline int livingHurt(zef::Living* living, zef::Living* attacker) {
  return living->hurt(attacker, 1);
}

// The walk report with x and y taken as single precision numbers, then cut to whole numbers as
// the engine converts script numbers.
inline void livingLivingMove(zef::Living* living, float x, float y, float angle, int moveStep) {
  living->livingMove(engine::toluaInteger(x), engine::toluaInteger(y), angle, moveStep);
}
