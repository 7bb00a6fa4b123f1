#include "engine/bindings/ManualBindings.h"

#include <initializer_list>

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

// setDelegate on the scroll and table views: scripts give their views Lua delegates through the
// delegate classes instead, so this takes any arguments and does nothing. Hand-written because
// generated glue checks its arguments.
int setDelegateDoesNothing(lua_State*) { return 0; }
}  // namespace

int openCoreManualBindings(lua_State* L) { return openGroup(L, nullptr); }
int openExtensionManualBindings(lua_State* L) {
  openGroup(L, "extensions");
  const int top = lua_gettop(L);
  lua_getglobal(L, "engine");
  for (const char* view : {"ScrollView", "TableView"}) {
    lua_getfield(L, -1, view);
    if (lua_istable(L, -1)) {
      // the class table itself (its metatable's __newindex belongs to the objects)
      lua_pushliteral(L, "setDelegate");
      lua_pushcfunction(L, setDelegateDoesNothing);
      lua_rawset(L, -3);
    }
    lua_pop(L, 1);
  }
  lua_settop(L, top);
  return 1;
}
int openWidgetManualBindings(lua_State* L) { return openGroup(L, "widgets"); }

}  // namespace engine
