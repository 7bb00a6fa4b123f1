#pragma once

// Test assets written at test time: pictures (PNG), frame descriptions (property lists of
// sprite frames laid side by side in one picture) and plain files, under a fresh folder that
// is put first on the engine's search paths.

#include <cstdio>
#include <string>
#include <vector>

#include "TerrainPictures.h"
#include "engine/files/FileUtils.h"

namespace scenetest {

struct Colour {
  uint8_t r, g, b, a;
};

class Assets {
 public:
  Assets() : m_folder(terrain_test::makeTempFolder()) {
    m_savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({m_folder + "/"});
  }
  ~Assets() {
    engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
    terrain_test::removeTree(m_folder);
  }
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  const std::string& folder() const { return m_folder; }
  std::string path(const std::string& name) const { return m_folder + "/" + name; }

  void file(const std::string& name, const std::string& text) {
    makeParent(name);
    FILE* out = std::fopen(path(name).c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  void picture(const std::string& name, const terrain_test::Picture& p) {
    makeParent(name);
    terrain_test::writeFile(path(name), terrain_test::encodePng(p));
  }
  static terrain_test::Picture solid(int w, int h, Colour c) {
    terrain_test::Picture p(w, h, true);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.set(x, y, c.r, c.g, c.b, c.a);
    return p;
  }
  // A disc of radius r (alpha 255 inside, 0 outside) in a (2r) x (2r) picture.
  static terrain_test::Picture disc(int r, Colour c, int innerHole = 0) {
    terrain_test::Picture p(2 * r, 2 * r, true);
    for (int y = 0; y < 2 * r; ++y) {
      for (int x = 0; x < 2 * r; ++x) {
        const double dx = x + 0.5 - r, dy = y + 0.5 - r;
        const double d2 = dx * dx + dy * dy;
        if (d2 <= double(r) * r && d2 >= double(innerHole) * innerHole) p.set(x, y, c.r, c.g, c.b, c.a);
      }
    }
    return p;
  }
  // Frames named names[i], each w x h of one colour, side by side in the picture; the list
  // names the picture.
  void frames(const std::string& plist, const std::string& pictureName, const std::vector<std::string>& names,
              int w, int h, const std::vector<Colour>& colours) {
    terrain_test::Picture p(w * static_cast<int>(names.size()), h, true);
    std::string list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (size_t i = 0; i < names.size(); ++i) {
      const Colour c = colours[i % colours.size()];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(static_cast<int>(i) * w + x, y, c.r, c.g, c.b, c.a);
      list += "    <key>" + names[i] + "</key>\n    <dict>\n      <key>frame</key><string>{{" +
              std::to_string(i * w) + ",0},{" + std::to_string(w) + "," + std::to_string(h) +
              "}}</string>\n      <key>offset</key><string>{0,0}</string>\n      <key>rotated</key><false/>\n"
              "      <key>sourceSize</key><string>{" + std::to_string(w) + "," + std::to_string(h) +
              "}</string>\n    </dict>\n";
    }
    const size_t slash = pictureName.rfind('/');
    list += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>" +
            (slash == std::string::npos ? pictureName : pictureName.substr(slash + 1)) +
            "</string>\n  </dict>\n</dict>\n</plist>\n";
    picture(pictureName, p);
    file(plist, list);
  }

 private:
  void makeParent(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return;
    std::system(("mkdir -p '" + m_folder + "/" + name.substr(0, slash) + "'").c_str());
  }
  std::string m_folder;
  std::vector<std::string> m_savedPaths;
};

}  // namespace scenetest
