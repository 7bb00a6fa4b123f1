#pragma once

#include "Classes/Logic/Rectangle.h"

namespace engine {
class Image;
}

namespace zef {
namespace logic {

class Map;

// One terrain layer as a bitmap of one bit per pixel, built from a picture: a set bit is solid.
// Image coordinates: column 0 at the left, row 0 the top row. Pixel (c, r) is bit 7 - c % 8 of
// byte r * m_bw + c / 8; bits of a row beyond the width stay 0.
class Tile {
 public:
  Tile();
  ~Tile();
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  // Loads the picture and builds the bitmap: with alpha a pixel is solid when alpha > 100,
  // without alpha when any of red, green and blue is above 122.
  bool init(const char* fileName, bool digable);

  // Reads a terrain picture (name resolved by the engine's file utilities; kind told by the
  // lower-cased name: ".png", ".jpg"/".jpeg", ".tif"/".tiff", else left to the decoder) and
  // decodes it to 8 bits per component. kind receives the kind taken from the name.
  static bool loadPicture(const char* fileName, engine::Image* image, int* kind);

  // Points outside the bitmap are empty.
  bool isEmpty(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height || !m_data) return true;
    return (m_data[row * m_bw + (column >> 3)] & (0x80 >> (column & 7))) == 0;
  }
  // Tests the four corners of a map-space rectangle (y upward), clipped to the layer.
  bool isRectangleEmptyQuick(Rectangle rect) const;
  bool isYLineEmpty(int column, int row, int count) const;

  // Clears every solid brush pixel, the brush's top-left corner placed at (left, top).
  void remove(int left, int top, const Tile* brush);
  // Centres the brush on (column, row) when this layer may be dug. secondBrush is not used.
  void dig(int column, int row, const Tile* brush, const Tile* secondBrush);

  // The bitmap to the log, a line per row: "1" solid, "0" empty.
  void printfPic() const;

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  int getBytesPerRow() const { return m_bw; }
  bool getDigable() const { return m_digable; }
  const Rectangle& getBounds() const { return m_bounds; }
  const unsigned char* getData() const { return m_data; }

 private:
  friend class Map;
  // isRectangleEmptyQuick on the four values, without copying a rectangle.
  bool cornersEmpty(int x, int y, int width, int height) const;

  int m_bh = 0;
  int m_bw = 0;
  unsigned char* m_data = nullptr;
  bool m_digable = false;
  int m_height = 0;
  Rectangle m_bounds;
  int m_width = 0;
};

}  // namespace logic
}  // namespace zef
