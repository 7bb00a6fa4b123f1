#include "engine/lua/ToluaObjectMaps.h"

#include <lua.hpp>

namespace engine {

void toluaForgetMappedValue(lua_State* L, void* object, int valueIndex) {
  int top = lua_gettop(L);
  int value = valueIndex < 0 ? top + valueIndex + 1 : valueIndex;
  // tolua++ keeps one map per class tree in the metatable, else a global one
  bool haveMap = false;
  if (lua_getmetatable(L, value)) {
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, -2);
    haveMap = lua_istable(L, -1);
  }
  if (!haveMap) {
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, LUA_REGISTRYINDEX);
  }
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    bool same = lua_rawequal(L, -1, value);
    lua_pop(L, 1);
    if (same) {
      lua_pushlightuserdata(L, object);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
  }
  lua_settop(L, top);
}

void toluaDropCollectorClaim(lua_State* L, void* object) {
  int top = lua_gettop(L);
  lua_pushstring(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, object);
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}

}  // namespace engine
