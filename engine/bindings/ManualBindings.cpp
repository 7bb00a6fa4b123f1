#include "engine/bindings/ManualBindings.h"

#include <lua.hpp>

#include "engine/bindings/ScriptModuleTables.h"

namespace engine {

namespace {
int openGroup(lua_State* L, const char* table) {
  const int top = lua_gettop(L);
  if (table) {
    pushEngineSubtable(L, table);
  } else {
    lua_getglobal(L, "engine");
    if (!lua_istable(L, -1)) {
      lua_newtable(L);
      lua_setglobal(L, "engine");
    }
  }
  lua_settop(L, top);
  return 1;
}
}  // namespace

int openCoreManualBindings(lua_State* L) { return openGroup(L, nullptr); }
int openExtensionManualBindings(lua_State* L) { return openGroup(L, "extensions"); }
int openWidgetManualBindings(lua_State* L) { return openGroup(L, "widgets"); }

}  // namespace engine
