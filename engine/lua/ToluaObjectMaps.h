#pragma once

// Internal to the engine (the Lua engine and the binding glue): tolua++'s bookkeeping of the
// Lua values of native objects. Apart from toluaPushValueMap, they leave the Lua stack as they
// found it.

struct lua_State;

namespace engine {

// With a class metatable (or anything else) on the top of the stack, pushes the address-to-value
// map that tolua++ keeps for that class tree, else its global one (nil when there is none).
void toluaPushValueMap(lua_State* L);

// Removes object from tolua++'s address-to-value map when the map holds the value at
// valueIndex for it. The map is the one of the value's class tree ("tolua_ubox" in its
// metatable), else the global one ("tolua_ubox" in the registry).
void toluaForgetMappedValue(lua_State* L, void* object, int valueIndex);

// Drops tolua++'s collector claim on object ("tolua_gc" in the registry), so the collector
// never deletes it.
void toluaDropCollectorClaim(lua_State* L, void* object);

// Values that point into an engine object (an embedded field, a base part): the value at
// valueIndex, pointing at inner, is emptied (and leaves tolua++'s map) by toluaEmptyDependents
// when the owner with that script id is destroyed. The record does not keep the value alive.
void toluaAddDependent(lua_State* L, int ownerScriptId, void* inner, int valueIndex);
void toluaEmptyDependents(lua_State* L, int ownerScriptId);

}  // namespace engine
