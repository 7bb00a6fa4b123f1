// The ETC loader of the texture: PKM files of one ETC1 level.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// The high byte comes first, whatever the machine's own order: the bytes 1 and 64 give 320.
unsigned bigEndian16(const unsigned char* p) { return (static_cast<unsigned>(p[0]) << 8) | p[1]; }
}  // namespace

// Uploads by itself instead of through initWithData, so each size and flag has to be set here
// after success.
bool Texture2D::initWithETCFile(const std::string& path) {
  const std::string data = FileUtils::getInstance()->getStringFromFile(path);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Header: "PKM 10", format (0: ETC1 RGB, no mipmaps), padded width and height, width, height.
  if (data.size() < 16 || std::memcmp(bytes, "PKM 10", 6) != 0 || bigEndian16(bytes + 6) != 0) {
    log("Texture2D: %s is no ETC1 picture", path.c_str());
    return false;
  }
  const unsigned paddedW = bigEndian16(bytes + 8), paddedH = bigEndian16(bytes + 10);
  const unsigned width = bigEndian16(bytes + 12), height = bigEndian16(bytes + 14);
  // ETC1 stores each block of 4 x 4 pixels in 8 bytes, with partial blocks rounded up: 100 x 52
  // padded pixels make 25 * 13 blocks, or 2600 bytes.
  const size_t size = static_cast<size_t>((paddedW + 3) / 4) * ((paddedH + 3) / 4) * 8;
  // The subtraction cannot wrap, because data shorter than the 16-byte header was refused above.
  if (width == 0 || height == 0 || width > paddedW || height > paddedH || data.size() - 16 < size) {
    log("Texture2D: the ETC1 picture %s is cut or has bad sizes", path.c_str());
    return false;
  }
  if (width > getMaxTextureSize() || height > getMaxTextureSize()) {
    log("Texture2D: the ETC1 picture %s is larger than %u pixels", path.c_str(), getMaxTextureSize());
    return false;
  }
  // Here a context is required: without one the call fails and the texture keeps its earlier
  // state.
  if (!GLContext::getInstance()->ensure()) return false;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!extensions || !std::strstr(extensions, "GL_OES_compressed_ETC1_RGB8_texture")) {
    log("Texture2D: this GL has no ETC1 textures (%s)", path.c_str());
    return false;
  }
  releaseName();
  // Clears errors left by earlier GL calls; otherwise the check after the upload could blame this
  // picture for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &m_name);
  GLStateCache::bindTexture2D(m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), 0, static_cast<GLsizei>(size), bytes + 16);
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    log("Texture2D: the ETC1 picture %s was refused by the GL (0x%04X)", path.c_str(), error);
    releaseName();
    return false;
  }
  m_pixelsWide = width;
  m_pixelsHigh = height;
  m_contentSize = Size(static_cast<float>(width), static_cast<float>(height));
  // ETC1 decodes to RGB without alpha, so this names the decoded format; the data in GL stays
  // compressed.
  m_pixelFormat = PixelFormat::RGB888;
  m_maxS = m_maxT = 1;
  // Without alpha each pixel is opaque, and its colour multiplied by alpha is the colour itself.
  m_premultiplied = true;
  m_hasMipmaps = false;
  m_antiAliased = true;
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionTexture));
  return true;
}

}  // namespace engine
