#include "engine/bindings/WidgetsAnimationModule.h"

#include <lua.hpp>

#include "engine/bindings/ScriptModuleTables.h"

namespace engine {

int openWidgetsAnimationModule(lua_State* L) {
  const int top = lua_gettop(L);
  pushEngineSubtable(L, "widgets");
  pushEngineSubtable(L, "skeleton");
  lua_settop(L, top);
  return 1;
}

}  // namespace engine
