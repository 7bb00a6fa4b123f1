#include "engine/bindings/ScriptModuleTables.h"

#include <lua.hpp>

namespace engine {

void pushEngineSubtable(lua_State* L, const char* name) {
  lua_getglobal(L, "engine");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "engine");
  }
  lua_getfield(L, -1, name);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name);
  }
  lua_remove(L, -2);
}

}  // namespace engine
