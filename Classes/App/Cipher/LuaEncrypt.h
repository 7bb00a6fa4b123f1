#pragma once

struct lua_State;

// The Lua module "encrypt": a table with "encrypt", "decrypt", "deleteMemory" and "getPbData",
// stored as the global "encrypt" and left on the stack. Returns 1.
extern "C" int luaopen_encrypt(lua_State* L);
