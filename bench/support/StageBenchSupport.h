#pragma once

// The stage the drawing benchmarks share: the GLES context, a script channel that answers 0,
// a 960 x 640 frame, and a fresh temporary folder with "particles/" on the search path.

#include <lua.hpp>

#include <cstdlib>
#include <string>

#include "ScriptChannel.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLContext.h"

namespace benchsupport {

// Prepares the stage; `folder` receives the folder made from the mkdtemp pattern (ending in
// "XXXXXX"). False without a context or a folder.
inline bool prepareStage(std::string pattern, std::string& folder) {
  if (!engine::GLContext::getInstance()->ensure()) return false;
  // the scene reports what it loads and plays to the scripts
  luaL_dostring(engine::LuaEngine::getInstance()->getLuaState(), "benchChannel = function() return 0 end");
  registerChannel("benchChannel");
  engine::Director::getInstance()->setFrameSize(960, 640);
  engine::Director::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
  if (mkdtemp(&pattern[0]) == nullptr) return false;
  folder = pattern;
  std::system(("mkdir -p " + folder + "/particles").c_str());
  engine::FileUtils::getInstance()->setSearchPaths({folder + "/"});
  return true;
}

}  // namespace benchsupport
