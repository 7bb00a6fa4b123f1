/*
 * Turns pixel data, pictures and PVR files into GL textures and keeps their sizes, format and
 * filter state. Pictures are premultiplied and packed, then passed to initWithData, which checks
 * the sizes, uploads level 0 and resets the fields. The PVR loader takes the same route and then
 * adds the smaller levels. The object owns its GL name, which is deleted before a new upload and
 * on destruction. Name 0 means there is no GL texture: sizes and flags still work, and methods
 * that talk to GL do nothing there.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"

namespace engine {
namespace {
// Shared by all textures. A change affects later initWithImage calls that name no format; textures
// already uploaded keep theirs.
Texture2D::PixelFormat g_defaultAlphaPixelFormat = Texture2D::PixelFormat::DEFAULT;

// Relies on the numbering of the enum: the uncompressed formats take 0 to 7 and the compressed
// ones follow. Values outside the enum fail as well.
bool isUploadable(Texture2D::PixelFormat format) {
  return static_cast<int>(format) >= 0 && static_cast<int>(format) <= 7;
}

// Packs RGBA bytes (4 a pixel, or 3 without alpha: alpha 255) into the format.
std::vector<unsigned char> convertPixels(const unsigned char* in, size_t pixels, bool inAlpha,
                                         Texture2D::PixelFormat format) {
  using F = Texture2D::PixelFormat;
  // Formats of 8 to 32 bits give 1 to 4 bytes. A compressed format would give 0 and an empty
  // buffer, so callers must rule it out first.
  const size_t outBytes = Texture2D::bitsPerPixelForFormat(format) / 8;
  std::vector<unsigned char> out(pixels * outBytes);
  const size_t inBytes = inAlpha ? 4 : 3;
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = in + i * inBytes;
    const unsigned r = p[0], g = p[1], b = p[2], a = inAlpha ? p[3] : 255;
    unsigned char* o = out.data() + i * outBytes;
    uint16_t packed = 0;
    // Formats made of whole bytes write them and use continue to reach the next pixel. The 16-bit
    // formats use break to reach the copy of packed below. A new byte format that used break would
    // have its first two bytes overwritten.
    switch (format) {
      case F::RGBA8888: o[0] = r; o[1] = g; o[2] = b; o[3] = a; continue;
      case F::RGB888: o[0] = r; o[1] = g; o[2] = b; continue;
      case F::A8: o[0] = a; continue;
      // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, and pure green
      // gives (255 * 587 + 500) / 1000 = 150.
      case F::I8: o[0] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114 + 500) / 1000); continue;
      case F::AI88:
        o[0] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114 + 500) / 1000);
        o[1] = a;
        continue;
      // The low bits of each channel are dropped and red goes to the top. For 255, 128, 64 the
      // parts are 31, 32 and 8, which pack to 0xFC08.
      case F::RGB565: packed = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
      case F::RGBA4444:
        packed = static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
        break;
      case F::RGB5A1:
        // Alpha keeps its top bit only: 128 and above become 1, 127 and below become 0.
        packed = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
        break;
      default: break;
    }
    // 16-bit formats are uploaded as native shorts.
    std::memcpy(o, &packed, 2);
  }
  return out;
}

// The widest unpack alignment that rows of this many bytes keep: GL steps from row to row by
// the row rounded up to the alignment, so each upload sets the one its own rows fit.
void setUnpackAlignment(uint64_t rowBytes) {
  // Three RGB888 pixels make a row of 9 bytes and need alignment 1; with GL's default of 4, each
  // following row would be read from 12 bytes on, skewing the picture and running past the data.
  const GLint alignment = rowBytes % 8 == 0 ? 8 : rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1;
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Callers pass glFormat both as internal format and as data format, since OpenGL ES 2 requires the
// two to match. The packed types describe the layout convertPixels writes, with the first channel
// in the top bits, so the two functions must change together.
void uploadFormat(Texture2D::PixelFormat format, GLenum& glFormat, GLenum& type) {
  using F = Texture2D::PixelFormat;
  type = GL_UNSIGNED_BYTE;
  switch (format) {
    case F::RGBA8888: glFormat = GL_RGBA; break;
    case F::RGB888: glFormat = GL_RGB; break;
    case F::RGB565: glFormat = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; break;
    case F::A8: glFormat = GL_ALPHA; break;
    case F::I8: glFormat = GL_LUMINANCE; break;
    case F::AI88: glFormat = GL_LUMINANCE_ALPHA; break;
    case F::RGBA4444: glFormat = GL_RGBA; type = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case F::RGB5A1: glFormat = GL_RGBA; type = GL_UNSIGNED_SHORT_5_5_5_1; break;
    default: glFormat = GL_RGBA; break;
  }
}
}  // namespace

// A PVR (version 3) pixel format: the four channel names and their bits; PVRTC ids have zero
// bits.
bool pvrFormat(uint64_t code, Texture2D::PixelFormat& format) {
  using F = Texture2D::PixelFormat;
  // The low half of the code holds the channel names, the high half their widths in bits.
  const uint32_t names = static_cast<uint32_t>(code), bits = static_cast<uint32_t>(code >> 32);
  // The first letter lands in the lowest byte and missing letters stay zero: "rgb" gives
  // 0x00626772.
  auto tag = [](const char* n) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && n[i]; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(n[i])) << (8 * i);
    return v;
  };
  // Ordered like the names, with the first channel lowest: 5, 6, 5, 0 gives 0x00050605.
  auto width = [](int a, int b, int c, int d) {
    return static_cast<uint32_t>(a) | (static_cast<uint32_t>(b) << 8) | (static_cast<uint32_t>(c) << 16) |
           (static_cast<uint32_t>(d) << 24);
  };
  const struct {
    uint32_t names, bits;
    F format;
  } table[] = {
      {tag("rgba"), width(8, 8, 8, 8), F::RGBA8888}, {tag("rgb"), width(8, 8, 8, 0), F::RGB888},
      {tag("rgb"), width(5, 6, 5, 0), F::RGB565},    {tag("a"), width(8, 0, 0, 0), F::A8},
      {tag("l"), width(8, 0, 0, 0), F::I8},          {tag("la"), width(8, 8, 0, 0), F::AI88},
      {tag("rgba"), width(4, 4, 4, 4), F::RGBA4444}, {tag("rgba"), width(5, 5, 5, 1), F::RGB5A1},
  };
  // Names alone do not decide, as "rgb" and "rgba" appear with several widths. A code whose high
  // half is zero matches nothing, because each row has a non-zero width.
  for (const auto& row : table) {
    if (row.names == names && row.bits == bits) {
      format = row.format;
      return true;
    }
  }
  return false;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
  ENGINE_SAFE_RELEASE_NULL(m_shaderProgram);
  releaseName();
}

// Clearing the name afterwards prevents a second deletion by a later init or the destructor.
void Texture2D::releaseName() {
  if (m_name != 0) GLStateCache::deleteTexture(m_name);
  m_name = 0;
}

unsigned int Texture2D::getMaxTextureSize() {
  return static_cast<unsigned int>(GLContext::getInstance()->getMaxTextureSize());
}

unsigned int Texture2D::bitsPerPixelForFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8888: return 32;
    case PixelFormat::RGB888: return 24;
    case PixelFormat::RGB565:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1: return 16;
    case PixelFormat::A8:
    case PixelFormat::I8: return 8;
    case PixelFormat::PVRTC4: return 4;
    case PixelFormat::PVRTC2: return 2;
  }
  // Reached only by a value cast from outside the enum, as each listed format returns above.
  return 0;
}

const char* Texture2D::stringForFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::A8: return "A8";
    case PixelFormat::I8: return "I8";
    case PixelFormat::AI88: return "AI88";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGB5A1: return "RGB5A1";
    case PixelFormat::PVRTC4: return "PVRTC4";
    case PixelFormat::PVRTC2: return "PVRTC2";
  }
  return "unknown";
}

// A refused format leaves the previous default in force.
void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
  if (!isUploadable(format)) {
    log("Texture2D: %s cannot be the default alpha pixel format", stringForFormat(format));
    return;
  }
  g_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::defaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

bool Texture2D::initWithData(const void* data, PixelFormat format, unsigned int pixelsWide,
                             unsigned int pixelsHigh, const Size& contentSizeInPixels) {
  if (!isUploadable(format)) {
    log("Texture2D: pixel format %s cannot be uploaded", stringForFormat(format));
    return false;
  }
  if (pixelsWide == 0 || pixelsHigh == 0) {
    log("Texture2D: texture of %u x %u pixels refused (empty)", pixelsWide, pixelsHigh);
    return false;
  }
  const unsigned int maxSize = getMaxTextureSize();
  if (pixelsWide > maxSize || pixelsHigh > maxSize) {
    log("Texture2D: texture of %u x %u pixels refused (the maximum is %u x %u)", pixelsWide,
        pixelsHigh, maxSize, maxSize);
    return false;
  }
  // The old texture goes only after the checks, so a refused call leaves the object as it was.
  releaseName();
  // Without a context the upload is skipped and the name stays 0, but the fields below are filled
  // in so that layout can use the sizes.
  if (GLContext::getInstance()->ensure()) {
    // Widened to 64 bits before the multiplication, so that the bit count of a row cannot
    // overflow.
    setUnpackAlignment(static_cast<uint64_t>(pixelsWide) * bitsPerPixelForFormat(format) / 8);
    glGenTextures(1, &m_name);
    // The calls that follow act on whichever texture is bound, so the binding has to come first.
    GLStateCache::bindTexture2D(m_name);
    // GL's default minification filter expects mipmaps, and a texture with level 0 alone would be
    // incomplete under it. Clamping is likewise needed in OpenGL ES 2 for sides that are not
    // powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum glFormat = GL_RGBA, type = GL_UNSIGNED_BYTE;
    uploadFormat(format, glFormat, type);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, glFormat, type, data);
  }
  m_contentSize = contentSizeInPixels;
  m_pixelsWide = pixelsWide;
  m_pixelsHigh = pixelsHigh;
  m_pixelFormat = format;
  // The share of the pixel block that the content fills: 100 pixels of content in a block 128 wide
  // give 0.78125.
  m_maxS = contentSizeInPixels.width / static_cast<float>(pixelsWide);
  m_maxT = contentSizeInPixels.height / static_cast<float>(pixelsHigh);
  // Raw data counts as not premultiplied and without mipmaps. Loaders that know better set these
  // flags after this method has succeeded, since earlier values would be lost here.
  m_premultiplied = false;
  m_hasMipmaps = false;
  m_antiAliased = true;
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionTexture));
  return true;
}

bool Texture2D::initWithPVRFile(const std::string& path) {
  const std::string data = FileUtils::getInstance()->getStringFromFile(path);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Copies the bytes because the string's data need not be aligned for 32-bit reads. It checks no
  // bounds: the 52-byte test below must pass before any field after the first is read.
  auto u32 = [bytes](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  // Version 3 header: version, flags, pixel format (64 bits), colour space, channel type,
  // height, width, depth, surfaces, faces, mipmap levels, metadata size; 52 bytes.
  if (data.size() < 52 || u32(0) != 0x03525650u) {
    log("Texture2D: %s is no PVR (version 3) picture", path.c_str());
    return false;
  }
  const uint64_t code = static_cast<uint64_t>(u32(8)) | (static_cast<uint64_t>(u32(12)) << 32);
  PixelFormat format;
  if (!pvrFormat(code, format)) {
    log("Texture2D: the PVR picture %s has a format without upload here (%s)", path.c_str(),
        (code >> 32) == 0 && code <= 3 ? "PVRTC" : "unknown");
    return false;
  }
  // Height is stored before width. A level count of 0 is read as 1.
  const uint32_t height = u32(24), width = u32(28), levels = std::max<uint32_t>(1, u32(44));
  const uint64_t metadata = u32(48);
  // Only flat pictures pass: a depth, surface count or face count above 1 is refused. The level
  // limit also bounds the loops below.
  if (width == 0 || height == 0 || width > getMaxTextureSize() || height > getMaxTextureSize() ||
      u32(32) > 1 || u32(36) > 1 || u32(40) > 1 || levels > 16) {
    log("Texture2D: the PVR picture %s has sizes this texture does not take", path.c_str());
    return false;
  }
  const uint64_t bpp = bitsPerPixelForFormat(format);
  // Pixel data begins after the header and the metadata block. The sums are 64-bit, so large
  // header values cannot wrap around and pass the length check.
  uint64_t offset = 52 + metadata, w = width, h = height;
  std::vector<std::pair<uint64_t, uint64_t>> spans;  // offset and length of each level
  // Every level is measured before anything is uploaded, so a cut file leaves the texture
  // unchanged. A 4 x 2 RGBA8888 picture with three levels and no metadata has lengths 32, 8 and 4
  // at offsets 52, 84 and 92, and needs 96 bytes.
  for (uint32_t level = 0; level < levels; ++level) {
    const uint64_t length = w * h * bpp / 8;
    if (offset + length > data.size()) {
      log("Texture2D: the PVR picture %s is cut", path.c_str());
      return false;
    }
    spans.push_back({offset, length});
    offset += length;
    // A side stops at 1 while the other goes on halving, as GL expects of a mipmap chain.
    w = std::max<uint64_t>(1, w / 2);
    h = std::max<uint64_t>(1, h / 2);
  }
  if (!initWithData(bytes + spans[0].first, format, width, height,
                    Size(static_cast<float>(width), static_cast<float>(height)))) {
    return false;
  }
  if (levels > 1 && m_name != 0) {
    GLenum glFormat = GL_RGBA, type = GL_UNSIGNED_BYTE;
    uploadFormat(format, glFormat, type);
    GLStateCache::bindTexture2D(m_name);
    w = width;
    h = height;
    for (uint32_t level = 1; level < levels; ++level) {
      // Must halve exactly as the measuring loop does, or the size told to GL would no longer fit
      // the recorded span.
      w = std::max<uint64_t>(1, w / 2);
      h = std::max<uint64_t>(1, h / 2);
      // Set anew for each level because rows shrink: RGB888 at widths 8, 4 and 1 has rows of 24,
      // 12 and 3 bytes, giving alignments 8, 4 and 1.
      setUnpackAlignment(w * bpp / 8);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(glFormat),
                   static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, glFormat, type,
                   bytes + spans[level].first);
    }
  }
  m_maxS = m_maxT = 1;
  // Set after initWithData, which clears it. The alias and anti-alias setters read it to choose
  // the minification filter.
  m_hasMipmaps = levels > 1;
  return true;
}

bool Texture2D::initWithImage(Image* image) {
  if (!image) {
    log("Texture2D: no picture to make a texture of");
    return false;
  }
  // Opaque pictures ignore the default alpha format; their three bytes a pixel already match
  // RGB888 and go up unconverted.
  return initWithImage(image, image->hasAlpha() ? g_defaultAlphaPixelFormat : PixelFormat::RGB888);
}

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
  if (!image || !image->getData()) {
    log("Texture2D: no picture to make a texture of");
    return false;
  }
  const unsigned int width = static_cast<unsigned int>(image->getWidth());
  const unsigned int height = static_cast<unsigned int>(image->getHeight());
  const unsigned int maxSize = getMaxTextureSize();
  // initWithData checks this too, but testing here refuses a large picture before any pixel
  // buffers are allocated.
  if (width > maxSize || height > maxSize) {
    log("Texture2D: picture of %u x %u pixels is larger than the maximum texture size %u", width,
        height, maxSize);
    return false;
  }
  const size_t pixels = static_cast<size_t>(width) * height;
  const bool alpha = image->hasAlpha();
  std::vector<unsigned char> premultiplied;
  const unsigned char* source = image->getData();
  if (alpha) {
    // Works on a copy, leaving the picture's own pixels unmultiplied for further use.
    premultiplied.assign(source, source + pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
      unsigned char* p = &premultiplied[i * 4];
      const unsigned a = p[3];
      // The 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255
      // leaves a colour unchanged and alpha 0 makes it 0.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((p[k] * a + 127) / 255);
    }
    source = premultiplied.data();
  }
  bool ok;
  // In these two cases the source bytes already have the layout of the format, so no conversion
  // buffer is needed.
  if ((alpha && format == PixelFormat::RGBA8888) || (!alpha && format == PixelFormat::RGB888)) {
    ok = initWithData(source, format, width, height, Size(static_cast<float>(width), static_cast<float>(height)));
  } else {
    // Has to come before convertPixels, which would write into an empty buffer for a compressed
    // format.
    if (!isUploadable(format)) {
      log("Texture2D: pixel format %s cannot be uploaded", stringForFormat(format));
      return false;
    }
    std::vector<unsigned char> converted = convertPixels(source, pixels, alpha, format);
    ok = initWithData(converted.data(), format, width, height,
                      Size(static_cast<float>(width), static_cast<float>(height)));
  }
  // Follows initWithData, which resets the flag; on failure the earlier value stays.
  if (ok) m_premultiplied = alpha;
  return ok;
}

Size Texture2D::getContentSize() const {
  const float scale = Director::getInstance()->getContentScaleFactor();
  return Size(m_contentSize.width / scale, m_contentSize.height / scale);
}

void Texture2D::setShaderProgram(GLProgram* program) {
  // Setting the same program again changes no reference counts.
  if (program == m_shaderProgram) return;
  ENGINE_SAFE_RETAIN(program);
  ENGINE_SAFE_RELEASE(m_shaderProgram);
  m_shaderProgram = program;
}

// Works on the GL texture alone. In OpenGL ES 2 a texture whose sides are not powers of two needs
// clamped wrapping, and a mipmap minFilter needs a full chain of levels.
void Texture2D::setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
  if (m_name == 0) return;
  GLStateCache::bindTexture2D(m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

void Texture2D::setAliasTexParameters() {
  // Recorded even without a GL texture, so isAntiAliased answers with the last choice.
  m_antiAliased = false;
  if (m_name == 0) return;
  GLStateCache::bindTexture2D(m_name);
  // Only the minification filter has mipmap variants; magnification always reads level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  m_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture2D::setAntiAliasTexParameters() {
  m_antiAliased = true;
  if (m_name == 0) return;
  GLStateCache::bindTexture2D(m_name);
  // With mipmaps, the closest level is chosen and its pixels are blended linearly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  m_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// The smaller levels are computed from level 0, so the picture has to be uploaded first.
void Texture2D::generateMipmap() {
  if (m_name == 0) return;
  GLStateCache::bindTexture2D(m_name);
  glGenerateMipmap(GL_TEXTURE_2D);
  m_hasMipmaps = true;
}

std::string Texture2D::description() const {
  char text[160];
  // snprintf cuts the text at the buffer's size and still terminates it.
  std::snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %u x %u | Coordinates = (%.2f, %.2f)>",
                m_name, m_pixelsWide, m_pixelsHigh, m_maxS, m_maxT);
  return text;
}

}  // namespace engine
