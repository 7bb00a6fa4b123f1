#pragma once

#include <GLES2/gl2.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;

// A texture that nodes are drawn into: between begin() and end() every visit draws into the
// texture instead of the screen, in its own pixels (origin at the lower left corner, one point
// a pixel, the model-view matrix starting from identity). The picture is held the GL way, rows
// from the bottom, so a sprite showing the texture must be flipped vertically: getSprite() is
// such a sprite, and visiting the render texture draws it.
//
// Works outside a frame (a script drawing craters between frames) and nests: a begin() inside
// another render texture's begin()/end() draws into the inner one until its end() returns to the
// outer. Without a GL context begin and end do nothing. Sizes of 0, or above the maximum
// texture size, are refused.
class RenderTexture : public Node {
 public:
  // Null (logged) for a refused size or format.
  static RenderTexture* create(int width, int height,
                               Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);

  RenderTexture();
  ~RenderTexture() override;

  // RGBA8888 or RGBA4444; false (logged) otherwise, for a side <= 0 or above the maximum
  // texture size, or when the frame buffer cannot be made.
  virtual bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);

  // Starts drawing into the texture (its content kept).
  virtual void begin();
  // Starts drawing into the texture after clearing it to the colour (components 0..1).
  virtual void beginWithClear(float r, float g, float b, float a);
  // Back to where drawing went before begin(). An end() without begin() is logged and ignored.
  virtual void end();
  // Clears the texture to the colour (begin, clear, end).
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return m_drawing; }
  // The texture's pixels read back as a new RGBA picture (rows from the top, as a picture file
  // holds them); the caller releases it. Null without a GL context or frame buffer.
  Image* newImage() const;

  // The flipped sprite that shows the texture (anchor at its centre).
  Sprite* getSprite() const { return m_sprite; }
  Texture2D* getTexture() const { return m_texture; }

  void visit() override;

 private:
  Texture2D* m_texture = nullptr;
  Sprite* m_sprite = nullptr;
  GLuint m_framebuffer = 0;
  GLuint m_stencilBuffer = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_drawing = false;
  // What begin() found, given back by end().
  GLuint m_previousFramebuffer = 0;
  GLint m_previousViewport[4] = {0, 0, 0, 0};
  int m_previousStencilScope = -1;
  // The stencil test of a clipping node being drawn around begin(), off inside.
  GLboolean m_previousStencilTest = GL_FALSE;
};

}  // namespace engine
