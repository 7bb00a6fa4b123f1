/*
 * Gives the screens one shared way to the frame cache and looks up scenes and layers by name, with
 * null for an unknown name.
 */
#include "Classes/Control/uiPageManager.h"

#include <lua.hpp>

namespace {
uiPageManager* s_pageManager = nullptr;
}

uiPageManager* uiPageManager::sharedPageManager() {
  // Made on first use; after a purge the next call makes a new manager with an empty frame table.
  if (!s_pageManager) s_pageManager = new uiPageManager();
  return s_pageManager;
}

void uiPageManager::purgePageManager() {
  delete s_pageManager;
  s_pageManager = nullptr;
}

engine::SpriteFrame* uiPageManager::spriteFrameByName(const std::string& name) const {
  return m_frameCache.spriteFrameByName(name);
}

bool uiPageManager::releaseLayer(const std::string& name) { return m_frameCache.unLoad(name); }

SceneBase* uiPageManager::getScene(const std::string& name) const {
  auto found = m_scenes.find(name);
  return found == m_scenes.end() ? nullptr : found->second;
}

LayerBase* uiPageManager::getLayer(const std::string& name) const {
  auto found = m_layers.find(name);
  return found == m_layers.end() ? nullptr : found->second;
}

intptr_t uiPageManager::registerLayer(lua_State* L) {
  // lua_touserdata gives NULL for anything but userdata, which comes out as 0 here.
  return reinterpret_cast<intptr_t>(lua_touserdata(L, 1));
}
