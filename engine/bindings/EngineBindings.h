#pragma once

struct lua_State;

// Generated from engine/bindings/engine.pkg.
int tolua_engine_open(lua_State* tolua_S);

namespace engine {

// Opens the engine's own binding module: the engine classes scripts use, in the Lua table
// "engine" (engine.Node, engine.Array ...) under the type names Ref, Node, Array ... Returns 1.
int openEngineBindings(lua_State* L);

}  // namespace engine
