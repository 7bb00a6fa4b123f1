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
// - ScriptHandler arguments turn a Lua function into a handler id of the Lua engine (0 for
//   nil), results push the handler's function;
// - numbers read as integers or enumerations (the glue casts what it reads to the parameter's
//   or field's type) are converted as the Lua engine converts results: truncated toward zero,
//   the low 32 bits kept, NaN and infinities 0 (see ToluaNumber); a plain C cast of a number
//   outside the type's range would be undefined;
// - delete (from Lua, or by the collector) empties the object's Lua value and drops the
//   collector's claim, so an object is never deleted twice.

#include <cstdint>
#include <string>
#include <type_traits>

#include <lua.hpp>
#include <tolua++.h>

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

// The integer of a number: truncated toward zero, the low 32 bits kept (two's complement), NaN
// and infinities 0 (LuaEngine::toInteger).
int32_t toluaInteger(lua_Number value);

// A number that the glue reads, converted by the type the glue casts it to: integer and
// enumeration types through toluaInteger (unsigned types take the low 32 bits as unsigned,
// narrower types the low bits of those), floating types as they are.
class ToluaNumber {
 public:
  explicit ToluaNumber(lua_Number value) : m_value(value) {}

  template <typename T,
            typename = std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>>
  operator T() const {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(m_value);
    } else if constexpr (std::is_same_v<T, bool>) {
      return m_value != 0;
    } else if constexpr (std::is_unsigned_v<T>) {
      return static_cast<T>(static_cast<uint32_t>(toluaInteger(m_value)));
    } else {
      return static_cast<T>(toluaInteger(m_value));
    }
  }

 private:
  lua_Number m_value;
};

// tolua_tonumber and tolua_tofieldnumber as the glue calls them (see the macros below).
ToluaNumber toluaToNumber(lua_State* L, int narg, lua_Number def);
ToluaNumber toluaToFieldNumber(lua_State* L, int lo, int index, lua_Number def);

template <typename T>
inline void toluaDelete(lua_State* L, T* object) {
  toluaForget(L, static_cast<void*>(object));
  delete object;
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
#undef tolua_tonumber
#define tolua_tonumber engine::toluaToNumber
#undef tolua_tofieldnumber
#define tolua_tofieldnumber engine::toluaToFieldNumber
