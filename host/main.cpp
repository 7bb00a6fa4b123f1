// velmor-host: constructs the application object and drives the frame loop.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "Classes/App/Startup/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "host/HostOptions.h"

namespace {

bool makeDirs(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty()) {
        struct stat st;
        if (stat(partial.c_str(), &st) != 0 && mkdir(partial.c_str(), 0700) != 0) return false;
      }
    }
    if (i < path.size()) partial += path[i];
  }
  return true;
}

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Runs frames until the scripts end the director, the animation stops, the frame/time limit
// is reached or the first script fails after an unpack. False in that last case.
bool runFrames(const host::HostOptions& options, const GameApplication& app) {
  engine::Director* director = engine::Director::getInstance();
  const unsigned long startFrames = director->getTotalFrames();
  const double startTime = director->getTotalTime();
  for (;;) {
    if (app.hasStartScriptFailed()) return false;
    if (director->isEnded() || !director->isAnimationRunning()) return true;
    if (options.frames >= 0 &&
        director->getTotalFrames() - startFrames >= static_cast<unsigned long>(options.frames))
      return true;
    if (options.seconds >= 0 && director->getTotalTime() - startTime + 1e-9 >= options.seconds)
      return true;
    director->mainLoop();
  }
}

}  // namespace

int main(int argc, char** argv) {
  host::HostOptions options;
  std::string error;
  if (!host::parseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "velmor-host: %s\n%s", error.c_str(), host::hostUsage());
    return 1;
  }
  if (options.help) {
    std::fputs(host::hostUsage(), stdout);
    return 0;
  }
  if (options.root.empty()) options.root = VELMOR_DEMO_ROOT;
  if (options.writable.empty()) options.writable = host::defaultWritablePath();
  if (!makeDirs(options.writable)) {
    std::fprintf(stderr, "velmor-host: cannot create the writable path '%s'\n", options.writable.c_str());
    return 1;
  }
  if (!options.capture.empty()) {
    engine::log("velmor-host: frame capture is not available in this build; --capture ignored");
  }

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setPackageRoot(withSlash(options.root));
  // The package root is the first search path, as the application's assets are on the device;
  // start-up puts the update folder in front of it.
  files->setSearchPaths({withSlash(options.root)});
  files->setWritablePath(withSlash(options.writable));
  if (!options.package.empty()) files->setApplicationPackagePath(options.package);

  engine::Director::getInstance()->setRealtime(options.realtime);

  GameApplication app;
  app.setCommandLine(options.commandLine.c_str());
  int status = 2;
  if (app.applicationDidFinishLaunching()) {
    status = runFrames(options, app) ? 0 : 2;
  }
  // The Lua state goes before the process ends, so that what the modules hold is released.
  engine::LuaEngine::destroyInstance();
  return status;
}
