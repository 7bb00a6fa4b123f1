#pragma once

// Internal to the engine (the Lua engine and the binding glue): tolua++'s bookkeeping of the
// Lua values of native objects. Both functions leave the Lua stack as they found it.

struct lua_State;

namespace engine {

// Removes object from tolua++'s address-to-value map when the map holds the value at
// valueIndex for it. The map is the one of the value's class tree ("tolua_ubox" in its
// metatable), else the global one ("tolua_ubox" in the registry).
void toluaForgetMappedValue(lua_State* L, void* object, int valueIndex);

// Drops tolua++'s collector claim on object ("tolua_gc" in the registry), so the collector
// never deletes it.
void toluaDropCollectorClaim(lua_State* L, void* object);

}  // namespace engine
