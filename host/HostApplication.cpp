#include "host/HostApplication.h"

#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/lua/LuaEngine.h"

namespace host {

bool HostApplication::applicationDidFinishLaunching() {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  engine::openEngineBindings(lua->getLuaState());
  tolua_Velmor_open(lua->getLuaState());
  lua->executeString(m_commandLine.c_str());
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::string start = files->fullPathForFilename("scripts/start.lua");
  if (files->isFileExist(start)) return lua->executeScriptFile(start.c_str()) == 0;
  return true;
}

void HostApplication::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
}

void HostApplication::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
}

}  // namespace host
