#pragma once

// Layout documents parsed with TinyXML, frame sheets written on the spot, and a working folder
// of the test's own for "err.txt".

#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/widgets/WidgetTestSupport.h"

namespace layouttest {

// A parsed document; the test fails on a parse error.
inline std::unique_ptr<TiXmlDocument> parse(const std::string& text) {
  auto document = std::make_unique<TiXmlDocument>();
  document->Parse(text.c_str());
  EXPECT_FALSE(document->Error()) << document->ErrorDesc();
  return document;
}

struct SheetFrame {
  std::string name;
  int x, y, w, h;
};

// A property list of frames over one picture (both under the data folder, in one folder).
inline void writeSheet(const std::string& plist, const std::string& picture, int w, int h,
                       widgettest::Rgba colour, const std::vector<SheetFrame>& frames) {
  widgettest::writePicture(picture, w, h, colour);
  std::ostringstream text;
  text << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (const SheetFrame& f : frames) {
    text << "<key>" << f.name << "</key><dict><key>frame</key><string>{{" << f.x << "," << f.y
         << "},{" << f.w << "," << f.h << "}}</string><key>offset</key><string>{0,0}</string>"
         << "<key>rotated</key><false/><key>sourceSize</key><string>{" << f.w << "," << f.h
         << "}</string></dict>";
  }
  text << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
       << "<key>textureFileName</key><string>" << picture.substr(picture.rfind('/') + 1) << "</string></dict></dict></plist>";
  std::ofstream(widgettest::dataDir() + "/" + plist) << text.str();
}

// Runs the test body in a fresh folder of its own and goes back afterwards.
class WorkingFolder {
 public:
  WorkingFolder() {
    char pattern[] = "/tmp/velmor-layout-XXXXXX";
    m_path = mkdtemp(pattern);
    char* old = getcwd(nullptr, 0);
    m_old = old;
    std::free(old);
    EXPECT_EQ(chdir(m_path.c_str()), 0);
  }
  ~WorkingFolder() {
    (void)chdir(m_old.c_str());
    std::string command = "rm -rf '" + m_path + "'";
    (void)std::system(command.c_str());
  }
  std::string read(const std::string& name) const {
    std::ifstream in(m_path + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string m_path;
  std::string m_old;
};

}  // namespace layouttest
