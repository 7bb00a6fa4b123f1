#pragma once

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"

// Turns the hardware back and menu keys into script calls. Registered with the engine's key
// dispatcher at start-up.
class CGameKeypad : public engine::KeypadDelegate, public engine::Ref {
 public:
  static CGameKeypad* getInstance();

  void registerWithKeypadDispatcher();
  void unregisterWithKeypadDispatcher();

 private:
  CGameKeypad() = default;
};
