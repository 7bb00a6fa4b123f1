#pragma once

namespace engine {

// Receives the device's back and menu keys through the KeyDispatcher.
class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

}  // namespace engine
