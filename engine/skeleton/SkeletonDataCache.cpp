#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

SkeletonDataCache* SkeletonDataCache::getInstance() {
  static auto* instance = new SkeletonDataCache();
  return instance;
}

void SkeletonDataCache::addData(const std::string& name, Ref* data) {
  if (data == nullptr) return;
  data->retain();
  auto it = m_data.find(name);
  if (it != m_data.end()) {
    it->second->release();
    it->second = data;
    return;
  }
  m_data[name] = data;
}

Ref* SkeletonDataCache::getData(const std::string& name) const {
  auto it = m_data.find(name);
  return it != m_data.end() ? it->second : nullptr;
}

void SkeletonDataCache::purge() {
  std::map<std::string, Ref*> held;
  held.swap(m_data);
  for (auto& entry : held) entry.second->release();
}

}  // namespace engine
