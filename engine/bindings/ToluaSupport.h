#pragma once

// The project's conventions for tolua++-generated glue. The hook file (tolua_hooks.lua) puts
// this header first in every generated binding file and points the generated code at the
// functions below:
// - pushes of class values go through toluaPushUsertype: engine objects (classes derived from
//   Ref, with Ref as their first base) are pushed through LuaEngine::pushObject, so an object
//   has one Lua value that is emptied when the object is destroyed;
// - conversions of class values go through toluaToUsertype: a destroyed object given as an
//   argument other than self raises an error instead of reaching native code as null (as
//   self it gives tolua++'s "invalid 'self'" error);
// - std::string arguments and results keep embedded zero bytes;
// - ScriptHandler arguments turn a Lua function into a handler id of the Lua engine; nil is
//   refused (expected "value") and so is any other non-function (expected "[not function]"),
//   an absent optional one gives 0; results push the handler's function;
// - delete (from Lua, or by the collector) empties the object's Lua value and drops the
//   collector's claim, so an object is never deleted twice; an engine object loses only the
//   script's claim (see toluaDelete).

#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/bindings/EngineTypeNames.h"

// A Lua function held by the Lua engine, by handler id (see LuaEngine::registerHandler).
typedef int ScriptHandler;

namespace engine {

void toluaPushUsertype(lua_State* L, void* value, const char* type);
void* toluaToUsertype(lua_State* L, int narg, void* def);
// Empties the Lua value of a native object that is about to be deleted (see above).
void toluaForget(lua_State* L, void* object);

std::string toluaToCppString(lua_State* L, int narg, const char* def);
void toluaPushCppString(lua_State* L, const std::string& value);
void toluaPushFieldCppString(lua_State* L, int lo, int index, const std::string& value);

// Drops the script's claim on an engine object: releases it, so that it is freed only when no
// other holder retains it. An object that the autorelease pool still holds is left to the pool,
// whose pending release is the one that balances its creation.
void toluaReleaseScriptClaim(Ref* object);

// delete from Lua and the collectors. The Lua value is emptied and the collector's claim dropped
// first; then an engine object loses the script's claim (above) and any other object is
// deleted. A null object (an emptied value) does nothing, so a collector never raises.
template <typename T>
inline void toluaDelete(lua_State* L, T* object) {
  if (!object) return;
  toluaForget(L, static_cast<void*>(object));
  if constexpr (std::is_base_of<Ref, T>::value) {
    toluaReleaseScriptClaim(static_cast<Ref*>(object));
  } else {
    delete object;
  }
}

}  // namespace engine

int tolua_isscripthandler(lua_State* L, int lo, int def, tolua_Error* err);
int tolua_toscripthandler(lua_State* L, int lo, int def);
void tolua_pushscripthandler(lua_State* L, int handler);

#undef Mtolua_delete
#define Mtolua_delete(EXP) engine::toluaDelete(tolua_S, EXP)
#undef tolua_pushcppstring
#define tolua_pushcppstring(L, s) engine::toluaPushCppString(L, s)
#undef tolua_pushfieldcppstring
#define tolua_pushfieldcppstring(L, lo, idx, s) engine::toluaPushFieldCppString(L, lo, idx, s)
#define tolua_tocppstring engine::toluaToCppString
