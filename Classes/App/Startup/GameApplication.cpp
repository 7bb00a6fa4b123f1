#include "Classes/App/Startup/GameApplication.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <lua.hpp>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Cipher/CEncrypt.h"
#include "Classes/App/Platform/CGameKeypad.h"
#include "Classes/App/Platform/Language.h"
#include "Classes/App/Platform/LocalPushHelper.h"
#include "Classes/App/Cipher/LuaEncrypt.h"
#include "Classes/App/Startup/NetworkServices.h"
#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Startup/ZipUncompress.h"
#include "Classes/App/Startup/uiResUtils.h"
#include "Classes/Control/Tips.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/bindings/ManualBindings.h"
#include "engine/bindings/WidgetsAnimationModule.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "platform/crash/RovanLuaAgent.h"
#include "platform/lua/JavaBridgeModule.h"

extern "C" int luaopen_cjson(lua_State* L);

namespace {

const char kVersionFile[] = "data/version.txt";
const float kDesignWidth = 960;
const float kDesignHeight = 640;
const float kResourceHeight = 640;

// The game's binding modules, handed over by the binding layer (setGameModules).
GameApplication::OpenLibFunc g_gameModules = nullptr;

const char* errorText(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  return text ? text : "(error object is not a string)";
}

// The whole file as text; false when it cannot be read.
bool readText(const std::string& path, std::string& text) {
  unsigned long size = 0;
  unsigned char* data = engine::FileUtils::getInstance()->getFileData(path, "r", &size);
  if (data == nullptr) return false;
  text.assign(reinterpret_cast<char*>(data), size);
  delete[] data;
  return true;
}

}  // namespace

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

void GameApplication::setCommandLine(const char* commandLine) {
  m_commandLine = commandLine ? commandLine : "";
}

void GameApplication::setOpenLibFunc(OpenLibFunc func) { m_openLibFunc = func; }

void GameApplication::setGameModules(OpenLibFunc open) { g_gameModules = open; }

GameApplication::Version GameApplication::parseVersion(const std::string& text) {
  Version v;
  std::sscanf(text.c_str(), "%d.%d.%d", &v.major, &v.minor, &v.patch);
  return v;
}

bool GameApplication::isNewer(const Version& packaged, const Version& installed) {
  if (packaged.major != installed.major) return packaged.major > installed.major;
  if (packaged.minor != installed.minor) return packaged.minor > installed.minor;
  return packaged.patch > installed.patch;
}

bool GameApplication::needsUnpack(const std::string& updatePath) {
  // Read before the search paths are set: this is the copy packaged with the application.
  std::string packaged;
  if (!readText(kVersionFile, packaged)) return false;
  std::string installed;
  if (!readText(updatePath + kVersionFile, installed)) return false;
  return isNewer(parseVersion(packaged), parseVersion(installed));
}

void GameApplication::openScriptModules(lua_State* L) {
  const int top = lua_gettop(L);
  SQLiteDB::RegisterLib(L);
  engine::openEngineBindings(L);
  if (g_gameModules != nullptr) {
    g_gameModules(L);
  } else {
    engine::log("GameApplication: no game modules handed over; the scripts get the engine's only");
  }
  engine::openWidgetsAnimationModule(L);
  platform::openJavaBridgeModule(L);
  engine::openCoreManualBindings(L);
  engine::openExtensionManualBindings(L);
  engine::openWidgetManualBindings(L);
  if (m_openLibFunc) m_openLibFunc(L);
  luaopen_encrypt(L);
  // "cjson" is a module: require finds the opened one.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaded");
  luaopen_cjson(L);
  lua_setfield(L, -2, "cjson");
  lua_settop(L, top);
}

bool GameApplication::applicationDidFinishLaunching() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  AppHelper::sharedAppHelper()->setUncompressHandler(
      [this](engine::Ref* message) { android_uncompressCallback(message); });
  NetworkServices::install();
  Tips::setTranslator(&Language::translate);
  CGameKeypad::getInstance()->registerWithKeypadDispatcher();

  engine::Director* director = engine::Director::getInstance();
  director->setProjection(engine::Projection::k2D);
  director->setOpenGLView(engine::RenderView::getInstance());
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                    engine::ResolutionPolicy::SHOW_ALL);
  director->setContentScaleFactor(kResourceHeight / kDesignHeight);
  // Work that other threads hand to the main thread (the Android side's notification requests
  // among it) runs from the first frame on.
  engine::MainThreadQueue::getInstance()->attach();
  uiResUtils::sharedResUtils()->adjustPixelPath(kDesignWidth, kDesignHeight);

  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  RovanLuaAgent::registerLuaExceptionHandler(L);
  openScriptModules(L);

  lua->executeString(m_commandLine.c_str());

  const std::string updatePath = uiResUtils::sharedResUtils()->getUpdatePath();
  if (!ZipUncompress::createDir(updatePath.c_str()))
    engine::log("can not create directory %s", updatePath.c_str());

  if (needsUnpack(updatePath)) {
    engine::Array* filters = engine::Array::create();
    filters->addObject(engine::String::create("assets/bgm/"));
    ZipUncompress::getInstance()->uncompressTo(
        updatePath.c_str(), engine::FileUtils::getInstance()->getApplicationPackagePath().c_str(),
        AppHelper::sharedAppHelper(), callfuncO_selector(AppHelper::appUnCompressCallback),
        "assets/", filters);
    return true;
  }
  uiResUtils::sharedResUtils()->addSearchPaths();
  return doRunScript();
}

void GameApplication::android_uncompressCallback(engine::Ref* message) {
  auto* text = dynamic_cast<engine::String*>(message);
  if (text == nullptr) return;
  if (text->getString() == "error") {
    // The game never hangs at start-up: it starts with whatever the update folder holds (its
    // version stamp is not renewed, so the next start unpacks again).
    engine::log("asset unpack failed; starting the scripts with the files at hand");
  } else if (text->getString() != "end") {
    return;
  }
  uiResUtils::sharedResUtils()->addSearchPaths();
  if (!doRunScript()) m_startScriptFailed = true;
}

bool GameApplication::doRunScript() {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  engine::FileUtils* files = engine::FileUtils::getInstance();

  std::unique_ptr<unsigned char[]> plain;
  unsigned long plainLength = 0;
  const std::string binPath = files->fullPathForFilename("scripts/start.bin");
  if (files->isFileExist(binPath)) {
    unsigned long size = 0;
    unsigned char* data = files->getFileData(binPath, "rb", &size);
    if (data != nullptr) plain.reset(CEncrypt::decryptByData(data, size, plainLength));
  }

  if (plain) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "loadstring");
    lua_pushlstring(L, reinterpret_cast<const char*>(plain.get()), plainLength);
    engine::log("[LUA LOG] start.bin size=%d", static_cast<int>(plainLength));
    if (lua_pcall(L, 1, LUA_MULTRET, 0) != 0) {
      engine::log("[LUA ERROR]1 %s", errorText(L));
      lua_settop(L, top);
      return false;
    }
    // A text that does not compile gives nil and the compiler's message, which is the topmost
    // result; a compiled chunk has no text here.
    const char* compileMessage = lua_gettop(L) > top ? lua_tostring(L, -1) : nullptr;
    engine::log("[LUA ERROR]3 %s", compileMessage ? compileMessage : "");
    if (lua_gettop(L) == top) lua_pushnil(L);
    // After a compile failure the topmost value is the message, and calling it fails.
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
      engine::log("[LUA ERROR]2 %s", errorText(L));
      lua_settop(L, top);
      return false;
    }
    lua_settop(L, top);
    return true;
  }

  if (files->isFileExist("scripts/start.lua")) lua->executeScriptFile("scripts/start.lua");
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  engine::LuaEngine::getInstance()->executeGlobalFunction("applicationDidEnterBackground");
  engine::Director::getInstance()->stopAnimation();
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  audio->pauseBackgroundMusic();
  audio->pauseAllEffects();
  Kestro::LocalPushHelper* push = Kestro::LocalPushHelper::getInstance();
  push->setIsEnterForeground(false);
  push->start();
}

void GameApplication::applicationWillEnterForeground() {
  engine::LuaEngine::getInstance()->executeGlobalFunction("applicationWillEnterForeground");
  engine::Director::getInstance()->startAnimation();
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  audio->resumeBackgroundMusic();
  audio->resumeAllEffects();
  Kestro::LocalPushHelper::getInstance()->setIsEnterForeground(true);
}
