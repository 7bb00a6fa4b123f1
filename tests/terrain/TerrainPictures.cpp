#include "TerrainPictures.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace terrain_test {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char* kind, const std::vector<uint8_t>& body) {
  put32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> crcData(kind, kind + 4);
  crcData.insert(crcData.end(), body.begin(), body.end());
  out.insert(out.end(), crcData.begin(), crcData.end());
  put32(out, static_cast<uint32_t>(crc32(0, crcData.data(), static_cast<uInt>(crcData.size()))));
}

}  // namespace

std::vector<uint8_t> encodePng(const Picture& picture) {
  const int channels = picture.hasAlpha ? 4 : 3;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(picture.height) * (picture.width * channels + 1));
  for (int r = 0; r < picture.height; ++r) {
    raw.push_back(0);
    for (int c = 0; c < picture.width; ++c) {
      const uint8_t* p = picture.at(c, r);
      raw.insert(raw.end(), p, p + channels);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    throw std::runtime_error("zlib failed");
  }
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(picture.width));
  put32(header, static_cast<uint32_t>(picture.height));
  header.push_back(8);
  header.push_back(picture.hasAlpha ? 6 : 2);
  header.push_back(0);
  header.push_back(0);
  header.push_back(0);
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string makeTempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmor-terrain-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  return buffer.data();
}

void removeTree(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st;
      if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        removeTree(child);
      } else {
        unlink(child.c_str());
      }
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

std::string fixturesFolder() { return std::string(VELMOR_TEST_DIR) + "/fixtures"; }

std::vector<Fixture> loadFixtures() {
  std::vector<Fixture> fixtures;
  std::ifstream list(fixturesFolder() + "/pictures.txt");
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    Fixture fixture;
    int width = 0, height = 0, alpha = 0;
    fields >> fixture.name >> width >> height >> alpha;
    const char* extension = ".png";
    if (fixture.name.rfind("jpeg", 0) == 0) extension = ".jpg";
    if (fixture.name.rfind("tiff", 0) == 0) extension = ".tif";
    fixture.file = fixture.name + extension;
    fixture.pixels.width = width;
    fixture.pixels.height = height;
    fixture.pixels.hasAlpha = alpha != 0;
    fixture.pixels.rgba = readFile(fixturesFolder() + "/" + fixture.name + ".rgba");
    if (fixture.pixels.rgba.size() != static_cast<size_t>(width) * height * 4) {
      throw std::runtime_error("bad reference pixels for " + fixture.name);
    }
    fixtures.push_back(fixture);
  }
  return fixtures;
}

bool layerSolid(const Picture& picture, int column, int row) {
  const uint8_t* p = picture.at(column, row);
  if (picture.hasAlpha) return p[3] > 100;
  return p[0] > 122 || p[1] > 122 || p[2] > 122;
}

bool maskEmpty(const Picture& picture, int column, int row) {
  const uint8_t* p = picture.at(column, row);
  const bool white = p[0] > 250 && p[1] > 250 && p[2] > 250;
  if (picture.hasAlpha) return p[3] == 0 || white;
  return white;
}

}  // namespace terrain_test
