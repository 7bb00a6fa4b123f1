#pragma once

#include <utility>
#include <vector>

namespace zef {
namespace logic {

// One combined mask of a map, built from a folder's "fore.png" and "dead.png".
// Mask layout: pixel i = row * width + column (row 0 the top row, no row padding) is bit i % 8 of
// byte i / 8; a set bit is empty, a clear bit solid. Map-space y is upward: row = height - y.
class MapData {
 public:
  // Width, then height.
  typedef std::pair<int, int> PicMap;
  typedef std::vector<unsigned char> Mask;

  MapData();
  ~MapData();

  // False without a folder, when "fore.png" does not load, or when a "dead.png" is there but
  // does not load (the fore mask then stays).
  bool init(const char* folder);

  // Decodes a picture to a mask: with alpha a pixel is empty when alpha is 0 or red, green and
  // blue are all above 250; without alpha when all three are above 250. Size (0, 0) and an
  // empty mask when the picture does not decode.
  std::pair<PicMap, Mask> loadMapData(const char* file);

  // 1 solid, 0 empty; 0 for every point outside the picture (above it too).
  int getPointValue(int x, int y) const;
  // value not 0 makes the point solid, 0 makes it empty; the point is placed with the given size.
  void setPointValue(int x, int y, int value, PicMap size);

  int getMapWidth() const { return m_mapSize.first; }
  int getMapHeight() const { return m_mapSize.second; }
  const unsigned char* getMapData() const { return m_mapMask.empty() ? nullptr : m_mapMask.data(); }
  const Mask& getMask() const { return m_mapMask; }

  // Empties the map under every solid point of the brush picture, the brush centred on (x, y).
  const unsigned char* digMap(int x, int y, const char* brushFile);

  void printMapData(PicMap size) const;

 private:
  PicMap m_mapSize;
  Mask m_mapMask;
  PicMap m_deadSize;
  Mask m_deadMask;
  PicMap m_brushSize;
  Mask m_brushMask;
};

}  // namespace logic
}  // namespace zef
