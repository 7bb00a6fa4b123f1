#pragma once

#include "engine/editbox/Keyboard.h"

namespace platform {

// The edit boxes' keyboard on the Java side (com.kestro.velmor.engine.KeyboardHelper): opening
// and closing are static calls into Java; the Java side reports typed texts and the return key
// through the native callbacks "nativeTextChanged" and "nativeReturnPressed", which go to the
// box that has the keyboard open.
class JavaKeyboard : public engine::Keyboard {
 public:
  // The process' keyboard, made the engine's keyboard (and its callbacks registered with the
  // VM) on first call.
  static JavaKeyboard* install();

  void open(engine::EditBox* box, const std::string& text, int maxLength) override;
  void close(engine::EditBox* box) override;
  engine::EditBox* openBox() const override { return m_box; }

  // From the callbacks.
  void textChanged(const std::string& text);
  void returnPressed();

 private:
  engine::EditBox* m_box = nullptr;  // not retained; the box closes the keyboard when it goes
};

}  // namespace platform
