#pragma once

struct lua_State;

namespace platform {

// The Lua-to-Android bridge module: the global table "JavaBridge" through which scripts reach
// static methods of the Java side. Returns 1.
int openJavaBridgeModule(lua_State* L);

}  // namespace platform
