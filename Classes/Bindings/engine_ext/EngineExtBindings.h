#pragma once

struct lua_State;

// Generated from Classes/Bindings/engine_ext/EngineExt.pkg: the program's classes in the
// engine's Lua tables. Opened after the engine's own module (openEngineBindings). Returns 1.
int tolua_EngineExt_open(lua_State* tolua_S);
