#include "Classes/Logic/Map/MapData.h"

#include <algorithm>
#include <string>

#include "Classes/Logic/Map/Tile.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

namespace {

size_t maskBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // Every pixel has its bit: the count is rounded up.
  return (static_cast<size_t>(width) * static_cast<size_t>(height) + 7) / 8;
}

bool maskEmptyAt(const MapData::Mask& mask, int width, int height, int column, int row) {
  if (column < 0 || row < 0 || column >= width || row >= height) return true;
  const size_t i = static_cast<size_t>(row) * width + column;
  if (i / 8 >= mask.size()) return true;
  return (mask[i / 8] >> (i % 8)) & 1;
}

// Value (1 solid, 0 empty) of the map-space point (x, y) of a mask; 0 outside it.
int pointValue(const MapData::Mask& mask, const MapData::PicMap& size, int x, int y) {
  if (x < 0 || x >= size.first || y > size.second) return 0;
  const int row = size.second - y;
  if (row < 0 || row >= size.second) return 0;
  return maskEmptyAt(mask, size.first, size.second, x, row) ? 0 : 1;
}

// "%s/%s" of folder and name, never cut short.
std::string joinPath(const char* folder, const char* name) {
  return std::string(folder) + "/" + name;
}

}  // namespace

MapData::MapData() : m_mapSize(0, 0), m_deadSize(0, 0), m_brushSize(0, 0) {}

MapData::~MapData() = default;

bool MapData::init(const char* folder) {
  if (!folder) {
    ENGINE_ASSERT(false, "MAP IMAGE PATH CAN NOT NULL");
    return false;
  }
  std::pair<PicMap, Mask> fore = loadMapData(joinPath(folder, "fore.png").c_str());
  m_mapSize = fore.first;
  m_mapMask.swap(fore.second);
  if (m_mapMask.empty()) {
    engine::log("MapData: no terrain picture in %s", folder);
    return false;
  }

  const std::string deadPath = joinPath(folder, "dead.png");
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (files->isFileExist(files->fullPathForFilename(deadPath))) {
    std::pair<PicMap, Mask> dead = loadMapData(deadPath.c_str());
    m_deadSize = dead.first;
    m_deadMask.swap(dead.second);
    if (m_deadMask.empty()) {
      // The fore mask stays loaded, but the map lacks its never-dug part: say so.
      engine::log("MapData: cannot load terrain picture %s", deadPath.c_str());
      return false;
    }
    if (m_deadSize == m_mapSize) {
      for (size_t i = 0; i < m_mapMask.size(); ++i) m_mapMask[i] &= m_deadMask[i];
    } else {
      // Pictures of different sizes meet only over the part both have.
      const int width = std::min(m_mapSize.first, m_deadSize.first);
      const int height = std::min(m_mapSize.second, m_deadSize.second);
      for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
          if (!maskEmptyAt(m_deadMask, m_deadSize.first, m_deadSize.second, c, r)) {
            const size_t i = static_cast<size_t>(r) * m_mapSize.first + c;
            m_mapMask[i / 8] &= static_cast<unsigned char>(~(1u << (i % 8)));
          }
        }
      }
    }
  }
  engine::log("W=%d,H=%d", m_mapSize.first, m_mapSize.second);
  return true;
}

std::pair<MapData::PicMap, MapData::Mask> MapData::loadMapData(const char* file) {
  std::pair<PicMap, Mask> result(PicMap(0, 0), Mask());
  engine::Image image;
  if (!Tile::loadPicture(file, &image, nullptr)) return result;

  const int width = image.getWidth();
  const int height = image.getHeight();
  Mask mask(maskBytes(width, height), 0);
  const unsigned char* p = image.getData();
  const size_t pixels = static_cast<size_t>(width) * height;
  if (image.hasAlpha()) {
    for (size_t i = 0; i < pixels; ++i, p += 4) {
      if (p[3] == 0 || (p[0] > 250 && p[1] > 250 && p[2] > 250)) {
        mask[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
      }
    }
  } else {
    engine::log("Map load error!");
    for (size_t i = 0; i < pixels; ++i, p += 3) {
      if (p[0] > 250 && p[1] > 250 && p[2] > 250) {
        mask[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
      }
    }
  }
  result.first = PicMap(width, height);
  result.second.swap(mask);
  return result;
}

int MapData::getPointValue(int x, int y) const { return pointValue(m_mapMask, m_mapSize, x, y); }

void MapData::setPointValue(int x, int y, int value, PicMap size) {
  if (x < 0 || x >= size.first) return;
  const int row = size.second - y;
  if (row < 0 || row >= size.second) return;
  const size_t i = static_cast<size_t>(row) * size.first + x;
  if (i / 8 >= m_mapMask.size()) return;
  const unsigned char bit = static_cast<unsigned char>(1u << (i % 8));
  if (value != 0) {
    m_mapMask[i / 8] &= static_cast<unsigned char>(~bit);
  } else {
    m_mapMask[i / 8] |= bit;
  }
}

const unsigned char* MapData::digMap(int x, int y, const char* brushFile) {
  std::pair<PicMap, Mask> brush = loadMapData(brushFile);
  m_brushSize = brush.first;
  m_brushMask.swap(brush.second);
  const int bw = m_brushSize.first;
  const int bh = m_brushSize.second;
  engine::log("DigMap    W%d   H%d", bw, bh);
  // j starts at 1: the brush's top row (j = bh) is never reached, as the game's craters expect.
  for (int i = 0; i < bw; ++i) {
    for (int j = 1; j < bh; ++j) {
      if (pointValue(m_brushMask, m_brushSize, i, j) != 1) continue;
      const int mx = x + i - bw / 2;
      const int my = y + j - bh / 2;
      if (mx < 0 || mx >= m_mapSize.first || my <= 0 || my > m_mapSize.second) continue;
      setPointValue(mx, my, 0, m_mapSize);
    }
  }
  return getMapData();
}

void MapData::printMapData(PicMap size) const {
  std::string line;
  for (int r = 0; r < size.second; ++r) {
    line.assign(static_cast<size_t>(std::max(size.first, 0)), '-');
    for (int c = 0; c < size.first; ++c) {
      const size_t i = static_cast<size_t>(r) * size.first + c;
      const bool empty = i / 8 >= m_mapMask.size() || ((m_mapMask[i / 8] >> (i % 8)) & 1);
      if (!empty) line[static_cast<size_t>(c)] = '+';
    }
    engine::log("%d:%s", r, line.c_str());
  }
}

}  // namespace logic
}  // namespace zef
