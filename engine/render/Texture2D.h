#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class GLProgram;
class Image;

// A GL texture with its pixel and content sizes. Pictures are uploaded with their colour
// multiplied by alpha (premultiplied), so they are drawn with the blend function
// (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
//
// Sides larger than the maximum texture size are refused. Without a GL context a texture still
// takes its sizes and format (name 0), so that layout works and nothing is drawn.
class Texture2D : public Ref {
 public:
  enum class PixelFormat {
    RGBA8888 = 0,  // 32 bits
    RGB888 = 1,    // 24 bits
    RGB565 = 2,    // 16 bits
    A8 = 3,        // alpha only, 8 bits
    I8 = 4,        // intensity (luminance), 8 bits
    AI88 = 5,      // luminance and alpha, 16 bits
    RGBA4444 = 6,  // 16 bits
    RGB5A1 = 7,    // 16 bits
    PVRTC4 = 8,    // compressed; not uploaded by this engine
    PVRTC2 = 9,    // compressed; not uploaded by this engine
    DEFAULT = RGBA8888,
  };

  Texture2D();
  ~Texture2D() override;

  // Uploads pixelsWide x pixelsHigh pixels of the format (data may be null: the texture is
  // allocated uninitialised). contentSize is in pixels and may be smaller than the pixel block.
  // False (logged) for an unknown or compressed format, a zero size or a side above the
  // maximum texture size.
  bool initWithData(const void* data, PixelFormat format, unsigned int pixelsWide,
                    unsigned int pixelsHigh, const Size& contentSizeInPixels);
  // Uploads a picture: with alpha it is premultiplied and converted to the default alpha pixel
  // format; without alpha it is uploaded as RGB888.
  bool initWithImage(Image* image);
  // The same with an explicit format (for pictures with or without alpha).
  bool initWithImage(Image* image, PixelFormat format);

  // An ETC1 picture in a PKM file ("PKM 10", one level), uploaded compressed; false (logged)
  // for a file that cannot be read or is no such picture, or a GL without ETC1.
  bool initWithETCFile(const std::string& path);
  // A PVR picture (version 3 header) of an uncompressed format of the table, every mipmap level
  // it holds; PVRTC (compressed) has no upload on this GL and is refused. False (logged) for a
  // file that cannot be read or is no such picture.
  bool initWithPVRFile(const std::string& path);

  PixelFormat getPixelFormat() const { return m_pixelFormat; }
  unsigned int getPixelsWide() const { return m_pixelsWide; }
  unsigned int getPixelsHigh() const { return m_pixelsHigh; }
  GLuint getName() const { return m_name; }
  float getMaxS() const { return m_maxS; }
  void setMaxS(float maxS) { m_maxS = maxS; }
  float getMaxT() const { return m_maxT; }
  void setMaxT(float maxT) { m_maxT = maxT; }
  // In points (pixels divided by the director's content scale factor).
  Size getContentSize() const;
  const Size& getContentSizeInPixels() const { return m_contentSize; }
  bool hasPremultipliedAlpha() const { return m_premultiplied; }
  void setPremultipliedAlpha(bool premultiplied) { m_premultiplied = premultiplied; }
  bool hasMipmaps() const { return m_hasMipmaps; }

  // The program it is drawn with by default ("ShaderPositionTexture"); retained.
  GLProgram* getShaderProgram() const { return m_shaderProgram; }
  void setShaderProgram(GLProgram* program);

  void setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
  // Nearest-pixel filtering.
  void setAliasTexParameters();
  // Linear filtering.
  void setAntiAliasTexParameters();
  bool isAntiAliased() const { return m_antiAliased; }
  void generateMipmap();

  // Bits per pixel of a format (RGB888: 24); 0 for an unknown value.
  static unsigned int bitsPerPixelForFormat(PixelFormat format);
  static const char* stringForFormat(PixelFormat format);
  // The format pictures with alpha are uploaded in (RGBA8888 at start).
  static void setDefaultAlphaPixelFormat(PixelFormat format);
  static PixelFormat defaultAlphaPixelFormat();

  // The largest side a texture may have.
  static unsigned int getMaxTextureSize();

  std::string description() const;

 private:
  void releaseName();

  PixelFormat m_pixelFormat = PixelFormat::DEFAULT;
  unsigned int m_pixelsWide = 0;
  unsigned int m_pixelsHigh = 0;
  GLuint m_name = 0;
  float m_maxS = 0;
  float m_maxT = 0;
  Size m_contentSize;
  bool m_premultiplied = false;
  bool m_hasMipmaps = false;
  bool m_antiAliased = true;
  GLProgram* m_shaderProgram = nullptr;
};

}  // namespace engine
