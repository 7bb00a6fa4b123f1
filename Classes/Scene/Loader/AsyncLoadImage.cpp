/*
 * Requests a list of pictures from the texture cache and counts the callbacks until they match the
 * number of entries taken at construction; then the Lua function is called. The handler id is the
 * shared state: the last callback, forgetScriptHandler and the destructor may each want to release
 * it, and whichever comes first sets it to 0.
 */
#include "Classes/Scene/Loader/AsyncLoadImage.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/TextureCache.h"

AsyncLoadImage::AsyncLoadImage(engine::Array* imageList, int scriptHandler)
    : m_imageList(imageList),
      m_scriptHandler(scriptHandler),
      m_totalCount(imageList ? static_cast<int>(imageList->count()) : 0) {
  ENGINE_SAFE_RETAIN(m_imageList);
}

AsyncLoadImage::~AsyncLoadImage() {
  forgetScriptHandler();
  ENGINE_SAFE_RELEASE(m_imageList);
}

void AsyncLoadImage::forgetScriptHandler() {
  const int handler = m_scriptHandler;
  // Cleared before the release, so a second call, such as the destructor's, finds 0 and does
  // nothing.
  m_scriptHandler = 0;
  if (handler != 0) engine::LuaEngine::releaseHandler(handler);
}

void AsyncLoadImage::startLoadImage() {
  engine::log("AsyncLoadImage:startLoadImage callback");
  if (m_imageList == nullptr) return;
  // A cached picture reports at once, and its script call may delete the loader.
  retain();
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (unsigned int i = 0; i < m_imageList->count(); ++i) {
    auto* name = dynamic_cast<engine::String*>(m_imageList->objectAtIndex(i));
    if (name == nullptr) {
      engine::log("AsyncLoadImage: entry %u is no file name; it is not loaded", i);
      continue;
    }
    cache->addImageAsync(name->getString(), this,
                         static_cast<engine::SEL_CallFuncO>(&AsyncLoadImage::loadingCallback));
  }
  release();
}

void AsyncLoadImage::loadingCallback(engine::Ref* texture) {
  (void)texture;
  ++m_loadedCount;
  // With three entries the first two callbacks return here and the third goes on. After
  // forgetScriptHandler the count still grows, but no script is called.
  if (m_loadedCount != m_totalCount || m_scriptHandler == 0) return;
  const int handler = m_scriptHandler;
  m_scriptHandler = 0;
  // The call may delete the loader: nothing of it is touched afterwards.
  if (engine::LuaEngine* lua = engine::LuaEngine::existingInstance()) {
    lua->executeFunctionByHandler(handler, 0);
  }
  engine::LuaEngine::releaseHandler(handler);
}
