#pragma once

// What the game module's generated glue needs beyond the shared conventions (ToluaSupport.h),
// put first in the glue by the game module's hook file (velmor_hooks.lua):
// - values that point into another object: embedded fields, secondary base parts and the
//   reporting interfaces a game owns are pushed with VELMOR_PUSH_INNER (in a function whose
//   object is `self`) and emptied when that object is destroyed;
// - delete of the parts that belong to another object leaves them to it;
// - tolua_notnil pointer parameters, tolua_unsigned fields and FixedText fields (see the hook
//   file);
// - the script bases of our own that have no place in the class order (registerScriptBase).

#include <string>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/bindings/ToluaSupport.h"

namespace zef {
namespace logic {
class TimeActionMessage;
namespace event {
class MoveEvent;
}
}  // namespace logic
}  // namespace zef

namespace engine {

// delete of a walk receiver: one that is the move-event part of an engine object (a fighter's
// __logic__event__MoveEvent__) belongs to that object and is left alone, with a log; any other
// goes as with every class.
void toluaDelete(lua_State* L, zef::logic::event::MoveEvent* event);
// delete of a recorder: one that a live game owns or that a fighter reports to is left alone,
// with a log, however the script reached it (a cast of any interface value included); one the
// script made and nothing uses goes.
void toluaDelete(lua_State* L, zef::logic::TimeActionMessage* recorder);

}  // namespace engine

namespace velmor {

// Pushes inner (a part of owner) as a plain value of the type, emptied when owner is destroyed.
void pushInnerValue(lua_State* L, engine::Ref* owner, void* inner, const char* type);

// Pushes inner (a part of the record that is self, at stack index 1, of a getter) as a plain
// value of the type that keeps the record's Lua value alive while it lives.
void pushHeldValue(lua_State* L, void* inner, const char* type);

// Registers a script base of our own that has no place in the module's class order (a type
// with its base and no Lua table), so that the classes registered on it afterwards inherit the
// base's functions and lineage down to the engine's node; the type is recorded as every class
// is (engine::toluaRecordClass).
template <class T>
inline void registerScriptBase(lua_State* L, const char* type, const char* base) {
  lua_newtable(L);  // the table tolua_cclass puts the class into, dropped at once
  tolua_cclass(L, type, type, base, nullptr);
  lua_pop(L, 1);
  engine::toluaRecordClass<T>(L, type);
}

template <class Owner>
inline void pushInner(lua_State* L, Owner* owner, void* inner, const char* type) {
  if constexpr (std::is_base_of<engine::Ref, Owner>::value) {
    pushInnerValue(L, static_cast<engine::Ref*>(owner), inner, type);
  } else {
    (void)owner;
    pushHeldValue(L, inner, type);
  }
}

}  // namespace velmor

// Marks a pointer parameter that must not be nil (the hook adds the check).
#define tolua_notnil
// Marks a number field read as an unsigned number (the hook converts the read).
#define tolua_unsigned

// Fixed texts: strings the program sets, read nil when empty.
using FixedText = std::string;
inline void tolua_pushfixedtext(lua_State* L, const std::string& text) {
  if (text.empty()) {
    lua_pushnil(L);
  } else {
    lua_pushlstring(L, text.data(), text.size());
  }
}
// Scripts cannot set them: an assignment fails the variable check ("read-only" expected)
// instead of hiding the field behind a value of the script's own.
inline int tolua_isfixedtext(lua_State* L, int lo, int def, tolua_Error* err) {
  (void)L;
  (void)def;
  err->index = lo;
  err->array = 0;
  err->type = "read-only";
  return 0;
}
inline std::string tolua_tofixedtext(lua_State* L, int lo, int def) {
  (void)L;
  (void)lo;
  (void)def;
  return std::string();
}

#define VELMOR_PUSH_INNER(L, inner, type) velmor::pushInner(L, self, inner, type)

// Alignment fields: the int code, read as the engine's typed alignment value pointing at the
// field (TextHAlignment and TextVAlignment hold one int), written from a number.
using HAlignmentField = int;
using VAlignmentField = int;
inline int tolua_ishalignmentfield(lua_State* L, int lo, int def, tolua_Error* err) {
  return tolua_isnumber(L, lo, def, err);
}
inline int tolua_isvalignmentfield(lua_State* L, int lo, int def, tolua_Error* err) {
  return tolua_isnumber(L, lo, def, err);
}
inline int tolua_tohalignmentfield(lua_State* L, int lo, int def) {
  return engine::toluaToNumber(L, lo, def);
}
inline int tolua_tovalignmentfield(lua_State* L, int lo, int def) {
  return engine::toluaToNumber(L, lo, def);
}
inline void tolua_pushhalignmentfield(lua_State* L, int& field) {
  velmor::pushHeldValue(L, &field, "TextHAlignment");
}
inline void tolua_pushvalignmentfield(lua_State* L, int& field) {
  velmor::pushHeldValue(L, &field, "TextVAlignment");
}

// ScriptFunction arguments: checked as handler arguments are (a Lua function, not nil), but no
// handler id is made for them.
using ScriptFunction = int;
inline int tolua_isscriptfunction(lua_State* L, int lo, int def, tolua_Error* err) {
  return tolua_isscripthandler(L, lo, def, err);
}
inline int tolua_toscriptfunction(lua_State* L, int lo, int def) {
  (void)L;
  (void)lo;
  (void)def;
  return 0;
}
