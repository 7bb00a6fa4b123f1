#pragma once

// The script channel of the benchmarks: a global Lua function answers it.

#include <lua.hpp>

#include "Classes/net/XClient.h"
#include "engine/lua/LuaEngine.h"

namespace benchsupport {

// The global Lua function `function` answers the script channel.
inline void registerChannel(const char* function) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_getglobal(lua->getLuaState(), function);
  zef::net::XClient::sharedClient()->registerScriptHandler(lua->registerHandler(-1));
  lua_pop(lua->getLuaState(), 1);
}

}  // namespace benchsupport
