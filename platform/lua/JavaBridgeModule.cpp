#include "platform/lua/JavaBridgeModule.h"

#include <lua.hpp>

namespace platform {

int openJavaBridgeModule(lua_State* L) {
  lua_getglobal(L, "JavaBridge");
  const bool present = lua_istable(L, -1);
  lua_pop(L, 1);
  if (!present) {
    lua_newtable(L);
    lua_setglobal(L, "JavaBridge");
  }
  return 1;
}

}  // namespace platform
