#pragma once

// Work the fighter bindings do themselves (bound with tolua_outside: each takes the script's
// object first). Included by the generated glue.

#include "Classes/Logic/Living.h"

// The damage this fighter deals to the attacker, asked with the amount 1.
inline int livingHurt(zef::Living* living, zef::Living* attacker) {
  return living->hurt(attacker, 1);
}
