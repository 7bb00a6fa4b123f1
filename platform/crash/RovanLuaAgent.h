#pragma once

struct lua_State;

// The crash-report kit's Lua side. Its error handler becomes the global "__G__TRACKBACK__",
// which the Lua engine uses as message handler of its protected calls: it logs the error with
// its stack traceback and hands the error text back to the caller.
class RovanLuaAgent {
 public:
  static void registerLuaExceptionHandler(lua_State* L);
};
