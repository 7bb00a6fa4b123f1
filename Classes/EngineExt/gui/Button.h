#pragma once

// The GUI button of the engine's second widget set, with the system's changes.
namespace gui {

class Button {
 public:
  // The process-wide antialiasing flags: the first integer of "antialiasing.conf" in the
  // engine's writable folder, read on the first call and kept (0 when the file is missing or
  // does not start with an integer). Bit 0 steers the button's lit picture, bit 1 the battle
  // terrain's filtering.
  static int sharedAntialiasingSetting();

  // Forgets the kept value, so that the next call reads the file again (tests).
  static void purgeAntialiasingSetting();

 private:
  static int s_antialiasingSetting;  // -1 until read
  static bool s_antialiasingSettingRead;
};

}  // namespace gui
