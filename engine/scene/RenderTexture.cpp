#include "engine/scene/RenderTexture.h"

#include <cstring>
#include <vector>

#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
  RenderTexture* texture = new RenderTexture();
  if (texture->initWithWidthAndHeight(width, height, format)) {
    texture->autorelease();
    return texture;
  }
  delete texture;
  return nullptr;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
  if (m_drawing) end();
  ENGINE_SAFE_RELEASE_NULL(m_sprite);
  ENGINE_SAFE_RELEASE_NULL(m_texture);
  if (GLContext::getInstance()->isAvailable()) {
    if (m_framebuffer != 0) {
      if (GLStateCache::getBoundFramebuffer() == m_framebuffer) GLStateCache::bindFramebuffer(0);
      glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_stencilBuffer != 0) glDeleteRenderbuffers(1, &m_stencilBuffer);
  }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
  if (!Node::init()) return false;
  if (format != Texture2D::PixelFormat::RGBA8888 && format != Texture2D::PixelFormat::RGBA4444) {
    log("RenderTexture: pixel format %s refused (RGBA8888 or RGBA4444)",
        Texture2D::stringForFormat(format));
    return false;
  }
  const unsigned int maxSize = Texture2D::getMaxTextureSize();
  if (width <= 0 || height <= 0 || static_cast<unsigned int>(width) > maxSize ||
      static_cast<unsigned int>(height) > maxSize) {
    log("RenderTexture: size %d x %d refused (1 to %u a side)", width, height, maxSize);
    return false;
  }
  m_texture = new Texture2D();
  if (!m_texture->initWithData(nullptr, format, static_cast<unsigned int>(width),
                               static_cast<unsigned int>(height),
                               Size(static_cast<float>(width), static_cast<float>(height)))) {
    return false;
  }
  // What is drawn in with the engine's blend functions is premultiplied.
  m_texture->setPremultipliedAlpha(true);
  m_width = width;
  m_height = height;
  if (GLContext::getInstance()->isAvailable()) {
    const GLuint previous = GLStateCache::getBoundFramebuffer();
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_stencilBuffer);
    GLStateCache::bindFramebuffer(m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_texture->getName(), 0);
    glBindRenderbuffer(GL_RENDERBUFFER, m_stencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_stencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // A new texture starts transparent.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 0);
      glClearStencil(0);
      glStencilMask(0xFF);
      glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    GLStateCache::bindFramebuffer(previous);
    if (!complete) {
      log("RenderTexture: the frame buffer of %d x %d pixels (%s) is not complete", width, height,
          Texture2D::stringForFormat(format));
      return false;
    }
  }
  m_sprite = Sprite::createWithTexture(m_texture);
  if (!m_sprite) return false;
  m_sprite->retain();
  m_sprite->setFlipY(true);
  setContentSize(m_sprite->getContentSize());
  setAnchorPoint(Point(0.5f, 0.5f));
  return true;
}

void RenderTexture::begin() {
  if (m_drawing) {
    log("RenderTexture: begin while already drawing into it; ignored");
    return;
  }
  if (m_framebuffer == 0 || !GLContext::getInstance()->isAvailable()) return;
  Renderer::getInstance()->flush();
  m_previousFramebuffer = GLStateCache::getBoundFramebuffer();
  glGetIntegerv(GL_VIEWPORT, m_previousViewport);
  MatrixStack* stack = MatrixStack::getInstance();
  stack->pushProjection();
  stack->loadProjection(Mat4::orthographic(0, static_cast<float>(m_width), 0,
                                           static_cast<float>(m_height), -1024, 1024));
  stack->pushModelView();
  stack->loadModelView(Mat4::identity());
  GLStateCache::bindFramebuffer(m_framebuffer);
  glViewport(0, 0, m_width, m_height);
  m_previousStencilScope = ClippingNode::beginStencilScope();
  m_previousStencilTest = glIsEnabled(GL_STENCIL_TEST);
  glDisable(GL_STENCIL_TEST);
  m_drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  if (!m_drawing) return;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, a);
  glClearStencil(0);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::end() {
  if (!m_drawing) {
    log("RenderTexture: end without begin; ignored");
    return;
  }
  m_drawing = false;
  Renderer::getInstance()->flush();
  ClippingNode::endStencilScope(m_previousStencilScope);
  if (m_previousStencilTest) glEnable(GL_STENCIL_TEST);
  GLStateCache::bindFramebuffer(m_previousFramebuffer);
  glViewport(m_previousViewport[0], m_previousViewport[1], m_previousViewport[2],
             m_previousViewport[3]);
  MatrixStack* stack = MatrixStack::getInstance();
  stack->popModelView();
  stack->popProjection();
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  if (m_drawing) end();
}

void RenderTexture::visit() {
  if (!m_visible || !m_sprite) return;
  MatrixStack* stack = MatrixStack::getInstance();
  stack->pushModelView();
  transform();
  // The sprite's centre at the centre of the content.
  m_sprite->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
  m_sprite->visit();
  stack->popModelView();
}


Image* RenderTexture::newImage() const {
  if (m_framebuffer == 0 || !GLContext::getInstance()->isAvailable()) return nullptr;
  Renderer::getInstance()->flush();
  const GLuint previous = GLStateCache::getBoundFramebuffer();
  GLStateCache::bindFramebuffer(m_framebuffer);
  const size_t width = static_cast<size_t>(m_width);
  const size_t height = static_cast<size_t>(m_height);
  std::vector<unsigned char> rgba(width * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  GLStateCache::bindFramebuffer(previous);
  // GL rows start at the bottom; pictures at the top.
  std::vector<unsigned char> picture(rgba.size());
  for (size_t row = 0; row < height; ++row) {
    std::memcpy(picture.data() + row * width * 4, rgba.data() + (height - 1 - row) * width * 4,
                width * 4);
  }
  Image* image = new Image();
  if (!image->initWithRawData(picture.data(), picture.size(), m_width, m_height, true)) {
    image->release();
    return nullptr;
  }
  return image;
}

}  // namespace engine
