// velmor-lua-test <file.lua> [args...]
//
// Runs a Lua test file in the process' Lua engine, prepared as the game prepares it, with the
// engine's and the game's binding modules open. The writable path is a new temporary folder,
// removed at the end. The file fails the test (exit status 1, with
// the message and a traceback on standard error) when it raises an error, which is what the
// check helpers below do. Exit status 0 otherwise, 2 on a usage error.
//
// Helpers for test files (globals):
//   check(cond [, message])                    error unless cond
//   checkEquals(actual, expected [, message])  error unless actual == expected
//   checkError(fn [, text [, message]])        calls fn, which must raise an error whose text
//                                              contains text (plain); returns the error text
//   testkit.drainAutoreleasePool()             releases the autoreleased objects now (as the
//                                              end of a frame does)
//   testkit.startLogCapture()                  from now on, engine log lines are kept ...
//   testkit.stopLogCapture()                   ... and returned as an array of strings
//   testkit.captureStdout(fn)                  calls fn with the standard output going to a
//                                              file; returns what fn printed there
//   testkit.sleep(seconds)                     sleeps the main thread (for waits on workers)
//   arg                                        the file name and the extra arguments

#include <lua.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Classes/App/Startup/NetworkServices.h"
#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/bindings/ManualBindings.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "tests/support/LuaCheckHelpers.h"

namespace {

int g_captureListener = 0;
std::vector<std::string> g_captured;

int drainAutoreleasePool(lua_State*) {
  engine::AutoreleasePool::getInstance()->clear();
  return 0;
}

int startLogCapture(lua_State*) {
  g_captured.clear();
  if (g_captureListener == 0) {
    g_captureListener = engine::addLogListener([](const std::string& line) { g_captured.push_back(line); });
  }
  return 0;
}

int stopLogCapture(lua_State* L) {
  if (g_captureListener != 0) {
    engine::removeLogListener(g_captureListener);
    g_captureListener = 0;
  }
  lua_createtable(L, static_cast<int>(g_captured.size()), 0);
  for (size_t i = 0; i < g_captured.size(); ++i) {
    lua_pushlstring(L, g_captured[i].data(), g_captured[i].size());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  g_captured.clear();
  return 1;
}

int captureStdout(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  std::fflush(stdout);
  FILE* file = std::tmpfile();
  if (!file) return luaL_error(L, "captureStdout: no temporary file");
  int saved = dup(fileno(stdout));
  dup2(fileno(file), fileno(stdout));
  lua_pushvalue(L, 1);
  int status = lua_pcall(L, 0, 0, 0);
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  if (status != 0) return lua_error(L);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int sleepSeconds(lua_State* L) {
  double seconds = luaL_checknumber(L, 1);
  if (seconds > 0 && seconds <= 10) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return 0;
}

int traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) message = "(error object is not a string)";
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  lua_pushstring(L, message);
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmor-lua-test <file.lua> [args...]\n");
    return 2;
  }
  const std::string file = argv[1];
  char folder[] = "/tmp/velmor-lua-test-XXXXXX";
  if (!mkdtemp(folder)) {
    std::fprintf(stderr, "velmor-lua-test: no temporary folder\n");
    return 1;
  }
  engine::FileUtils::getInstance()->setWritablePath(folder);
  engine::LuaEngine* luaEngine = engine::LuaEngine::getInstance();
  lua_State* L = luaEngine->getLuaState();
  engine::openEngineBindings(L);
  tolua_EngineExt_open(L);
  tolua_Velmor_open(L);
  engine::openExtensionManualBindings(L);
  NetworkServices::install();  // as the application object does at start-up
  luaEngine->addSearchPath(directoryOf(file).c_str());

  lua_newtable(L);
  lua_pushcfunction(L, drainAutoreleasePool);
  lua_setfield(L, -2, "drainAutoreleasePool");
  lua_pushcfunction(L, startLogCapture);
  lua_setfield(L, -2, "startLogCapture");
  lua_pushcfunction(L, stopLogCapture);
  lua_setfield(L, -2, "stopLogCapture");
  lua_pushcfunction(L, captureStdout);
  lua_setfield(L, -2, "captureStdout");
  lua_pushcfunction(L, sleepSeconds);
  lua_setfield(L, -2, "sleep");
  lua_setglobal(L, "testkit");
  lua_newtable(L);
  for (int i = 1; i < argc; ++i) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - 1);
  }
  lua_setglobal(L, "arg");
  if (luaL_dostring(L, kLuaCheckHelpers) != 0) {
    std::fprintf(stderr, "velmor-lua-test: helpers: %s\n", lua_tostring(L, -1));
    return 1;
  }

  int status = 0;
  lua_pushcfunction(L, traceback);
  if (luaL_loadfile(L, file.c_str()) != 0) {
    std::fprintf(stderr, "FAILED %s: %s\n", file.c_str(), lua_tostring(L, -1));
    status = 1;
  } else if (lua_pcall(L, 0, 0, -2) != 0) {
    std::fprintf(stderr, "FAILED %s: %s\n", file.c_str(), lua_tostring(L, -1));
    status = 1;
  } else {
    std::fprintf(stderr, "passed %s\n", file.c_str());
  }
  lua_settop(L, 0);
  if (g_captureListener != 0) engine::removeLogListener(g_captureListener);
  engine::AutoreleasePool::getInstance()->clear();
  engine::LuaEngine::destroyInstance();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
