#pragma once

struct lua_State;

// Opens the game's binding module (generated from Classes/Bindings/Velmor.pkg) into the Lua
// globals; returns 1. Open the engine's module (engine::openEngineBindings) first: the game's
// classes derive from engine classes.
int tolua_Velmor_open(lua_State* tolua_S);

// The same, for a script `require "Velmor"`.
extern "C" int luaopen_Velmor(lua_State* L);
