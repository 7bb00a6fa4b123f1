#pragma once

// The games, the reporting interfaces and the recorder under the names the game module uses
// (global classes by their short names; "Living" is the second name of the fighter class, under
// which no class is registered). Included by the generated glue only.

#include "Classes/Bindings/logic/MessageBindingNames.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Game/PVEGame.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Map/MapManager.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"

using zef::AbstractGame;
using zef::Living;
using zef::PVEGame;
using zef::PVETeamManager;
using zef::PVPGame;
using zef::logic::Monster;

// Reports that the binding completes: no shell, no shooter, the value 0.
inline void actionFallDown(zef::logic::IAction* action, zef::Living* living, int time) {
  action->fallDown(living, time, nullptr);
}
inline void recorderSubmit(zef::logic::TimeActionMessage* recorder) { recorder->submit(nullptr); }
inline void recorderAddUniqueSkillMsg(zef::logic::TimeActionMessage* recorder, int livingId) {
  recorder->addUniqueSkillMsg(livingId, 0);
}
