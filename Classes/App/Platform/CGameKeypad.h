#pragma once

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"

// Turns the hardware back and menu keys into script calls, or into leaving the game.
class CGameKeypad : public engine::KeypadDelegate, public engine::Ref {
 public:
  // The singleton, created on first use.
  static CGameKeypad* getInstance();

  // Back key: the handler's answer 0 keeps the game; any other answer, or no handler, asks the
  // Android side to end it. "key back clicked" is logged last.
  void keyBackClicked() override;
  // Menu key: calls the handler (its answer is ignored), then logs "key menu clicked".
  void keyMenuClicked() override;
  ~CGameKeypad() override;

  // Script handler ids; 0 removes the handler. A replaced id is removed from the Lua engine.
  void setKeyBackScriptHandler(int handler) { replaceHandler(m_keyBackHandler, handler); }
  void setKeyMenuScriptHandler(int handler) { replaceHandler(m_keyMenuHandler, handler); }
  int getKeyBackScriptHandler() const { return m_keyBackHandler; }
  int getKeyMenuScriptHandler() const { return m_keyMenuHandler; }

  void registerWithKeypadDispatcher();
  void unregisterWithKeypadDispatcher();

 private:
  CGameKeypad() = default;
  static void replaceHandler(int& slot, int handler);

  int m_keyBackHandler = 0;
  int m_keyMenuHandler = 0;
};
