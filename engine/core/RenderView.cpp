#include "engine/core/RenderView.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderView* RenderView::getInstance() {
  static RenderView* view = new RenderView();
  return view;
}

RenderView::RenderView() { updateFitting(); }

void RenderView::reset() {
  m_frameSize = Size{960, 640};
  m_designSize = Size{960, 640};
  m_policy = ResolutionPolicy::SHOW_ALL;
  updateFitting();
}

void RenderView::setFrameSize(float width, float height) {
  if (!(width > 0 && height > 0)) {
    log("RenderView: invalid frame size %g x %g", width, height);
    return;
  }
  m_frameSize = Size{width, height};
  updateFitting();
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!(width > 0 && height > 0)) {
    log("RenderView: invalid design resolution %g x %g", width, height);
    return;
  }
  m_designSize = Size{width, height};
  m_policy = policy;
  updateFitting();
}

void RenderView::updateFitting() {
  // Show-all: one uniform scale, the smaller of the two; the rest of the frame is border.
  const float scale = std::min(m_frameSize.width / m_designSize.width,
                               m_frameSize.height / m_designSize.height);
  m_scaleX = scale;
  m_scaleY = scale;
  m_viewportSize = Size{m_designSize.width * scale, m_designSize.height * scale};
  m_viewportOrigin = Point{(m_frameSize.width - m_viewportSize.width) / 2,
                           (m_frameSize.height - m_viewportSize.height) / 2};
}

Size RenderView::getVisibleSize() const { return m_designSize; }

Point RenderView::getVisibleOrigin() const { return Point{0, 0}; }

bool RenderView::makeFramebuffer() {
  const int width = static_cast<int>(std::lround(m_frameSize.width));
  const int height = static_cast<int>(std::lround(m_frameSize.height));
  if (m_framebuffer != 0 && width == m_bufferWidth && height == m_bufferHeight) return true;
  if (m_framebuffer == 0) {
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colorBuffer);
    glGenRenderbuffers(1, &m_stencilBuffer);
  }
  GLStateCache::bindFramebuffer(m_framebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_stencilBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencilBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("RenderView: the screen frame buffer of %d x %d pixels is not complete", width, height);
    m_bufferWidth = m_bufferHeight = 0;
    return false;
  }
  m_bufferWidth = width;
  m_bufferHeight = height;
  return true;
}

bool RenderView::bindScreen() {
  if (!GLContext::getInstance()->ensure()) return false;
  Renderer::getInstance()->flush();
  if (!makeFramebuffer()) return false;
  GLStateCache::bindFramebuffer(m_framebuffer);
  glViewport(static_cast<GLint>(std::lround(m_viewportOrigin.x)),
             static_cast<GLint>(std::lround(m_viewportOrigin.y)),
             static_cast<GLsizei>(std::lround(m_viewportSize.width)),
             static_cast<GLsizei>(std::lround(m_viewportSize.height)));
  return true;
}

bool RenderView::beginFrame() {
  if (!bindScreen()) return false;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearStencil(0);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return true;
}

bool RenderView::readPixels(Image* out, bool withAlpha) {
  if (!out || !GLContext::getInstance()->isAvailable() || m_framebuffer == 0 || m_bufferWidth == 0) {
    return false;
  }
  Renderer::getInstance()->flush();
  GLStateCache::bindFramebuffer(m_framebuffer);
  const size_t width = static_cast<size_t>(m_bufferWidth);
  const size_t height = static_cast<size_t>(m_bufferHeight);
  std::vector<unsigned char> rgba(width * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_bufferWidth, m_bufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows start at the bottom; pictures at the top.
  const size_t channels = withAlpha ? 4 : 3;
  std::vector<unsigned char> picture(width * height * channels);
  for (size_t row = 0; row < height; ++row) {
    const unsigned char* in = rgba.data() + (height - 1 - row) * width * 4;
    unsigned char* o = picture.data() + row * width * channels;
    if (withAlpha) {
      std::memcpy(o, in, width * 4);
    } else {
      for (size_t x = 0; x < width; ++x) std::memcpy(o + x * 3, in + x * 4, 3);
    }
  }
  return out->initWithRawData(picture.data(), picture.size(), m_bufferWidth, m_bufferHeight,
                              withAlpha);
}

}  // namespace engine
