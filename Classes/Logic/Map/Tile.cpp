#include "Classes/Logic/Map/Tile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

namespace {

// The picture kind told by the file name, as the terrain files are named.
engine::Image::Format formatFromName(const char* fileName) {
  std::string lower(fileName);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find(".png") != std::string::npos) return engine::Image::Format::PNG;
  if (lower.find(".jpg") != std::string::npos || lower.find(".jpeg") != std::string::npos) {
    return engine::Image::Format::JPEG;
  }
  if (lower.find(".tif") != std::string::npos) return engine::Image::Format::TIFF;
  return engine::Image::Format::UNKNOWN;
}

}  // namespace

Tile::Tile() { engine::log("tile init"); }

Tile::~Tile() {
  engine::log("tile exit");
  delete[] m_data;
}

bool Tile::loadPicture(const char* fileName, engine::Image* image, int* kind) {
  if (!fileName) {
    ENGINE_ASSERT(false, "TextureCache: fileimage MUST not be NULL");
    return false;
  }
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(fileName);
  unsigned long size = 0;
  unsigned char* fileData = files->getFileData(fullPath, "rb", &size);
  engine::log("%s   ----- size: %d", fullPath.c_str(), static_cast<int>(size));
  const engine::Image::Format format = formatFromName(fileName);
  if (kind) *kind = static_cast<int>(format);
  const bool decoded = fileData && image->initWithImageData(fileData, size, format);
  delete[] fileData;
  return decoded;
}

bool Tile::init(const char* fileName, bool digable) {
  engine::Image image;
  int format = 0;
  if (!loadPicture(fileName, &image, &format)) return false;

  const int width = image.getWidth();
  const int height = image.getHeight();
  const int bytesPerRow = width / 8 + 1;
  // The decoder bounds the picture size, so this product stays far below the int range.
  unsigned char* bits = new unsigned char[static_cast<size_t>(bytesPerRow) * height]();

  engine::log("the bpp:%d  width:%d  height:%d  a:%d  format:%d", image.getBitsPerPixel(), width,
              height, image.hasAlpha() ? 1 : 0, format);
  engine::log("bw:%d bh:%d", bytesPerRow, height);

  const unsigned char* pixels = image.getData();
  if (image.hasAlpha()) {
    for (int r = 0; r < height; ++r) {
      const unsigned char* p = pixels + static_cast<size_t>(r) * width * 4;
      unsigned char* row = bits + static_cast<size_t>(r) * bytesPerRow;
      for (int c = 0; c < width; ++c, p += 4) {
        if (p[3] > 100) row[c >> 3] |= static_cast<unsigned char>(0x80 >> (c & 7));
      }
    }
  } else {
    engine::log("-------------load map error-------------");
    for (int r = 0; r < height; ++r) {
      const unsigned char* p = pixels + static_cast<size_t>(r) * width * 3;
      unsigned char* row = bits + static_cast<size_t>(r) * bytesPerRow;
      for (int c = 0; c < width; ++c, p += 3) {
        if (p[0] > 122 || p[1] > 122 || p[2] > 122) {
          row[c >> 3] |= static_cast<unsigned char>(0x80 >> (c & 7));
        }
      }
    }
  }

  delete[] m_data;
  m_data = bits;
  m_digable = digable;
  m_width = width;
  m_height = height;
  m_bh = height;
  m_bw = bytesPerRow;
  m_bounds.setRect(0, 0, width, height);
  return true;
}

bool Tile::isRectangleEmptyQuick(Rectangle rect) const {
  return cornersEmpty(rect.x, rect.y, rect.width, rect.height);
}

bool Tile::cornersEmpty(int x, int y, int width, int height) const {
  // Clipped to the bounds (0, 0, m_width, m_height) as Rectangle::intersect does.
  int right = x + width < m_width ? x + width : m_width;
  int top = y + height < m_height ? y + height : m_height;
  int left = x > 0 ? x : 0;
  int bottom = y > 0 ? y : 0;
  if (right < left || top < bottom) right = top = left = bottom = 0;
  const int topRow = m_height - top;
  const int bottomRow = m_height - bottom;
  return isEmpty(right, topRow) && isEmpty(left, topRow) && isEmpty(right, bottomRow) &&
         isEmpty(left, bottomRow);
}

bool Tile::isYLineEmpty(int column, int row, int count) const {
  if (column < 0 || column >= m_width || count <= 0) return true;
  const int first = row > 0 ? row : 0;
  // Rows counted from the given row; rows above the bitmap are outside it.
  const long long endLong = static_cast<long long>(first) + count;
  const int end = endLong < m_height ? static_cast<int>(endLong) : m_height;
  for (int r = first; r < end; ++r) {
    if (!isEmpty(column, r)) return false;
  }
  return true;
}

void Tile::remove(int left, int top, const Tile* brush) {
  if (!brush || !brush->m_data || !m_data) return;
  Rectangle area(brush->m_bounds);
  area.offset(left, top);
  area.intersect(m_bounds);
  if (area.width <= 0 || area.height <= 0) return;

  // Target byte t takes brush bits from brush bytes t - q (shifted right by s) and t - q - 1
  // (its spill, shifted left by 8 - s), where left = 8 * q + s with 0 <= s < 8.
  const int s = ((left % 8) + 8) % 8;
  const int q = (left - s) / 8;
  const int firstByte = area.x >> 3;
  const int lastByte = (area.getMaxX() - 1) >> 3;
  const int brushBytes = brush->m_bw;
  // firstByte >= q, so the first brush byte index is never negative.
  const int firstBrushByte = firstByte - q;
  for (int r = area.y; r < area.getMaxY(); ++r) {
    const unsigned char* brushRow = brush->m_data + static_cast<size_t>(r - top) * brushBytes;
    unsigned char* row = m_data + static_cast<size_t>(r) * m_bw;
    unsigned int previous = firstBrushByte > 0 ? brushRow[firstBrushByte - 1] : 0;
    for (int t = firstByte, b = firstBrushByte; t <= lastByte; ++t, ++b) {
      const unsigned int current = b < brushBytes ? brushRow[b] : 0;
      // With s = 0 the spill (previous << 8) has no bits in the low byte.
      const unsigned int cut = (current >> s) | ((previous << (8 - s)) & 0xFFu);
      row[t] &= static_cast<unsigned char>(~cut);
      previous = current;
    }
  }
}

void Tile::dig(int column, int row, const Tile* brush, const Tile* secondBrush) {
  (void)secondBrush;
  if (!brush || !m_digable) return;
  remove(column - brush->m_width / 2, row - brush->m_height / 2, brush);
}

void Tile::printfPic() const {
  std::string line;
  for (int r = 0; r < m_height; ++r) {
    line.assign(static_cast<size_t>(m_width), '0');
    for (int c = 0; c < m_width; ++c) {
      if (!isEmpty(c, r)) line[static_cast<size_t>(c)] = '1';
    }
    engine::log("%s", line.c_str());
  }
}

}  // namespace logic
}  // namespace zef
