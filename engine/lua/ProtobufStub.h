#pragma once

struct lua_State;

// Opener of the protocol-buffer codec module. The codec itself belongs to the device platform
// and is not part of this build: this opener only registers an empty module "protobuf.c" in
// package.loaded, so that the state is prepared the same way.
extern "C" int luaopen_protobuf_c(lua_State* L);
