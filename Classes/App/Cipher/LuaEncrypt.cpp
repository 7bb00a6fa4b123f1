#include "Classes/App/Cipher/LuaEncrypt.h"

#include <lua.hpp>

#include "Classes/App/Cipher/CEncrypt.h"

namespace {

// encrypt(source, target): the target path on success, no value on failure.
int luaEncrypt(lua_State* L) {
  const char* source = luaL_checkstring(L, 1);
  const char* target = luaL_checkstring(L, 2);
  if (!CEncrypt::Encrypt(source, target)) return 0;
  lua_pushstring(L, target);
  return 1;
}

// decrypt(path): the plain text, or no value.
int luaDecrypt(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  return CEncrypt::Decrypt(path, L);
}

// deleteMemory(...): kept for the scripts that still call it; returns its last argument.
int luaDeleteMemory(lua_State* L) {
  if (lua_gettop(L) == 0) lua_pushnil(L);
  return 1;
}

// getPbData(package, entry): data and length; nil and 0 for an unknown entry.
int luaGetPbData(lua_State* L) {
  const char* package = luaL_checkstring(L, 1);
  const char* entry = luaL_checkstring(L, 2);
  return CEncrypt::getPbData(package, entry, L);
}

const luaL_Reg kFunctions[] = {
    {"encrypt", luaEncrypt},
    {"decrypt", luaDecrypt},
    {"deleteMemory", luaDeleteMemory},
    {"getPbData", luaGetPbData},
    {nullptr, nullptr},
};

}  // namespace

extern "C" int luaopen_encrypt(lua_State* L) {
  lua_newtable(L);
  for (const luaL_Reg* f = kFunctions; f->name; ++f) {
    lua_pushcfunction(L, f->func);
    lua_setfield(L, -2, f->name);
  }
  lua_pushvalue(L, -1);
  lua_setglobal(L, "encrypt");
  return 1;
}
