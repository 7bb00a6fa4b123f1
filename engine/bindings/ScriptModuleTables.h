#pragma once

struct lua_State;

namespace engine {

// The table engine[name] (and the table engine), created when missing; left on the stack.
void pushEngineSubtable(lua_State* L, const char* name);

}  // namespace engine
