#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/image/Image.h"

namespace engine {

class Texture2D;

// The shared textures by key: the full path of the picture file (through the file utilities'
// search paths), or the key given with addUIImage. The cache retains its textures; a texture
// that a sprite or frame still shows lives on after the cache has dropped it.
//
// A picture that is missing or cannot be decoded logs its path and gives null.
//
// Asynchronous loading: the file is read and decoded on a worker thread into plain bytes; the
// texture is made, cached and reported on the main thread, in the order of the requests, at a
// frame of the director. The target is retained from the request until its callback has run.
// Main thread only, apart from the worker.
class TextureCache {
 public:
  static TextureCache* getInstance();
  // Drops every texture and pending request (their targets are released without a callback)
  // and stops the worker (tests).
  static void purgeSharedTextureCache();

  Texture2D* addImage(const std::string& path);
  // Makes a texture of the picture and caches it under key (not cached when key is empty).
  // When the key is cached already, that texture is returned.
  Texture2D* addUIImage(Image* image, const std::string& key);
  Texture2D* textureForKey(const std::string& key) const;
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  // Drops the textures that only the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  size_t count() const { return m_textures.size(); }

  // Calls (target->*selector)(texture) once the picture is loaded: at once when it is cached,
  // else at a later frame; one call per request, also for repeated names. A picture that cannot
  // be loaded is logged and ends its request without a call (the target is still released).
  // Requests for a path already being decoded share its decode.
  void addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector);
  size_t pendingAsyncCount() const { return m_requests.size(); }

 private:
  TextureCache();
  ~TextureCache();

  struct Request {
    std::string fullPath;
    Ref* target;
    SEL_CallFuncO selector;
  };
  struct Result {
    bool ok = false;
    Image::Pixels pixels;
  };

  std::string keyFor(const std::string& path) const;
  Texture2D* makeTexture(Image* image, const std::string& key);
  void startWorker();
  void workerLoop();
  static void deliver(unsigned generation, std::string fullPath, std::shared_ptr<Result> result);
  void completeRequests();

  std::map<std::string, Texture2D*> m_textures;

  // Main thread: requests in order, and decoded results by path waiting for their turn.
  std::deque<Request> m_requests;
  std::map<std::string, std::shared_ptr<Result>> m_results;
  std::map<std::string, bool> m_decoding;
  unsigned m_generation;

  // Worker: paths to decode.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::string> m_jobs;
  bool m_stop = false;
  std::thread m_worker;
};

}  // namespace engine
