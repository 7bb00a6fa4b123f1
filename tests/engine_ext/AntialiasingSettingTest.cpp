#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Classes/EngineExt/gui/Button.h"
#include "engine/files/FileUtils.h"
#include "tests/ext/ExtTestSupport.h"

namespace {

void writeConf(const ext_test::TempFolder& folder, const char* text) {
  std::ofstream(folder / "antialiasing.conf") << text;
}

}  // namespace

// The first integer of the file, 0 when the file is missing or does not start with one; read
// once and kept.
TEST(AntialiasingSetting, FileValues) {
  ext_test::TempFolder folder;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string before = files->getWritablePath();
  files->setWritablePath(folder.path());
  const struct {
    const char* text;  // null: no file
    int expected;
  } cases[] = {{"3", 3}, {"2\n", 2}, {" 7 9", 7}, {"x", 0}, {"", 0}, {nullptr, 0}, {"-1", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(missing)");
    std::remove((folder / "antialiasing.conf").c_str());
    if (c.text) writeConf(folder, c.text);
    gui::Button::purgeAntialiasingSetting();
    EXPECT_EQ(gui::Button::sharedAntialiasingSetting(), c.expected);
    // Read once: a changed or removed file is not read again.
    writeConf(folder, "6");
    EXPECT_EQ(gui::Button::sharedAntialiasingSetting(), c.expected);
  }
  gui::Button::purgeAntialiasingSetting();
  files->setWritablePath(before);
}
