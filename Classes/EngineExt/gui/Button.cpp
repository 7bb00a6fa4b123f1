#include "Classes/EngineExt/gui/Button.h"

#include <fstream>
#include <string>

#include "engine/files/FileUtils.h"

namespace gui {

int Button::s_antialiasingSetting = -1;
bool Button::s_antialiasingSettingRead = false;

int Button::sharedAntialiasingSetting() {
  // Read once, also when the file holds a negative value.
  if (s_antialiasingSettingRead) return s_antialiasingSetting;
  s_antialiasingSettingRead = true;
  const std::string path =
      engine::FileUtils::getInstance()->getWritablePath() + "antialiasing.conf";
  std::ifstream in(path);
  int value = 0;
  if (!in || !(in >> value)) value = 0;
  s_antialiasingSetting = value;
  return s_antialiasingSetting;
}

void Button::purgeAntialiasingSetting() {
  s_antialiasingSetting = -1;
  s_antialiasingSettingRead = false;
}

}  // namespace gui
