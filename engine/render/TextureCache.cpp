#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
TextureCache* g_cache = nullptr;
unsigned g_generation = 0;
}  // namespace

TextureCache* TextureCache::getInstance() {
  if (!g_cache) g_cache = new TextureCache();
  return g_cache;
}

void TextureCache::purgeSharedTextureCache() {
  delete g_cache;
  g_cache = nullptr;
}

TextureCache::TextureCache() : m_generation(++g_generation) {}

TextureCache::~TextureCache() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_jobs.clear();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  for (Request& request : m_requests) ENGINE_SAFE_RELEASE(request.target);
  m_requests.clear();
  removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) const {
  return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::makeTexture(Image* image, const std::string& key) {
  Texture2D* texture = new Texture2D();
  if (!texture->initWithImage(image)) {
    texture->release();
    log("TextureCache: cannot make a texture of %s", key.c_str());
    return nullptr;
  }
  if (!key.empty()) m_textures[key] = texture;  // the cache's reference
  else texture->autorelease();
  return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  if (path.empty()) {
    log("TextureCache: no picture named");
    return nullptr;
  }
  const std::string key = keyFor(path);
  auto it = m_textures.find(key);
  if (it != m_textures.end()) return it->second;
  Image* image = new Image();
  Texture2D* texture = nullptr;
  if (image->initWithImageFile(key)) {
    texture = makeTexture(image, key);
  } else {
    log("TextureCache: cannot load picture %s", key.c_str());
  }
  image->release();
  return texture;
}

Texture2D* TextureCache::addUIImage(Image* image, const std::string& key) {
  if (!key.empty()) {
    auto it = m_textures.find(keyFor(key));
    if (it != m_textures.end()) return it->second;
  }
  if (!image) {
    log("TextureCache: no picture for %s", key.c_str());
    return nullptr;
  }
  return makeTexture(image, key.empty() ? std::string() : keyFor(key));
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
  auto it = m_textures.find(keyFor(key));
  return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
  if (!texture) return;
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second == texture) {
      Texture2D* t = it->second;
      it = m_textures.erase(it);
      t->release();
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  auto it = m_textures.find(keyFor(key));
  if (it == m_textures.end()) return;
  Texture2D* texture = it->second;
  m_textures.erase(it);
  texture->release();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second->retainCount() == 1) {
      Texture2D* texture = it->second;
      it = m_textures.erase(it);
      texture->release();
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  std::map<std::string, Texture2D*> textures;
  textures.swap(m_textures);
  for (auto& entry : textures) entry.second->release();
}

// ---- Asynchronous loading ----

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector) {
  const std::string fullPath = keyFor(path);
  // The worker's results reach this thread through the queue, which frames drain once attached.
  MainThreadQueue::getInstance()->attach();
  if (m_requests.empty()) {
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) {
      Texture2D* texture = it->second;
      texture->retain();
      if (target && selector) (target->*selector)(texture);
      texture->release();
      return;
    }
  }
  ENGINE_SAFE_RETAIN(target);
  m_requests.push_back(Request{fullPath, target, selector});
  if (m_textures.count(fullPath) || m_results.count(fullPath) || m_decoding[fullPath]) {
    // Cached already (reported in turn) or decoded by an earlier request.
    MainThreadQueue::getInstance()->post([generation = m_generation] {
      if (g_cache && g_cache->m_generation == generation) g_cache->completeRequests();
    });
    return;
  }
  m_decoding[fullPath] = true;
  startWorker();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(fullPath);
  }
  m_wake.notify_one();
}

void TextureCache::startWorker() {
  if (m_worker.joinable()) return;
  m_worker = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
  for (;;) {
    std::string path;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_stop) return;
      path = m_jobs.front();
      m_jobs.pop_front();
    }
    auto result = std::make_shared<Result>();
    unsigned long size = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(path, "rb", &size);
    if (data && size > 0) {
      result->ok = Image::decode(data, size, Image::Format::UNKNOWN, result->pixels);
    }
    delete[] data;
    MainThreadQueue::getInstance()->post(
        [generation = m_generation, path, result] { deliver(generation, path, result); });
  }
}

void TextureCache::deliver(unsigned generation, std::string fullPath,
                           std::shared_ptr<Result> result) {
  if (!g_cache || g_cache->m_generation != generation) return;  // the cache went meanwhile
  g_cache->m_decoding.erase(fullPath);
  g_cache->m_results[fullPath] = std::move(result);
  g_cache->completeRequests();
}

void TextureCache::completeRequests() {
  // In request order: the front request waits until its picture is there.
  while (!m_requests.empty()) {
    Request& front = m_requests.front();
    Texture2D* texture = nullptr;
    auto cached = m_textures.find(front.fullPath);
    if (cached != m_textures.end()) {
      texture = cached->second;
    } else {
      auto done = m_results.find(front.fullPath);
      if (done == m_results.end()) {
        // Neither cached nor decoded: decoding still, or evicted after an earlier decode.
        if (!m_decoding[front.fullPath]) {
          m_decoding[front.fullPath] = true;
          startWorker();
          {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(front.fullPath);
          }
          m_wake.notify_one();
        }
        return;
      }
      std::shared_ptr<Result> result = done->second;
      m_results.erase(done);
      Image* image = new Image();
      if (result->ok && image->initWithPixels(std::move(result->pixels))) {
        texture = makeTexture(image, front.fullPath);
      } else {
        log("TextureCache: cannot load picture %s", front.fullPath.c_str());
      }
      image->release();
    }
    Request request = front;
    m_requests.pop_front();
    // The callback may add requests or drop textures; the texture lives through the call. A
    // picture that cannot be loaded ends its request without a callback.
    ENGINE_SAFE_RETAIN(texture);
    if (texture && request.target && request.selector) (request.target->*request.selector)(texture);
    ENGINE_SAFE_RELEASE(texture);
    ENGINE_SAFE_RELEASE(request.target);
    if (g_cache != this) return;  // a callback purged the cache
  }
  m_results.clear();
}

}  // namespace engine
