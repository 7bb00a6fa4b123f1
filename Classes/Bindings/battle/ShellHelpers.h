#pragma once

// Work the shell bindings do themselves (bound with tolua_outside: each takes the script's object
// first), and the shell classes under the names the game module uses. Included by the generated
// glue only.

#include <vector>

#include "Classes/Bindings/logic/GameBindingNames.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/PhysicsObject/Blowfly.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "Classes/Logic/PhysicsObject/NPCBomb.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "Classes/Logic/Team/TeamManager.h"
#include "engine/base/Point.h"

using zef::TeamManager;

// The state as the scripts number it (0 move, 1 outside, 2 bomb; others only log).
inline void shellSetBombState(zef::BombObject* shell, int state) {
  shell->setBombState(static_cast<zef::BombObject::BombState>(state));
}
// The collision walk without a fighter list.
inline void shellMoveTo(zef::BombObject* shell, int x, int y) { shell->moveTo(x, y, nullptr); }
// Fills the script's point list in place.
inline void shellDetectionPoints(std::vector<engine::Point>* list, engine::Point from, engine::Point to, int step) {
  zef::BombObject::getNeedDetectionPos(*list, from, to, step);
}
