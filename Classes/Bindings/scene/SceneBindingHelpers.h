#pragma once

// What the battle scene's bindings do beside the classes' own operations.

#include "Classes/Scene/GameMap.h"

namespace bindings {

// Messages handed over by the scripts are never replayed as kept ones.
inline void gameMapAddMessage(GameMap* self, zef::logic::message::BaseMessage* message) {
  self->addMessage(message, false);
}

}  // namespace bindings
