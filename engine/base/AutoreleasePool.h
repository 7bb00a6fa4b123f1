#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects given to autorelease are released once when the pool is drained: at the end of every
// frame by the director, and explicitly by tests. Main thread only.
class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  void addObject(Ref* object);
  // Releases every object added so far (objects added while draining wait for the next drain).
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return m_objects.size(); }

 private:
  std::vector<Ref*> m_objects;
};

}  // namespace engine
