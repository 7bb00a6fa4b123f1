#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

// The skeletal-animation data loaded so far, by file name (the skeletal runtime keeps its parsed
// skeletons here so that a second figure of the same file reuses them). The cache retains what
// it holds; purge() lets everything go (the battle layer does so when it goes). Main thread only.
class SkeletonDataCache {
 public:
  static SkeletonDataCache* getInstance();

  // Retains the data; replaces (and releases) what was held under the name.
  void addData(const std::string& name, Ref* data);
  Ref* getData(const std::string& name) const;
  size_t size() const { return m_data.size(); }
  // Releases everything held.
  void purge();

 private:
  std::map<std::string, Ref*> m_data;
};

}  // namespace engine
