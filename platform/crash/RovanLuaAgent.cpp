#include "platform/crash/RovanLuaAgent.h"

#include <lua.hpp>

#include "engine/log/Log.h"

namespace {

int reportLuaException(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) message = "(error object is not a string)";
  luaL_traceback(L, L, nullptr, 1);
  engine::log("[LUA ERROR] %s\n%s", message, lua_tostring(L, -1));
  lua_pop(L, 1);
  lua_settop(L, 1);
  return 1;
}

}  // namespace

void RovanLuaAgent::registerLuaExceptionHandler(lua_State* L) {
  lua_pushcfunction(L, reportLuaException);
  lua_setglobal(L, "__G__TRACKBACK__");
}
