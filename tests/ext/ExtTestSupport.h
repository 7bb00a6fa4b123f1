#pragma once

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Files and pictures for the text-rendering extension's tests, made without the code under test.
namespace ext_test {

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under /tmp, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/velmor-ext-XXXXXX";
    if (mkdtemp(pattern)) m_path = pattern;
  }
  ~TempFolder() {
    if (!m_path.empty()) {
      const std::string command = "rm -rf '" + m_path + "'";
      if (std::system(command.c_str()) != 0) std::perror("rm");
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// The terrain tests' fixture pictures (tests/terrain/fixtures): name, file, size, has-alpha and
// the pixels as straight 8-bit RGBA.
struct Fixture {
  std::string name;
  std::string file;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;
};

inline std::string fixturesFolder() {
  return std::string(VELMOR_TEST_DIR) + "/../terrain/fixtures";
}

inline std::vector<Fixture> loadFixtures() {
  std::vector<Fixture> fixtures;
  std::ifstream list(fixturesFolder() + "/pictures.txt");
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Fixture f;
    int alpha = 0;
    fields >> f.name >> f.width >> f.height >> alpha;
    f.hasAlpha = alpha != 0;
    const std::string kind = f.name.substr(0, f.name.find('_'));
    f.file = f.name + (kind == "png" ? ".png" : kind == "jpeg" ? ".jpg" : ".tif");
    f.rgba = readFile(fixturesFolder() + "/" + f.name + ".rgba");
    fixtures.push_back(f);
  }
  return fixtures;
}

// A PNG file of straight RGBA (or RGB) pixels written by libpng's own simplified interface.
inline std::vector<uint8_t> pngOf(int width, int height, const std::vector<uint8_t>& pixels,
                                  bool alpha = true) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
    return {};
  }
  out.resize(size);
  return out;
}

// A PNG file read back by libpng's simplified interface in the given format.
struct ReadBack {
  bool ok = false;
  int width = 0;
  int height = 0;
  uint32_t format = 0;  // as stored: PNG_FORMAT_FLAG_ALPHA set when the file has alpha
  std::vector<uint8_t> pixels;
};

inline ReadBack readPng(const std::string& path, uint32_t wantFormat) {
  ReadBack result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  result.format = image.format;
  image.format = wantFormat;
  result.pixels.resize(PNG_IMAGE_SIZE(image));
  result.ok = png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) != 0;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  return result;
}

}  // namespace ext_test
