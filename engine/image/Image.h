#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A decoded picture: 8 bits per component, RGB (3 bytes a pixel) or RGBA (4 bytes a pixel, not
// premultiplied), rows from the top without padding.
//
// PNG (every colour type, bit depth, tRNS and interlacing), JPEG (baseline, progressive, grey)
// and TIFF are read from memory. Decoding errors never end the process: they are logged and the
// init call returns false, leaving the object empty.
class Image : public Ref {
 public:
  enum class Format { PNG = 0, JPEG = 1, TIFF = 2, UNKNOWN = 3 };

  // Pictures larger than this on either side, or with more pixels than kMaxPixels, are refused.
  static constexpr uint32_t kMaxSide = 32768;
  static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

  // Decoded pixels as plain data (no engine object): what a worker thread decodes into before the
  // main thread makes an Image of it.
  struct Pixels {
    std::vector<unsigned char> data;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    Format fileType = Format::UNKNOWN;

    // Sizes the buffer for width x height pixels of 3 or 4 bytes; false (logged) when refused.
    bool allocate(uint32_t width, uint32_t height, bool alpha);
  };

  Image();
  ~Image() override;

  static Image* create();

  // Reads the file through the engine's file utilities (search paths apply) and decodes it; the
  // kind is taken from the data.
  bool initWithImageFile(const std::string& path);
  // Decodes a picture held in memory. UNKNOWN looks at the data's signature; a named kind must
  // match the data.
  bool initWithImageData(const unsigned char* data, size_t length, Format format = Format::UNKNOWN);
  // Takes over decoded pixels (see decode).
  bool initWithPixels(Pixels&& pixels);
  // Copies raw pixels: width x height, 4 bytes a pixel (R, G, B, A) when hasAlpha, else 3; rows
  // from the top. False (logged) for a refused size or too little data.
  bool initWithRawData(const unsigned char* data, size_t length, int width, int height,
                       bool hasAlpha);

  // Saves the picture as PNG (the only kind written; the path must end in ".png", any case).
  // toRGB drops the alpha channel. False (logged) when the file cannot be written whole.
  bool saveToFile(const std::string& path, bool toRGB = false) const;

  // Decodes a picture held in memory into plain data, on any thread; the same rules as
  // initWithImageData. On failure out is left empty.
  static bool decode(const unsigned char* data, size_t length, Format format, Pixels& out);

  const unsigned char* getData() const {
    return m_pixels.data.empty() ? nullptr : m_pixels.data.data();
  }
  size_t getDataLen() const { return m_pixels.data.size(); }
  int getWidth() const { return m_pixels.width; }
  int getHeight() const { return m_pixels.height; }
  bool hasAlpha() const { return m_pixels.hasAlpha; }
  int getBitsPerComponent() const { return 8; }
  int getBitsPerPixel() const { return m_pixels.hasAlpha ? 32 : 24; }
  int getBytesPerPixel() const { return m_pixels.hasAlpha ? 4 : 3; }
  Format getFileType() const { return m_pixels.fileType; }

  // The kind that the data's first bytes announce, UNKNOWN when none.
  static Format detectFormat(const unsigned char* data, size_t length);

  // True when a picture of this size may be decoded; logs the refusal otherwise.
  static bool isSizeAccepted(uint64_t width, uint64_t height);

 private:
  friend struct ImageDecoders;

  void clear();

  static bool decodePNG(const unsigned char* data, size_t length, Pixels& out);
  static bool decodeJPEG(const unsigned char* data, size_t length, Pixels& out);
  static bool decodeTIFF(const unsigned char* data, size_t length, Pixels& out);

  Pixels m_pixels;
};

}  // namespace engine
