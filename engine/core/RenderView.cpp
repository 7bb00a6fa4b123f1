#include "engine/core/RenderView.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/image/Image.h"
#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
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
  forgetTouches();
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

Point RenderView::convertToDesign(float frameX, float frameY) const {
  // The viewport origin counts from the lower left corner; frame pixels from the upper left.
  const float fromBottom = m_frameSize.height - frameY;
  return Point{(frameX - m_viewportOrigin.x) / m_scaleX,
               (fromBottom - m_viewportOrigin.y) / m_scaleY};
}

Touch* RenderView::findTouch(int id) const {
  for (Touch* touch : m_touches) {
    if (touch->getID() == id) return touch;
  }
  return nullptr;
}

void RenderView::forgetTouches() {
  std::vector<Touch*> touches;
  touches.swap(m_touches);
  for (Touch* touch : touches) touch->release();
}

void RenderView::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]) {
  if (num <= 0 || !ids || !xs || !ys) return;
  std::vector<Touch*> landed;
  for (int i = 0; i < num && i < kMaxTouches; ++i) {
    if (findTouch(ids[i])) {
      log("RenderView: touch %d is down already", ids[i]);
      continue;
    }
    if (m_touches.size() >= static_cast<size_t>(kMaxTouches)) {
      log("RenderView: more than %d touches; touch %d skipped", kMaxTouches, ids[i]);
      continue;
    }
    Touch* touch = Touch::create(ids[i]);
    touch->retain();
    touch->setTouchStart(convertToDesign(xs[i], ys[i]), Point{xs[i], ys[i]});
    m_touches.push_back(touch);
    landed.push_back(touch);
  }
  if (landed.empty()) return;
  for (Touch* touch : landed) touch->retain();  // the dispatch may make the view forget them
  Director::getInstance()->getTouchDispatcher()->touchesBegan(landed, Event::create());
  for (Touch* touch : landed) touch->release();
}

std::vector<Touch*> RenderView::collectTouches(TouchPhase phase, int num, const int ids[],
                                               const float xs[], const float ys[]) {
  std::vector<Touch*> touches;
  if (num <= 0 || !ids || !xs || !ys) return touches;
  for (int i = 0; i < num && i < kMaxTouches; ++i) {
    Touch* touch = findTouch(ids[i]);
    if (!touch) {
      log("RenderView: touch %d is not down", ids[i]);
      continue;
    }
    if (std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
    touch->setTouchMove(convertToDesign(xs[i], ys[i]), Point{xs[i], ys[i]});
    touches.push_back(touch);
    if (phase != TouchPhase::Moved) {
      // Lifted: the view forgets it; the caller holds the reference until the dispatch ends.
      m_touches.erase(std::find(m_touches.begin(), m_touches.end(), touch));
    } else {
      touch->retain();
    }
  }
  return touches;
}

void RenderView::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]) {
  std::vector<Touch*> touches = collectTouches(TouchPhase::Moved, num, ids, xs, ys);
  if (touches.empty()) return;
  Director::getInstance()->getTouchDispatcher()->touchesMoved(touches, Event::create());
  for (Touch* touch : touches) touch->release();
}

void RenderView::finishTouches(TouchPhase phase, int num, const int ids[], const float xs[],
                               const float ys[]) {
  std::vector<Touch*> touches = collectTouches(phase, num, ids, xs, ys);
  if (touches.empty()) return;
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  if (phase == TouchPhase::Ended) {
    dispatcher->touchesEnded(touches, Event::create());
  } else {
    dispatcher->touchesCancelled(touches, Event::create());
  }
  for (Touch* touch : touches) touch->release();
}

void RenderView::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]) {
  finishTouches(TouchPhase::Ended, num, ids, xs, ys);
}

void RenderView::handleTouchesCancel(int num, const int ids[], const float xs[],
                                     const float ys[]) {
  finishTouches(TouchPhase::Cancelled, num, ids, xs, ys);
}

}  // namespace engine
