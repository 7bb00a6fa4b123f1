#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Classes/Control/uiFrameCache.h"

struct lua_State;
class LayerBase;
class SceneBase;
class TiXmlDocument;

// The frames of the XML-described screens: layout layers look their pictures up here and hand
// their name back when they go, so that what was loaded for them is released. Main thread.
class uiPageManager {
 public:
  static uiPageManager* sharedPageManager();
  static void purgePageManager();

  engine::SpriteFrame* spriteFrameByName(const std::string& name) const;
  // The frame cache's unLoad of the layer's resources.
  bool releaseLayer(const std::string& name);
  SceneBase* getScene(const std::string& name) const;
  LayerBase* getLayer(const std::string& name) const;
  // The first argument of the Lua call as a raw pointer value; nothing is registered.
  static intptr_t registerLayer(lua_State* L);
  void Clear() {}

  uiFrameCache* getFrameCache() { return &m_frameCache; }

 private:
  uiPageManager() = default;

  std::map<std::string, SceneBase*> m_scenes;
  std::map<std::string, LayerBase*> m_layers;
  std::map<std::string, TiXmlDocument*> m_documents;
  uiFrameCache m_frameCache;
};
