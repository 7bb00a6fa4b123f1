/*
 * Makes textures from drawn text, decoded pictures and compressed files, and draws a texture
 * straight to the screen. For a text, initWithString completes the FontDefinition, has an ImageExt
 * render it and passes the picture to initWithImage, which converts the pixels to the wanted
 * format and hands them to the base class. Both draw functions end in drawStrip, which works
 * outside the renderer's batches and so flushes them first. One flag shared by all textures says
 * whether PVR files hold premultiplied colours, and it has to be set before such a file is loaded.
 */
#include "Classes/Ext/Texture2DExt.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Classes/Ext/FontDefinition.h"
#include "Classes/Ext/ImageExt.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

namespace Kestro {
namespace Ext {

namespace {
// Read at the moment a PVR file is loaded; changing it later does not alter textures that already
// exist.
bool g_pvrHavePremultipliedAlpha = false;

using Format = engine::Texture2D::PixelFormat;

// The picture's RGBA bytes in the format (RGBA8888 and unknown formats: unchanged, empty result).
std::vector<unsigned char> convertRGBA(const unsigned char* in, size_t pixels, Format format) {
  std::vector<unsigned char> out;
  // Stores the low byte first, the order in which a little-endian processor keeps the 16-bit
  // pixels GL reads: 0xFC00 becomes 00 FC.
  auto put16 = [&out](unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  for (size_t i = 0; i < pixels; ++i, in += 4) {
    const unsigned r = in[0], g = in[1], b = in[2], a = in[3];
    switch (format) {
      case Format::RGB888:
        out.insert(out.end(), {in[0], in[1], in[2]});
        break;
      // Keeps the top 5, 6 and 5 bits. Red 255, green 128, blue 0 give 31, 32 and 0, packed as
      // 0xFC00.
      case Format::RGB565: put16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
      case Format::A8: out.push_back(in[3]); break;
      case Format::RGBA4444: put16(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4)); break;
      // Alpha shrinks to its top bit: 128 and above become opaque, 127 and below fully
      // transparent.
      case Format::RGB5A1: put16(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7)); break;
      // The empty result tells initWithImage to upload the source bytes as they are.
      default: return {};
    }
  }
  return out;
}
}  // namespace

// Packs the two alignments into the code ImageExt expects, vertical in the high hex digit and
// horizontal in the low one. Centred (1) and top (0) give 0x13; right (2) and bottom (2) give
// 0x22. An unknown vertical value gives -1, while an unknown horizontal one counts as right.
int Texture2DExt::alignmentCode(int h, int v) {
  const int low = h == 0 ? 0x1 : h == 1 ? 0x3 : 0x2;
  switch (v) {
    case 0: return 0x10 | low;
    case 1: return 0x30 | low;
    case 2: return 0x20 | low;
    default: return -1;
  }
}

// The largest alignment GL accepts that divides the row length, so that GL expects no padding
// between tightly packed rows. Five RGB888 pixels are 15 bytes and give 1, five RGB565 pixels are
// 10 bytes and give 2, and eight RGB888 pixels are 24 bytes and give 8.
int Texture2DExt::unpackAlignmentForRow(unsigned int rowBytes) {
  return rowBytes % 8 == 0 ? 8 : rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1;
}

// Writes to the caller's definition: it may turn on rich text and add a comma to the gradient
// colours. Sizes and box are not multiplied by the scale factor here, so the caller scales them
// beforehand, as LabelTTFExt does.
bool Texture2DExt::initWithString(const char* text, FontDefinition* d) {
  if (!text || !d) return false;
  const std::string s = text;
  // Stroke, gradient or a font tag in the text needs the rich text path. The flag is never cleared
  // here, so a definition used again for a plain text keeps it.
  if (d->m_stroke.m_strokeEnabled || d->m_hasGradient || s.find("<font>") != std::string::npos ||
      s.find("</font>") != std::string::npos) {
    d->m_hasRichText = true;
  }
  const int code = alignmentCode(d->m_alignment, d->m_vertAlignment);
  // Checked before the picture is created, so this return has nothing to release.
  if (code < 0) {
    ENGINE_ASSERT(false, "Not supported alignment format!");
    return false;
  }
  const FontShadow& sh = d->m_shadow;
  // Values of a disabled shadow or stroke are replaced by zeros, so leftovers in the definition do
  // not reach the renderer.
  const bool shadow = sh.m_shadowEnabled;
  const float shadowX = shadow ? sh.m_shadowOffset.width : 0;
  const float shadowY = shadow ? sh.m_shadowOffset.height : 0;
  const float shadowOpacity = shadow ? sh.m_shadowOpacity : 0;
  const float shadowBlur = shadow ? sh.m_shadowBlur : 0;
  const FontStroke& st = d->m_stroke;
  const bool stroke = st.m_strokeEnabled;
  // Stroke and fill colours go out as 0 to 1, so 255 becomes 1.0; the glow colour stays in bytes,
  // as the ImageExt call takes it.
  const float strokeR = stroke ? st.m_strokeColor.r / 255.0f : 0;
  const float strokeG = stroke ? st.m_strokeColor.g / 255.0f : 0;
  const float strokeB = stroke ? st.m_strokeColor.b / 255.0f : 0;
  const float strokeSize = stroke ? st.m_strokeSize : 0;
  ImageExt* image = new ImageExt();
  // Ends a non-empty list with exactly one added comma if it has none; a second call with the same
  // definition adds no more.
  if (!d->m_gradientColors.empty() && d->m_gradientColors.back() != ',') {
    d->m_gradientColors += ",";
  }
  const FontGlow& gl = d->m_glow;
  bool ok = image->initWithStringShadowStroke(
      text, static_cast<int>(d->m_dimensions.width), static_cast<int>(d->m_dimensions.height),
      code, d->m_fontName.c_str(), d->m_fontSize, d->m_fontFillColor.r / 255.0f,
      d->m_fontFillColor.g / 255.0f, d->m_fontFillColor.b / 255.0f, shadow, shadowX, shadowY,
      shadowOpacity, shadowBlur, stroke, strokeR, strokeG, strokeB, strokeSize, gl.m_glowEnabled,
      gl.m_glowColor.r, gl.m_glowColor.g, gl.m_glowColor.b, gl.m_glowSize, d->m_hasGradient,
      d->m_hasBold, d->m_gradientColors, engine::Director::getInstance()->getContentScaleFactor(),
      d->m_lineSpacing, d->m_hasRichText);
  if (ok) ok = initWithImage(image);
  image->release();
  return ok;
}

bool Texture2DExt::initWithString(const char* text, const char* fontName, float fontSize,
                                  const engine::Size& dimensions, int hAlignment, int vAlignment) {
  // A local definition, so the changes made by the call below stay out of the caller's sight. The
  // font size loses its fraction: 12.9 becomes 12.
  FontDefinition d;
  d.m_fontName = fontName ? fontName : "";
  d.m_fontSize = static_cast<int>(fontSize);
  d.m_dimensions = dimensions;
  d.m_alignment = hAlignment;
  d.m_vertAlignment = vAlignment;
  return initWithString(text, &d);
}

bool Texture2DExt::initWithString(const char* text, const char* fontName, float fontSize) {
  return initWithString(text, fontName, fontSize, engine::Size(0, 0), 1, 0);
}

bool Texture2DExt::initWithImage(ImageExt* image) {
  if (!image) {
    engine::log("Texture2DExt: cannot make a texture without a picture");
    return false;
  }
  const unsigned width = image->getWidth(), height = image->getHeight();
  const unsigned maxSize = getMaxTextureSize();
  // A picture over the limit on either side is refused, not scaled down, so a very long text in
  // one line can fail here.
  if (width > maxSize || height > maxSize) {
    engine::log("Texture2DExt: WARNING: picture (%u x %u) is bigger than the supported %u x %u",
                width, height, maxSize, maxSize);
    return false;
  }
  if (!image->getData() || width == 0 || height == 0) {
    engine::log("Texture2DExt: cannot make a texture of an empty picture");
    return false;
  }
  const engine::Size size(static_cast<float>(width), static_cast<float>(height));
  const size_t pixels = static_cast<size_t>(width) * height;
  bool ok;
  if (image->hasAlpha()) {
    const Format format = defaultAlphaPixelFormat();
    // This buffer ends with the block, so initWithData must be finished with the bytes when it
    // returns.
    std::vector<unsigned char> converted = convertRGBA(image->getData(), pixels, format);
    ok = initWithData(converted.empty() ? image->getData() : converted.data(), format, width,
                      height, size);
  } else if (image->getBitsPerComponent() >= 8) {
    // Without alpha the picture already holds 3 bytes a pixel, just as RGB888 wants them.
    ok = initWithData(image->getData(), Format::RGB888, width, height, size);
  } else {
    // Pictures of fewer than 8 bits per component are packed to 2 bytes a pixel, in the same
    // layout and byte order as convertRGBA gives for RGB565.
    std::vector<unsigned char> out;
    const unsigned char* in = image->getData();
    for (size_t i = 0; i < pixels; ++i, in += 3) {
      const unsigned v = ((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3);
      out.push_back(static_cast<unsigned char>(v & 0xFF));
      out.push_back(static_cast<unsigned char>(v >> 8));
    }
    ok = initWithData(out.data(), Format::RGB565, width, height, size);
  }
  // Set after the upload has succeeded, so that blending matches the way the picture's colours
  // were stored.
  if (ok) setPremultipliedAlpha(image->isPremultipliedAlpha());
  return ok;
}

bool Texture2DExt::initWithPVRFile(const char* path) {
  if (path && Texture2D::initWithPVRFile(path)) {
    // Taken from the shared setting, not from the file.
    setPremultipliedAlpha(g_pvrHavePremultipliedAlpha);
    return true;
  }
  engine::log("Texture2DExt: the PVR picture %s could not be loaded", path ? path : "(null)");
  return false;
}

bool Texture2DExt::initWithETCFile(const char* path) {
  if (path && Texture2D::initWithETCFile(path)) return true;
  engine::log("Texture2DExt: the ETC picture %s could not be loaded", path ? path : "(null)");
  return false;
}

void Texture2DExt::PVRImagesHavePremultipliedAlpha(bool premultiplied) {
  g_pvrHavePremultipliedAlpha = premultiplied;
}

bool Texture2DExt::PVRImagesHavePremultipliedAlphaEnabled() { return g_pvrHavePremultipliedAlpha; }

namespace {
// The four corners as a strip (lower left, lower right, upper left, upper right) with their
// texture coordinates; the first row of pixels is the upper edge.
void drawStrip(Texture2DExt& texture, float left, float bottom, float right, float top) {
  engine::GLProgram* program = texture.getShaderProgram();
  // Without a GL name, a shader program or a usable context nothing is drawn and no GL state is
  // touched.
  if (texture.getName() == 0 || !program || !engine::GLContext::getInstance()->isAvailable()) return;
  const float s = texture.getMaxS(), t = texture.getMaxT();
  const GLfloat vertices[] = {left, bottom, right, bottom, left, top, right, top};
  const GLfloat coordinates[] = {0, t, s, t, 0, 0, s, 0};
  // The renderer's pending quads lie under this one.
  engine::Renderer::getInstance()->flush();
  engine::GLStateCache::bindTexture2D(texture.getName());
  program->use();
  // Must follow use(), since GL sets uniforms on the program in use.
  program->setUniformsForBuiltins();
  engine::GLStateCache::enableVertexAttribs(engine::kVertexAttribFlagPosition |
                                            engine::kVertexAttribFlagTexCoords);
  // GL gets the addresses of the local arrays, so the draw call has to happen before this function
  // returns. With a buffer bound to GL_ARRAY_BUFFER, GL would take the addresses as offsets into
  // it.
  glVertexAttribPointer(engine::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, vertices);
  glVertexAttribPointer(engine::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // This draw bypasses the renderer, so it is added to the count by hand.
  engine::Renderer::getInstance()->addDrawCalls(1);
}

// The largest unsigned value, returned for an unknown format; a caller must test for it before
// computing a size.
constexpr unsigned int kUnknownBits = static_cast<unsigned int>(-1);
}  // namespace

// The point is the lower left corner. The size is the used part of the texture in pixels: 128 wide
// with a largest coordinate of 0.75 draws 96 units.
void Texture2DExt::drawAtPoint(const engine::Point& point) {
  const float width = static_cast<float>(getPixelsWide()) * getMaxS();
  const float height = static_cast<float>(getPixelsHigh()) * getMaxT();
  drawStrip(*this, point.x, point.y, point.x + width, point.y + height);
}

// Stretches the used part of the texture over the rectangle, whatever its proportions.
void Texture2DExt::drawInRect(const engine::Rect& rect) {
  drawStrip(*this, rect.getMinX(), rect.getMinY(), rect.getMaxX(), rect.getMaxY());
}

// The data must come from malloc, as they go to free.
void Texture2DExt::releaseData(void* data) { std::free(data); }

// Returns the same pointer without copying, so ownership does not change.
void* Texture2DExt::keepData(void* data, unsigned int) { return data; }

unsigned int Texture2DExt::bitsPerPixelForFormat(PixelFormat format) {
  switch (format) {
    case Format::RGBA8888:
    case Format::RGB888: return 32;
    case Format::RGB565:
    case Format::AI88:
    case Format::RGBA4444:
    case Format::RGB5A1: return 16;
    case Format::A8:
    case Format::I8: return 8;
    case Format::PVRTC4: return 4;
    case Format::PVRTC2: return 2;
  }
  // Reached by a value that matches no case above.
  ENGINE_ASSERT(false, "unrecognized pixel format");
  engine::log("bitsPerPixelForFormat: %ld, cannot give useful result", static_cast<long>(format));
  return kUnknownBits;
}

unsigned int Texture2DExt::bitsPerPixelForFormat() const {
  return bitsPerPixelForFormat(getPixelFormat());
}

// The names are string literals and must not be freed; an unknown format gives null, which a
// caller has to check before printing.
const char* Texture2DExt::stringForFormat(PixelFormat format) {
  switch (format) {
    case Format::RGBA8888: return "RGBA8888";
    case Format::RGB888: return "RGB888";
    case Format::RGB565: return "RGB565";
    case Format::A8: return "A8";
    case Format::I8: return "I8";
    case Format::AI88: return "AI88";
    case Format::RGBA4444: return "RGBA4444";
    case Format::RGB5A1: return "RGB5A1";
    case Format::PVRTC4: return "PVRTC4";
    case Format::PVRTC2: return "PVRTC2";
  }
  ENGINE_ASSERT(false, "unrecognized pixel format");
  engine::log("stringForFormat: %ld, cannot give useful result", static_cast<long>(format));
  return nullptr;
}

const char* Texture2DExt::stringForFormat() const { return stringForFormat(getPixelFormat()); }

std::string Texture2DExt::description() const {
  char line[160];
  std::snprintf(line, sizeof line, "<Texture2DExt | Name = %u | Dimensions = %u x %u | Coordinates = (%.2f, %.2f)>",
                getName(), getPixelsWide(), getPixelsHigh(), getMaxS(), getMaxT());
  return line;
}

}  // namespace Ext
}  // namespace Kestro
