/*
 * Supplies the callback that opens two binding modules on a Lua state, and registers it with the
 * application.
 */
#include "Classes/Bindings/GameModules.h"

#include "Classes/App/Startup/GameApplication.h"
#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Scene/Avatar/AvatarPictures.h"

namespace bindings {

int openGameModules(lua_State* L) {
  tolua_EngineExt_open(L);
  tolua_Velmor_open(L);
  // Both openers' own return values are dropped.
  return 0;
}

void installGameModules() {
  GameApplication::setGameModules(&openGameModules);
  AvatarPictures::install();
}

}  // namespace bindings
