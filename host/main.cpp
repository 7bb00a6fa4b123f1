// velmor-host: constructs the application object and drives the frame loop.
#include <sys/stat.h>

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "Classes/App/Startup/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/GLContext.h"
#include "host/HostOptions.h"
#include "host/SeededRandom.h"
#include "platform/text/JavaTextRenderer.h"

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

// Writes the frame just drawn as "frame-%06d.png" (the director's frame number) into the
// capture folder. False when it cannot be written.
bool captureFrame(const std::string& folder, unsigned long frame) {
  engine::Image* image = new engine::Image();
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lu.png", frame);
  const std::string path = withSlash(folder) + name;
  bool ok = engine::RenderView::getInstance()->readPixels(image) && image->saveToFile(path, true);
  image->release();
  if (!ok) std::fprintf(stderr, "velmor-host: cannot write the frame %s\n", path.c_str());
  return ok;
}

enum class RunEnd { kNormal, kScriptFailed, kCaptureFailed };

// Writes every frame the director draws into the capture folder, whoever runs the frame (the
// host's loop or a script's Director:tick). The first frame that cannot be written ends the
// director, so that the run stops and the host exits with 1.
class FrameCapture {
 public:
  explicit FrameCapture(std::string folder) : m_folder(std::move(folder)) {}
  void install() {
    engine::Director::getInstance()->setFrameDrawnObserver([this](unsigned long frame) { onFrame(frame); });
  }
  void uninstall() { engine::Director::getInstance()->setFrameDrawnObserver(nullptr); }
  bool failed() const { return m_failed; }

 private:
  void onFrame(unsigned long frame) {
    if (m_failed) return;
    if (!captureFrame(m_folder, frame)) {
      m_failed = true;
      engine::Director::getInstance()->end();
    }
  }
  std::string m_folder;
  bool m_failed = false;
};

// Runs frames until the scripts end the director, the animation stops, the frame/time limit
// is reached, the first script fails after an unpack, or a captured frame cannot be written.
RunEnd runFrames(const host::HostOptions& options, const GameApplication& app, const FrameCapture* capture) {
  engine::Director* director = engine::Director::getInstance();
  const unsigned long startFrames = director->getTotalFrames();
  const double startTime = director->getTotalTime();
  for (;;) {
    if (capture != nullptr && capture->failed()) return RunEnd::kCaptureFailed;
    if (app.hasStartScriptFailed()) return RunEnd::kScriptFailed;
    if (director->isEnded() || !director->isAnimationRunning()) return RunEnd::kNormal;
    if (options.frames >= 0 &&
        director->getTotalFrames() - startFrames >= static_cast<unsigned long>(options.frames))
      return RunEnd::kNormal;
    if (options.seconds >= 0 && director->getTotalTime() - startTime + 1e-9 >= options.seconds)
      return RunEnd::kNormal;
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
  {
    // The package root is a folder; a relative one is taken from the current folder.
    struct stat info;
    char* resolved = realpath(options.root.c_str(), nullptr);
    if (resolved == nullptr || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) {
      std::fprintf(stderr, "velmor-host: the package root '%s' is not a folder\n",
                   options.root.c_str());
      std::free(resolved);
      return 1;
    }
    options.root = resolved;
    std::free(resolved);
  }
  if (options.writable.empty()) options.writable = host::defaultWritablePath();
  if (!makeDirs(options.writable)) {
    std::fprintf(stderr, "velmor-host: cannot create the writable path '%s'\n", options.writable.c_str());
    return 1;
  }
  if (!options.capture.empty()) {
    if (!makeDirs(options.capture)) {
      std::fprintf(stderr, "velmor-host: cannot create the capture folder '%s'\n",
                   options.capture.c_str());
      return 1;
    }
    // Frames are captured only when they are drawn.
    if (!engine::GLContext::getInstance()->ensure()) {
      std::fprintf(stderr, "velmor-host: --capture needs an OpenGL ES context, and there is none\n");
      return 1;
    }
  }

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setPackageRoot(withSlash(options.root));
  // The package root is the first search path, as the application's assets are on the device;
  // start-up puts the update folder in front of it.
  files->setSearchPaths({withSlash(options.root)});
  files->setWritablePath(withSlash(options.writable));
  if (!options.package.empty()) files->setApplicationPackagePath(options.package);

  engine::Director::getInstance()->setRealtime(options.realtime);
  // Labels get their bitmaps from the Java side (the VM starts at the first text).
  platform::JavaTextRenderer::install();

  GameApplication app;
  app.setCommandLine(options.commandLine.c_str());
  if (options.seed >= 0) {
    // Seeded once, before anything draws; the scripts learn the seed as demo_seed.
    host::installSeededRandom(static_cast<uint32_t>(options.seed));
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    lua_pushnumber(L, static_cast<lua_Number>(options.seed));
    lua_setglobal(L, "demo_seed");
  }
  // Frames drawn during start-up (the start script may run whole battles with Director:tick)
  // are captured as well as those of the loop.
  std::unique_ptr<FrameCapture> capture;
  if (!options.capture.empty()) {
    capture.reset(new FrameCapture(options.capture));
    capture->install();
  }
  int status = 2;
  const bool launched = app.applicationDidFinishLaunching();
  if (capture && capture->failed()) {
    status = 1;
  } else if (launched) {
    switch (runFrames(options, app, capture.get())) {
      case RunEnd::kNormal: status = 0; break;
      case RunEnd::kScriptFailed: status = 2; break;
      case RunEnd::kCaptureFailed: status = 1; break;
    }
  }
  if (capture) capture->uninstall();
  // The Lua state goes before the process ends, so that what the modules hold is released.
  engine::LuaEngine::destroyInstance();
  return status;
}
