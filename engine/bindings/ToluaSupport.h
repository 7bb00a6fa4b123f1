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
//   an absent optional one gives 0; results push the handler's function; a call that its glue
//   will refuse (a nil or destroyed self, a destroyed argument) registers no handler;
// - ScriptText arguments are checked as strings and never reach native code as null: nil gives
//   the empty text;
// - ScriptBytes arguments are the bytes of a Lua string in place (no copy, zero bytes kept); as
//   a reference parameter the very same Lua string is handed back;
// - numbers read as integers or enumerations (the glue casts what it reads to the parameter's
//   or field's type) are converted as the Lua engine converts results: truncated toward zero,
//   the low 32 bits kept, NaN and infinities 0 (see ToluaNumber); a plain C cast of a number
//   outside the type's range would be undefined;
// - delete (from Lua, or by the collector) empties the object's Lua value and drops the
//   collector's claim, so an object is never deleted twice; an engine object loses only the
//   script's claim (see toluaDelete);
// - every registered class is recorded with its native type (toluaRecordClass, which the hook
//   puts after each tolua_cclass): a class whose native type is an engine object is pushed as
//   one whatever its script base says, and a result marked tolua_derived is pushed as the most
//   derived registered class of the object (toluaPushMostDerived).

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <lua.hpp>
#include <tolua++.h>

#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/bindings/EngineTypeNames.h"

// A Lua function held by the Lua engine, by handler id (see LuaEngine::registerHandler).
typedef int ScriptHandler;
// A text argument that is never null: nil gives the empty text.
typedef const char* ScriptText;
// The bytes of a Lua string argument where Lua keeps them, valid during the call (nil: none).
struct ScriptBytes {
  const char* data = "";
  size_t size = 0;
  int index = 0;  // the argument's stack index
};

// Marks a result pushed as the most derived registered class of the object (toluaPushMostDerived).
#define tolua_derived

namespace engine {

void toluaPushUsertype(lua_State* L, void* value, const char* type);
// Pushes an engine object (value, pushed under type) under the most derived registered class
// that it is an instance of, so that scripts get the functions of what the object is (a node
// result that is a sprite answers the sprite's functions). Anything else as toluaPushUsertype.
void toluaPushMostDerived(lua_State* L, void* value, const char* type);

// What the native side knows of a registered class.
struct ToluaClassRecord {
  std::string type;              // the registered type name
  bool engineObject = false;     // its native type derives from Ref
  bool refAtStart = false;       // ... and its Ref part is at the object's own address, as the
                                 // engine-object push needs (else it is pushed plainly)
  bool (*isInstance)(Ref* object) = nullptr;  // for engine objects with refAtStart
  bool node = false;             // its native type derives from the engine's node
};

// Records a class (once per type name and process) and, for an engine object with its Ref part
// at its start, marks its type (and its const type) as an engine object type in this state.
void toluaRecordClassInfo(lua_State* L, const ToluaClassRecord& record);
// The classes recorded so far, in the order of their first registration.
const std::vector<ToluaClassRecord>& toluaClassRecords();

template <typename T>
bool toluaIsInstanceOf(Ref* object) {
  T* derived = dynamic_cast<T*>(object);
  return derived != nullptr && static_cast<void*>(derived) == static_cast<void*>(object);
}

template <typename T>
void toluaRecordClass(lua_State* L, const char* type) {
  ToluaClassRecord record;
  record.type = type;
  if constexpr (std::is_convertible_v<T*, Ref*>) {
    record.engineObject = true;
    // where the Ref part sits: the up-cast of a non-virtual base is address arithmetic only
    alignas(T) unsigned char storage[sizeof(T)];
    T* object = reinterpret_cast<T*>(storage);
    record.refAtStart = static_cast<void*>(static_cast<Ref*>(object)) == static_cast<void*>(object);
    if (record.refAtStart) record.isInstance = &toluaIsInstanceOf<T>;
  }
  record.node = std::is_convertible_v<T*, Node*>;
  toluaRecordClassInfo(L, record);
}

void* toluaToUsertype(lua_State* L, int narg, void* def);
// Empties the Lua value of a native object that is about to be deleted (see above).
void toluaForget(lua_State* L, void* object);
// The same for an object whose value is not on the stack (a shared instance that a static
// destroy function removes): its value of the class tree of type is emptied and the
// collector's claim dropped. Nothing for null or an object that has no value.
void toluaForgetObject(lua_State* L, void* object, const char* type);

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

int tolua_isscripttext(lua_State* L, int lo, int def, tolua_Error* err);
const char* tolua_toscripttext(lua_State* L, int lo, const char* def);

int tolua_isscriptbytes(lua_State* L, int lo, int def, tolua_Error* err);
ScriptBytes tolua_toscriptbytes(lua_State* L, int lo, int def);
// Pushes the argument's own Lua string again (the empty string for nil).
void tolua_pushscriptbytes(lua_State* L, const ScriptBytes& bytes);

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
