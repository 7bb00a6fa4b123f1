#include "Classes/App/CGameKeypad.h"

#include "engine/input/KeyDispatcher.h"

CGameKeypad* CGameKeypad::getInstance() {
  static CGameKeypad* instance = new CGameKeypad();
  return instance;
}

void CGameKeypad::registerWithKeypadDispatcher() {
  engine::KeyDispatcher::getInstance()->addDelegate(this);
}

void CGameKeypad::unregisterWithKeypadDispatcher() {
  engine::KeyDispatcher::getInstance()->removeDelegate(this);
}
