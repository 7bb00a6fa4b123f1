#include "Classes/App/Platform/CGameKeypad.h"

#include "engine/input/KeyDispatcher.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "platform/JniHelper.h"

CGameKeypad* CGameKeypad::getInstance() {
  static CGameKeypad* instance = new CGameKeypad();
  return instance;
}

CGameKeypad::~CGameKeypad() {
  engine::LuaEngine::releaseHandler(m_keyBackHandler);
  engine::LuaEngine::releaseHandler(m_keyMenuHandler);
}

void CGameKeypad::replaceHandler(int& slot, int handler) {
  if (handler != slot) engine::LuaEngine::releaseHandler(slot);
  slot = handler;
}

void CGameKeypad::keyBackClicked() {
  bool handled = false;
  if (m_keyBackHandler != 0) {
    handled = engine::LuaEngine::getInstance()->executeFunctionByHandler(m_keyBackHandler, 0) == 0;
  }
  if (!handled) {
    platform::JniMethodInfo m;
    if (platform::JniHelper::getStaticMethodInfo(m, "utils/common/AppJniHelper", "exitGame",
                                                 "()V")) {
      m.env->CallStaticVoidMethod(m.classID, m.methodID);
      platform::JniHelper::clearPendingException(m.env);
      m.env->DeleteLocalRef(m.classID);
    }
  }
  engine::log("key back clicked");
}

void CGameKeypad::keyMenuClicked() {
  if (m_keyMenuHandler != 0) {
    engine::LuaEngine::getInstance()->executeFunctionByHandler(m_keyMenuHandler, 0);
  }
  engine::log("key menu clicked");
}

void CGameKeypad::registerWithKeypadDispatcher() {
  engine::KeyDispatcher::getInstance()->addDelegate(this);
}

void CGameKeypad::unregisterWithKeypadDispatcher() {
  engine::KeyDispatcher::getInstance()->removeDelegate(this);
}
