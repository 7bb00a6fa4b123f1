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

  Image();
  ~Image() override;

  static Image* create();

  // Reads the file through the engine's file utilities (search paths apply) and decodes it; the
  // kind is taken from the data.
  bool initWithImageFile(const std::string& path);
  // Decodes a picture held in memory. UNKNOWN looks at the data's signature; a named kind must
  // match the data.
  bool initWithImageData(const unsigned char* data, size_t length, Format format = Format::UNKNOWN);

  const unsigned char* getData() const { return m_data.empty() ? nullptr : m_data.data(); }
  size_t getDataLen() const { return m_data.size(); }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  bool hasAlpha() const { return m_hasAlpha; }
  int getBitsPerComponent() const { return 8; }
  int getBitsPerPixel() const { return m_hasAlpha ? 32 : 24; }
  int getBytesPerPixel() const { return m_hasAlpha ? 4 : 3; }
  Format getFileType() const { return m_fileType; }

  // The kind that the data's first bytes announce, UNKNOWN when none.
  static Format detectFormat(const unsigned char* data, size_t length);

  // True when a picture of this size may be decoded; logs the refusal otherwise.
  static bool isSizeAccepted(uint64_t width, uint64_t height);

 private:
  friend struct ImageDecoders;

  void clear();
  // Sizes the pixel buffer for width x height pixels of 3 or 4 bytes; false (logged) when refused.
  bool allocate(uint32_t width, uint32_t height, bool alpha);

  bool decodePNG(const unsigned char* data, size_t length);
  bool decodeJPEG(const unsigned char* data, size_t length);
  bool decodeTIFF(const unsigned char* data, size_t length);

  std::vector<unsigned char> m_data;
  int m_width = 0;
  int m_height = 0;
  bool m_hasAlpha = false;
  Format m_fileType = Format::UNKNOWN;
};

}  // namespace engine
