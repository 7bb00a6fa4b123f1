// velmor-atlas: packs pictures into one atlas picture and its property list of sprite frames.
//
//   velmor-atlas OUT.png OUT.plist NAME=PICTURE[:rotate] ...
//
// Every picture is trimmed of fully transparent rows and columns at its borders; the frame keeps
// the original size ("sourceSize") and where the trimmed part sat ("offset": from the original
// centre to the trimmed centre, y up). ":rotate" stores the trimmed part turned 90 degrees
// clockwise ("rotated" true). Frames go on one row, 2 pixels apart. The property list names the
// atlas picture by its file name.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace {

struct Entry {
  std::string name;
  engine::Image* image = nullptr;
  bool rotate = false;
  int left = 0, top = 0, width = 0, height = 0;  // trimmed part, in the picture
  int x = 0;                                     // where it goes in the atlas
};

unsigned char alphaAt(const engine::Image* image, int x, int y) {
  if (!image->hasAlpha()) return 255;
  return image->getData()[(static_cast<size_t>(y) * image->getWidth() + x) * 4 + 3];
}

void trim(Entry& e) {
  const int w = e.image->getWidth(), h = e.image->getHeight();
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (alphaAt(e.image, x, y) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) {  // all transparent: keep one pixel
    minX = minY = maxX = maxY = 0;
  }
  e.left = minX;
  e.top = minY;
  e.width = maxX - minX + 1;
  e.height = maxY - minY + 1;
}

// RGBA of a picture pixel (RGB pictures opaque).
void pixel(const engine::Image* image, int x, int y, unsigned char out[4]) {
  const int bpp = image->getBytesPerPixel();
  const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * bpp;
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
  out[3] = bpp == 4 ? p[3] : 255;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: velmor-atlas OUT.png OUT.plist NAME=PICTURE[:rotate] ...\n");
    return 2;
  }
  const std::string outPicture = argv[1], outList = argv[2];
  std::vector<Entry> entries;
  auto finish = [&entries](int status) {
    for (Entry& e : entries) e.image->release();
    return status;
  };
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::fprintf(stderr, "velmor-atlas: %s is not NAME=PICTURE\n", arg.c_str());
      return finish(2);
    }
    Entry e;
    e.name = arg.substr(0, eq);
    std::string path = arg.substr(eq + 1);
    const std::string rotateSuffix = ":rotate";
    if (path.size() > rotateSuffix.size() &&
        path.compare(path.size() - rotateSuffix.size(), rotateSuffix.size(), rotateSuffix) == 0) {
      e.rotate = true;
      path.resize(path.size() - rotateSuffix.size());
    }
    e.image = new engine::Image();
    if (!e.image->initWithImageFile(path)) {
      std::fprintf(stderr, "velmor-atlas: cannot read %s\n", path.c_str());
      e.image->release();
      return finish(1);
    }
    trim(e);
    entries.push_back(e);
  }
  int atlasWidth = 0, atlasHeight = 0;
  for (Entry& e : entries) {
    e.x = atlasWidth;
    const int w = e.rotate ? e.height : e.width, h = e.rotate ? e.width : e.height;
    atlasWidth += w + 2;
    atlasHeight = std::max(atlasHeight, h);
  }
  std::vector<unsigned char> atlas(static_cast<size_t>(atlasWidth) * atlasHeight * 4, 0);
  for (const Entry& e : entries) {
    for (int y = 0; y < e.height; ++y) {
      for (int x = 0; x < e.width; ++x) {
        // Turned clockwise: the part's column x becomes row x, its last row the first column.
        const int ax = e.rotate ? e.x + (e.height - 1 - y) : e.x + x;
        const int ay = e.rotate ? x : y;
        pixel(e.image, e.left + x, e.top + y, &atlas[(static_cast<size_t>(ay) * atlasWidth + ax) * 4]);
      }
    }
  }
  engine::Image* out = new engine::Image();
  const bool saved = out->initWithRawData(atlas.data(), atlas.size(), atlasWidth, atlasHeight,
                                          true) &&
                     out->saveToFile(outPicture);
  out->release();
  if (!saved) {
    std::fprintf(stderr, "velmor-atlas: cannot write %s\n", outPicture.c_str());
    return finish(1);
  }
  std::ofstream list(outList);
  list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const Entry& e : entries) {
    const int w = e.image->getWidth(), h = e.image->getHeight();
    // Twice the offset, so that halves stay exact: centre of the part minus centre of the whole.
    const int offsetX2 = 2 * e.left + e.width - w;
    const int offsetY2 = h - (2 * e.top + e.height);
    char offset[64];
    std::snprintf(offset, sizeof offset, "{%g,%g}", offsetX2 / 2.0, offsetY2 / 2.0);
    list << "    <key>" << e.name << "</key>\n    <dict>\n"
         << "      <key>frame</key><string>{{" << e.x << ",0},{" << e.width << "," << e.height
         << "}}</string>\n"
         << "      <key>offset</key><string>" << offset << "</string>\n"
         << "      <key>rotated</key>" << (e.rotate ? "<true/>" : "<false/>") << "\n"
         << "      <key>sourceSize</key><string>{" << w << "," << h << "}</string>\n"
         << "    </dict>\n";
  }
  list << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>"
       << baseName(outPicture) << "</string>\n  </dict>\n</dict>\n</plist>\n";
  list.close();
  if (!list) {
    std::fprintf(stderr, "velmor-atlas: cannot write %s\n", outList.c_str());
    return finish(1);
  }
  return finish(0);
}
