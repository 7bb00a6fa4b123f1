#pragma once

namespace engine {

// The OpenGL ES 2 context of the process: EGL on Mesa's surfaceless platform, no window and no
// surface (everything is drawn into frame buffers). It is made at the first GL use, on the main
// thread, and stays current there for the life of the process.
//
// Without a usable EGL/GLES driver the context is missing: one log line says so, and every GL
// user skips its GL work (textures keep their sizes, frames run undrawn).
class GLContext {
 public:
  static GLContext* getInstance();

  // Makes the context on the first call (main thread only). True when it is current.
  bool ensure();
  // The context was made (never makes it).
  bool isAvailable() const { return m_available; }

  // GL_MAX_TEXTURE_SIZE of the context; a conservative 4096 while there is none.
  int getMaxTextureSize() const { return m_maxTextureSize; }
  // "vendor | renderer | version" of the context, empty without one.
  const char* getRendererName() const;

 private:
  GLContext() = default;
  bool create();

  bool m_tried = false;
  bool m_available = false;
  int m_maxTextureSize = 4096;
  void* m_display = nullptr;
  void* m_context = nullptr;
};

}  // namespace engine
