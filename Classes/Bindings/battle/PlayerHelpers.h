#pragma once

// Work the player bindings do themselves (bound with tolua_outside: each takes the script's
// object first). Included by the generated glue only.

#include "Classes/Bindings/battle/ShellHelpers.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Player/NetPlayer.h"
#include "Classes/Logic/Player/Player.h"
#include "engine/bindings/ToluaSupport.h"

// Walk and fall reports with x and y narrowed to single precision, then cut to whole numbers.
inline void playerMove(zef::Living* player, float x, float y, float angle, int steps) {
  player->move(engine::toluaInteger(x), engine::toluaInteger(y), angle, steps);
}
inline void playerFallDown(zef::Living* player, float x, float y, float angle, int count) {
  player->fallDown(engine::toluaInteger(x), engine::toluaInteger(y), angle, count);
}
// The shot into the timeline that is current, from the fighter's own firing points.
inline void playerFire2(zef::Player* player, float angle, float force) { player->fire2(angle, force, nullptr, 0); }
inline void playerCreateLivingAvatar(zef::Player* player, bool flag, engine::Array* equipment) {
  player->createLivingAvatar(flag, equipment, 0);
}
inline void playerCreateLivingAvatar2(zef::Player* player, bool flag, int playerIndex) {
  player->createLivingAvatar2(flag, playerIndex, 0);
}
// The shell flies and goes inside the operation: there is never one to hand back.
inline zef::BombObject* playerCreateOneBomb(zef::Player* player, int kind, int index, float force, float angle,
                                            int fireType) {
  player->createOneBomb(kind, index, force, angle, static_cast<zef::Player::FireType>(fireType));
  return nullptr;
}
// The index after the volleys (one more per shell fired).
inline int playerCreateTridaicBomb(zef::Player* player, int kind, int index, float force, float angle, int count,
                                   int fireType) {
  player->CreateTridaicBomb(kind, index, force, angle, count, static_cast<zef::Player::FireType>(fireType));
  return index;
}
