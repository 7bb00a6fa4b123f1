#pragma once

#include "Classes/App/Platform/CommonHelpers.h"

namespace zef {
namespace logic {

// A uniform draw in [0, 1) for the monsters and their shells: one draw of the battle's random
// source times 2 to the -31.
inline double monsterUniform() {
  return static_cast<double>(currentRandomSource().next()) * (1.0 / 2147483648.0);
}

}  // namespace logic
}  // namespace zef
