#include "engine/lua/ProtobufStub.h"

#include <lua.hpp>

extern "C" int luaopen_protobuf_c(lua_State* L) {
  lua_getglobal(L, "package");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return 0;
  }
  lua_getfield(L, -1, "loaded");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_getfield(L, -1, "protobuf.c");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "protobuf.c");
  }
  // stack: package loaded module
  lua_replace(L, -3);
  lua_pop(L, 1);
  return 1;
}
