#pragma once

#include <string>

namespace engine {

class EditBox;

// The platform's text-entry keyboard, installed by the platform layer. One edit box at a time
// has it open; the keyboard reports to that box (EditBox::keyboardTextChanged and
// keyboardReturn) and forgets it when closed.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The installed keyboard, or null (edit boxes then cannot be edited; logged).
  static Keyboard* get();
  static void install(Keyboard* keyboard);

  // Opens for the box with its present text (a box already open is closed first).
  virtual void open(EditBox* box, const std::string& text, int maxLength) = 0;
  // Closes when the box has it open (nothing otherwise).
  virtual void close(EditBox* box) = 0;
  virtual EditBox* openBox() const = 0;
};

}  // namespace engine
