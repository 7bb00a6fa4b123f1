#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

namespace Kestro {
namespace Ext {

// A picture of the text-rendering extension: a text bitmap drawn by the Android side, or a
// picture decoded from PNG, JPEG, TIFF or raw RGBA data (libpng, libjpeg, libtiff), which it can
// also save as PNG or JPEG.
//
// The pixel data hold rows from the top, 8 bits per component: 4 bytes a pixel R, G, B, A (has
// alpha) or 3 bytes R, G, B. Text bitmaps and decoded pictures with alpha are premultiplied.
// Width and height are 16-bit: a picture larger than 65535 on a side is refused before anything
// is allocated. Every init call starts from an empty picture and fails with false, logged.
class ImageExt : public engine::Ref {
 public:
  // The engine's picture format codes.
  enum EImageFormat {
    kFmtJpg = 0,
    kFmtPng = 1,
    kFmtTiff = 2,
    kFmtWebp = 3,
    kFmtRawData = 4,
    kFmtUnKnown = 5,
  };

  // Largest side the 16-bit fields hold.
  static constexpr int kMaxSide = 65535;

  ImageExt();
  ~ImageExt() override;

  virtual unsigned short getWidth() const { return m_nWidth; }
  virtual unsigned short getHeight() const { return m_nHeight; }
  virtual int getBitsPerComponent() const { return m_nBitsPerComponent; }

  unsigned char* getData() { return m_pData; }
  const unsigned char* getData() const { return m_pData; }
  // Bytes of pixel data: width x height x (4 with alpha, else 3).
  size_t getDataLen() const;
  bool hasAlpha() const { return m_bHasAlpha; }
  bool isPremultipliedAlpha() const { return m_bPreMulti; }

  // Decoding. The file forms read the whole file (the first through the engine's search paths,
  // the second from the full path it is given) and decode it with initWithImageData.
  bool initWithImageFile(const char* path, EImageFormat format = kFmtUnKnown);
  bool initWithImageFileThreadSafe(const char* fullPath, EImageFormat format = kFmtUnKnown);
  // JPEG, PNG and TIFF decode; WebP is refused; raw data are width x height RGBA pixels (at
  // least width x height x 4 bytes); kFmtUnKnown recognises the data by their first bytes.
  bool initWithImageData(const void* data, long dataLen, EImageFormat format = kFmtUnKnown,
                         int width = 0, int height = 0, int bitsPerComponent = 8);

  // Saves as PNG when the path holds ".png" (any case), as JPEG when it holds ".jpg"; any other
  // path gives false. toRGB drops the alpha channel of a PNG (JPEG never has one).
  bool saveToFile(const char* path, bool toRGB = true);

  // Text bitmaps from the Android side (ImageExt_android.cpp). The plain request: box, alignment
  // code (high hex digit vertical 1 top, 2 bottom, 3 centre; low digit horizontal 1 left,
  // 2 right, 3 centre), font and size.
  bool initWithString(const char* text, int width = 0, int height = 0, int alignCode = 0x33,
                      const char* fontName = nullptr, int size = 0);
  // The full request with every style of the text texture.
  bool initWithStringShadowStroke(const char* text, int width, int height, int alignCode,
                                  const char* fontName, int size, float tintR, float tintG,
                                  float tintB, bool shadow, float shadowOffsetX,
                                  float shadowOffsetY, float shadowOpacity, float shadowBlur,
                                  bool stroke, float strokeR, float strokeG, float strokeB,
                                  float strokeSize, bool glow, unsigned char glowR,
                                  unsigned char glowG, unsigned char glowB, float glowSize,
                                  bool gradient, bool bold, std::string gradientColors,
                                  float contentScaleFactor, float lineSpacing, bool richText);

 protected:
  bool _initWithPngData(const unsigned char* data, size_t length);
  bool _initWithJpgData(const unsigned char* data, size_t length);
  bool _initWithTiffData(const unsigned char* data, size_t length);
  bool _initWithRawData(const unsigned char* data, size_t length, int width, int height,
                        int bitsPerComponent);
  bool _saveImageToPNG(const char* path, bool toRGB);
  bool _saveImageToJPG(const char* path);

  // Frees the pixels and zeroes every field.
  void clear();
  // A new zeroed pixel buffer for width x height pixels of 3 or 4 bytes; false (logged, nothing
  // allocated) for an empty picture, a side over 65535 or more pixels than a picture may have.
  bool allocate(unsigned long width, unsigned long height, bool alpha);
  // Takes over a malloc'ed RGBA buffer of width x height pixels (a text bitmap).
  void adoptTextBitmap(unsigned char* pixels, int width, int height);

  unsigned short m_nWidth = 0;
  unsigned short m_nHeight = 0;
  int m_nBitsPerComponent = 0;
  unsigned char* m_pData = nullptr;  // malloc'ed, owned
  bool m_bHasAlpha = false;
  bool m_bPreMulti = false;

 private:
  friend struct ImageExtCodecs;
  ImageExt(const ImageExt&) = delete;
  ImageExt& operator=(const ImageExt&) = delete;
};

// Turns each 32-bit pixel A, R, G, B into R, G, B, A (as a little-endian word, a right rotation
// by 8 bits).
void swapAlphaChannelExt(unsigned int* pixels, unsigned int count);

}  // namespace Ext
}  // namespace Kestro
