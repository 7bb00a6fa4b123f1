#include "engine/lua/ToluaObjectMaps.h"

#include <lua.hpp>

namespace engine {
namespace {

char g_dependentsKey;  // owner script id -> {value userdata (weak) = inner pointer}

// Leaves the registry table under key on the stack, made (with the weak mode) when missing.
void pushTable(lua_State* L, char* key, const char* mode) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  if (mode != nullptr) {
    lua_newtable(L);
    lua_pushstring(L, mode);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
  }
  lua_pushlightuserdata(L, key);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void toluaPushValueMap(lua_State* L) {
  // tolua++ keeps one map per class tree in the metatable, else a global one
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
  }
  lua_pushstring(L, "tolua_ubox");
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void toluaForgetMappedValue(lua_State* L, void* object, int valueIndex) {
  int top = lua_gettop(L);
  int value = valueIndex < 0 ? top + valueIndex + 1 : valueIndex;
  if (!lua_getmetatable(L, value)) lua_pushnil(L);
  toluaPushValueMap(L);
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

void toluaAddDependent(lua_State* L, int ownerScriptId, void* inner, int valueIndex) {
  if (ownerScriptId == 0 || inner == nullptr) return;
  int top = lua_gettop(L);
  int value = valueIndex < 0 ? top + valueIndex + 1 : valueIndex;
  if (lua_type(L, value) != LUA_TUSERDATA) return;
  pushTable(L, &g_dependentsKey, nullptr);
  lua_rawgeti(L, -1, ownerScriptId);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, ownerScriptId);
  }
  lua_pushvalue(L, value);
  lua_pushlightuserdata(L, inner);
  lua_rawset(L, -3);
  lua_settop(L, top);
}

void toluaEmptyDependents(lua_State* L, int ownerScriptId) {
  int top = lua_gettop(L);
  lua_pushlightuserdata(L, &g_dependentsKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_settop(L, top);
    return;
  }
  int all = lua_gettop(L);
  lua_rawgeti(L, all, ownerScriptId);
  if (lua_istable(L, -1)) {
    int values = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, values) != 0) {
      // key: the value (userdata), value: the inner pointer it was made for
      void* inner = lua_touserdata(L, -1);
      void** slot = static_cast<void**>(lua_touserdata(L, -2));
      if (slot != nullptr && *slot == inner) {
        *slot = nullptr;
        toluaForgetMappedValue(L, inner, -2);
      }
      lua_pop(L, 1);
    }
  }
  lua_pushnil(L);
  lua_rawseti(L, all, ownerScriptId);
  lua_settop(L, top);
}

}  // namespace engine
