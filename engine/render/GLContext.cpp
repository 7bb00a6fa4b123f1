#include "engine/render/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/log/Log.h"
#include "engine/render/GLStateCache.h"

namespace engine {
namespace {
std::string g_rendererName;

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}
}  // namespace

GLContext* GLContext::getInstance() {
  static GLContext* context = new GLContext();
  return context;
}

bool GLContext::ensure() {
  if (m_available) return true;
  if (m_tried) return false;
  if (!MainThreadQueue::isMainThread()) {
    log("GLContext: GL used off the main thread; nothing drawn");
    return false;
  }
  m_tried = true;
  m_available = create();
  if (m_available) GLStateCache::invalidate();
  return m_available;
}

bool GLContext::create() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay || !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    log("GLContext: no OpenGL ES context (EGL has no surfaceless platform); frames are not drawn");
    return false;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    log("GLContext: no OpenGL ES context (EGL display: error 0x%04X); frames are not drawn",
        static_cast<unsigned>(eglGetError()));
    return false;
  }
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  EGLConfig config = nullptr;
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
    config = nullptr;  // a context without a configuration (EGL_KHR_no_config_context)
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = EGL_NO_CONTEXT;
  if (eglBindAPI(EGL_OPENGL_ES_API) && hasExtension(extensions, "EGL_KHR_surfaceless_context") &&
      (config || hasExtension(extensions, "EGL_KHR_no_config_context"))) {
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  }
  if (context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    log("GLContext: no OpenGL ES context (EGL context: error 0x%04X); frames are not drawn",
        static_cast<unsigned>(eglGetError()));
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    return false;
  }
  m_display = display;
  m_context = context;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0) m_maxTextureSize = maxSize;
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return std::string(s ? reinterpret_cast<const char*>(s) : "?");
  };
  g_rendererName = text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " + text(GL_VERSION);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}

const char* GLContext::getRendererName() const { return g_rendererName.c_str(); }

}  // namespace engine
