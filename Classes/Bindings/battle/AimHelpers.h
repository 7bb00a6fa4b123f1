#pragma once

// Work the aim solver binding does itself (bound with tolua_outside). Included by the generated
// glue only.

#include <vector>

#include "Classes/Bindings/battle/AimConstants.h"
#include "Classes/Bindings/battle/PlayerHelpers.h"
#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Threading/ThreadBase.h"
#include "engine/base/Point.h"

using zef::AIBrain;

// The power search for a fixed angle, always searching (never the straight line); the glue
// hands the script the power after the search (unchanged without a hit) and the path is filled
// in place.
inline void aimFindFitPowerWithAngle(zef::logic::ai::AutoAim* aim, float angle, float& power,
                                     std::vector<engine::Point>* path, engine::Point from, engine::Point to,
                                     float bodyAngle, bool isRight) {
  aim->findFitPowerWithAngle(angle, power, *path, from, to, bodyAngle, isRight, false);
}
