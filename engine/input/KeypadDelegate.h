#pragma once

namespace engine {

// Receives the device's back and menu keys through the KeyDispatcher.
// Virtual slots: back key, menu key, then the destructor.
class KeypadDelegate {
 public:
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
  virtual ~KeypadDelegate() = default;
};

}  // namespace engine
