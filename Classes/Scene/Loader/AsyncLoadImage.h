#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Array;
}

// Loads a batch of pictures into the texture cache in the background and calls one script
// function once, when the last of them has arrived. Every pending request holds the loader, so
// a loader the scripts delete mid-load lives until its last request has ended (loaded or
// failed); the script function is forgotten at the delete and never called then. Main thread
// only.
class AsyncLoadImage : public engine::Ref {
 public:
  // imageList: engine strings (retained); scriptHandler: the Lua engine's handler id (0: none),
  // removed from the Lua engine after its call, at the scripts' delete and on destruction.
  AsyncLoadImage(engine::Array* imageList, int scriptHandler);
  ~AsyncLoadImage() override;

  void startLoadImage();
  // One finished request (the texture is not used).
  void loadingCallback(engine::Ref* texture);
  // The scripts' delete, before their claim on the loader is dropped: the script function is
  // removed from the Lua engine at once.
  void forgetScriptHandler();

  int getScriptHandler() const { return m_scriptHandler; }
  int getTotalCount() const { return m_totalCount; }
  int getLoadedCount() const { return m_loadedCount; }

 private:
  engine::Array* m_imageList;
  int m_scriptHandler;
  int m_totalCount;
  int m_loadedCount = 0;
};
