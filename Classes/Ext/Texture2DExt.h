#pragma once

#include <string>

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/render/Texture2D.h"

namespace Kestro {
namespace Ext {

class ImageExt;
struct FontDefinition;

// The texture of a rendered text: turns a FontDefinition into the Android side's full
// text-bitmap request and uploads the returned picture. It is an engine texture, so sprites and
// batch nodes draw it like their own.
class Texture2DExt : public engine::Texture2D {
 public:
  // The text path. Sets the definition's m_hasRichText when the stroke or the gradient is on or
  // the text holds "<font>" or "</font>", and ends its gradient list with "," (both written into
  // the caller's definition). False for an unsupported vertical alignment (assertion "Not
  // supported alignment format!"), a failed request or a picture that cannot be uploaded.
  bool initWithString(const char* text, FontDefinition* definition);
  // A white text without effects, the size truncated.
  bool initWithString(const char* text, const char* fontName, float fontSize,
                      const engine::Size& dimensions, int hAlignment, int vAlignment);
  // No box, centred, top.
  bool initWithString(const char* text, const char* fontName, float fontSize);

  // Uploads a picture. Larger than the maximum texture size: a warning, false. With alpha it is
  // converted to the default alpha pixel format, without alpha uploaded as RGB888 (8 bits or
  // more a component) or RGB565. The premultiplied flag follows the picture.
  bool initWithImage(ImageExt* image);

  // Picture files through the engine's loaders: PVR (uncompressed formats, every level; PVRTC
  // has no upload on this GL and is refused), premultiplied as PVRImagesHavePremultipliedAlpha
  // says; ETC1 (PKM files), premultiplied. A failure logs the path.
  bool initWithPVRFile(const char* path);
  bool initWithETCFile(const char* path);
  static void PVRImagesHavePremultipliedAlpha(bool premultiplied);
  static bool PVRImagesHavePremultipliedAlphaEnabled();

  // The alignment code of the Android request for a definition's alignments; -1 for an
  // unsupported vertical alignment.
  static int alignmentCode(int hAlignment, int vAlignment);
  // The unpack alignment of rows of that many bytes (8, 4, 2 or 1).
  static int unpackAlignmentForRow(unsigned int rowBytes);

  // Draws the texture by itself (outside the renderer's batches) with its shader program, as a
  // strip of four vertices: from the point, its content size in pixels; or over the rectangle.
  // Texture coordinates run from 0 to max S and max T, the first row of pixels at the top.
  void drawAtPoint(const engine::Point& point);
  void drawInRect(const engine::Rect& rect);

  // Frees a buffer of the system allocator (malloc); keepData hands a buffer back unchanged.
  static void releaseData(void* data);
  static void* keepData(void* data, unsigned int length);

  // Bits per pixel of a format as the table of formats has them (RGB888: 32, though uploaded
  // as 24). An unknown format: the assertion "unrecognized pixel format", a log line and
  // (unsigned) -1. Without a format: this texture's.
  static unsigned int bitsPerPixelForFormat(PixelFormat format);
  unsigned int bitsPerPixelForFormat() const;
  // The name of this texture's pixel format ("RGBA8888" ...). An unknown format: the assertion
  // "unrecognized pixel format", a log line and null.
  const char* stringForFormat() const;
  static const char* stringForFormat(PixelFormat format);

  std::string description() const;
};

}  // namespace Ext
}  // namespace Kestro
