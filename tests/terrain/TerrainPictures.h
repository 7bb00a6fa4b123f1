#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pictures for the terrain tests, written here without the engine's decoder.
namespace terrain_test {

// 8-bit RGBA pixels, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  bool hasAlpha = true;
  std::vector<uint8_t> rgba;  // always 4 bytes a pixel

  Picture() = default;
  Picture(int w, int h, bool alpha = true) : width(w), height(h), hasAlpha(alpha), rgba(w * h * 4, 0) {
    // Opaque black without alpha, clear with alpha.
    if (!alpha) {
      for (int i = 0; i < w * h; ++i) rgba[i * 4 + 3] = 255;
    }
  }
  uint8_t* at(int column, int row) { return &rgba[(static_cast<size_t>(row) * width + column) * 4]; }
  const uint8_t* at(int column, int row) const {
    return &rgba[(static_cast<size_t>(row) * width + column) * 4];
  }
  void set(int column, int row, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = at(column, row);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
};

// A PNG file (colour type 6, or 2 without alpha), stored zlib stream, filter 0.
std::vector<uint8_t> encodePng(const Picture& picture);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

// A fresh folder under the system's temporary folder; removed by removeTree.
std::string makeTempFolder();
void removeTree(const std::string& path);

// The fixtures made by fixtures/make_fixtures.py: name, size, has-alpha and the RGBA pixels.
struct Fixture {
  std::string name;
  std::string file;  // picture file name within the fixtures folder
  Picture pixels;
};
std::vector<Fixture> loadFixtures();
std::string fixturesFolder();

// Solid pixels of the terrain layer rules: alpha > 100 with alpha, any of RGB > 122 without.
bool layerSolid(const Picture& picture, int column, int row);
// Empty pixels of the mask rules: alpha 0 or RGB all > 250 with alpha; RGB all > 250 without.
bool maskEmpty(const Picture& picture, int column, int row);

}  // namespace terrain_test
