#pragma once

#include <string>

#include "engine/core/Application.h"

struct lua_State;

namespace engine {
class Ref;
}

// The game's application object, constructed by the host before the engine runs.
//
// Launch: director and resolution (960 x 640, show-all), the Lua engine with the crash kit's
// error handler, the script modules in their fixed order, the host's command-line chunk, then
// the version check of "data/version.txt": when the packaged version is newer than the update
// folder's copy, the package's "assets/" are unpacked into the update folder and the scripts
// start once that is done; otherwise they start at once. The first script is
// "scripts/start.bin" (enciphered), else "scripts/start.lua".
class GameApplication : public engine::Application {
 public:
  using OpenLibFunc = int (*)(lua_State* L);

  GameApplication();
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  void setCommandLine(const char* commandLine);
  void setOpenLibFunc(OpenLibFunc func);
  // The game's own binding modules, opened after the engine's module. They belong to the
  // binding layer above start-up, which hands them over (bindings::installGameModules) before
  // the application launches; without them the scripts get the engine's modules only.
  static void setGameModules(OpenLibFunc open);

  // Starts the first script. False when "scripts/start.bin" failed to compile or to run.
  bool doRunScript();
  // Continuation after the asset unpack, on the main thread: "end" (and "error", after its log
  // line) sets the search paths and starts the scripts; "begin" and "update" are ignored.
  void android_uncompressCallback(engine::Ref* message);
  // True once the first script, started after an unpack, failed (the host then ends with the
  // start-failure status, as when it fails at launch).
  bool hasStartScriptFailed() const { return m_startScriptFailed; }

  // major.minor.patch, compared field by field as integers.
  struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;
  };
  static Version parseVersion(const std::string& text);
  static bool isNewer(const Version& packaged, const Version& installed);
  // True when the packaged "data/version.txt" is newer than the update folder's copy; false
  // when either cannot be read.
  static bool needsUnpack(const std::string& updatePath);

 private:
  void openScriptModules(lua_State* L);

  std::string m_commandLine;
  OpenLibFunc m_openLibFunc = nullptr;
  bool m_startScriptFailed = false;
};
