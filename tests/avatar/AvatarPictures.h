#pragma once

// The avatar's test pictures, written as PNG files under a folder at test time: part strips of
// four 250 x 312 frames (face, set), single 250 x 312 part pictures, rings, wing, level icon and
// the round-head mask. Every part paints one known colour (a frame of a strip its own shade)
// over a known region; colours are multiples of 17 so that 16-bit pictures keep them exactly.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/render/TextureCache.h"

namespace avatar_test {

struct Colour {
  int r = 0, g = 0, b = 0, a = 255;
};

// Rows and columns from the top left corner of a 250 x 312 frame, end exclusive.
struct Region {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

constexpr int kFrameW = 250;
constexpr int kFrameH = 312;

inline void makeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

// Writes a picture of frames.size() frames side by side; frame i paints frames[i] over region.
inline void writeStrip(const std::string& file, const std::vector<Colour>& frames, Region region,
                       int frameW = kFrameW, int frameH = kFrameH) {
  const int width = frameW * static_cast<int>(frames.size());
  std::vector<unsigned char> data(static_cast<size_t>(width) * frameH * 4, 0);
  for (size_t f = 0; f < frames.size(); ++f) {
    for (int y = 0; y < frameH; ++y) {
      for (int x = 0; x < frameW; ++x) {
        if (!region.contains(x, y)) continue;
        unsigned char* p = &data[(static_cast<size_t>(y) * width + f * frameW + x) * 4];
        p[0] = static_cast<unsigned char>(frames[f].r);
        p[1] = static_cast<unsigned char>(frames[f].g);
        p[2] = static_cast<unsigned char>(frames[f].b);
        p[3] = static_cast<unsigned char>(frames[f].a);
      }
    }
  }
  makeFolders(file);
  engine::Image* image = new engine::Image();
  image->initWithRawData(data.data(), data.size(), width, frameH, true);
  image->saveToFile(file);
  image->release();
}

inline void writePicture(const std::string& file, Colour c, Region region) {
  writeStrip(file, {c}, region);
}

// A strip of four shades of the colour (frame i darker by i x 51 in its strongest channel).
inline std::vector<Colour> shades(Colour c) {
  std::vector<Colour> out;
  for (int i = 0; i < 4; ++i) {
    Colour s = c;
    int* strongest = s.r >= s.g && s.r >= s.b ? &s.r : (s.g >= s.b ? &s.g : &s.b);
    *strongest -= 51 * i;
    out.push_back(s);
  }
  return out;
}

// The part regions.
const Region kFull{0, 0, kFrameW, kFrameH};
const Region kHairRegion{0, 0, kFrameW, 150};
const Region kEffRegion{0, 100, 125, 200};
const Region kHeadRegion{0, 40, kFrameW, 90};
const Region kGlassRegion{125, 90, kFrameW, 130};
const Region kClothRegion{0, 200, kFrameW, kFrameH};
const Region kWeaponRegion{0, 250, 60, kFrameH};

// Colours of the pictures.
const Colour kDefaultFace{255, 0, 0};
const Colour kDefaultHairB{0, 255, 0};
const Colour kDefaultHairA{0, 136, 0};
const Colour kDefaultCloth{0, 0, 255};
const Colour kFace{255, 204, 204};
const Colour kHairB{255, 255, 0};
const Colour kHairA{136, 136, 0};
const Colour kHead{255, 0, 255};
const Colour kGlass{0, 255, 255};
const Colour kEff{255, 136, 0};
const Colour kCloth{0, 0, 136};
const Colour kSet{136, 0, 255};
const Colour kWeapon{68, 68, 68};
const Colour kWing{17, 34, 51};

// Writes the default pictures of both sexes and the worn items "hat", "hat2", "hair", "glass",
// "eff", "face", "set", "cloth", "gun" and "wing" (sex 1) under root.
inline void writeAvatarPictures(const std::string& root) {
  const std::string r = root + "/";
  writePicture(r + "Items/23/show.png", Colour{0, 0, 0, 0}, kFull);
  writePicture(r + "avatar/wing/default.png", Colour{255, 255, 255}, Region{0, 0, 60, 60});
  for (const char* sex : {"1", "2"}) {
    const std::string s = sex;
    writePicture(r + "Items/24/" + s + "/default/1/show.png", kDefaultCloth, kClothRegion);
    writeStrip(r + "Items/27/" + s + "/default/1/show.png", shades(kDefaultFace), kFull);
    writePicture(r + "Items/25/" + s + "/default/1/B/show.png", kDefaultHairB, kHairRegion);
    writePicture(r + "Items/25/" + s + "/default/1/A/show.png", kDefaultHairA, kHairRegion);
  }
  writePicture(r + "Items/23/1/hat/1/show.png", kHead, kHeadRegion);
  writePicture(r + "Items/23/1/hat2/1/show.png", kHead, kHeadRegion);
  writePicture(r + "Items/25/1/hair/1/B/show.png", kHairB, kHairRegion);
  writePicture(r + "Items/25/1/hair/1/A/show.png", kHairA, kHairRegion);
  writePicture(r + "Items/26/1/glass/1/show.png", kGlass, kGlassRegion);
  writePicture(r + "Items/28/1/eff/1/show.png", kEff, kEffRegion);
  writeStrip(r + "Items/27/1/face/1/show.png", shades(kFace), kFull);
  writeStrip(r + "Items/29/1/set/1/show.png", shades(kSet), kFull);
  writePicture(r + "Items/24/1/cloth/1/show.png", kCloth, kClothRegion);
  writePicture(r + "Items/21/1/gun/show.png", kWeapon, kWeaponRegion);
  writeStrip(r + "Items/30/1/wing/icon.png", {kWing}, Region{0, 0, 60, 60}, 60, 60);
  for (const char* ring : {"bg_1", "bg_2", "bg_3_1", "bg_3_2", "bg_4_1", "bg_4_2", "bg_5_1", "bg_5_2"}) {
    writeStrip(r + "avatar/ring/" + ring + ".png", {Colour{255, 255, 255}}, Region{0, 0, 8, 8}, 8, 8);
  }
  writeStrip(r + "ui/public/icon/1.png", {Colour{255, 255, 255}}, Region{0, 0, 8, 8}, 8, 8);
  // The round-head mask: an opaque disc of radius 80 in a transparent 200 x 200 square.
  {
    const int n = 200;
    std::vector<unsigned char> data(n * n * 4, 0);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const int dx = x - n / 2, dy = y - n / 2;
        if (dx * dx + dy * dy <= 80 * 80) {
          unsigned char* p = &data[(static_cast<size_t>(y) * n + x) * 4];
          p[0] = p[1] = p[2] = p[3] = 255;
        }
      }
    }
    makeFolders(r + "avatar/avatar_hole.png");
    engine::Image* image = new engine::Image();
    image->initWithRawData(data.data(), data.size(), n, n, true);
    image->saveToFile(r + "avatar/avatar_hole.png");
    image->release();
  }
}

// A temporary folder holding the avatar pictures, on the file utilities' search paths while it
// lives.
class PictureFolder {
 public:
  PictureFolder() {
    char name[] = "/tmp/velmor-avatar-XXXXXX";
    m_path = ::mkdtemp(name) ? name : "/tmp";
    writeAvatarPictures(m_path);
    m_saved = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({m_path + "/"});
  }
  ~PictureFolder() {
    engine::FileUtils::getInstance()->setSearchPaths(m_saved);
    std::system(("rm -rf '" + m_path + "'").c_str());
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  std::vector<std::string> m_saved;
};

// The cached texture of a picture (null when it is not cached).
inline engine::Texture2D* cached(const std::string& picture) {
  return engine::TextureCache::getInstance()->textureForKey(picture);
}

}  // namespace avatar_test
