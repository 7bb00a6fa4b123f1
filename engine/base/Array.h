#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Ordered list of retained engine objects. Iterate by index (for i < count()): objects added
// during such a loop are visited too.
class Array : public Ref {
 public:
  static constexpr unsigned int npos = static_cast<unsigned int>(-1);

  Array() = default;
  ~Array() override;

  static Array* create();
  static Array* createWithCapacity(unsigned int capacity);

  unsigned int count() const { return static_cast<unsigned int>(m_objects.size()); }
  unsigned int capacity() const { return static_cast<unsigned int>(m_objects.capacity()); }

  // Null objects are refused (assertion). Added objects are retained.
  void addObject(Ref* object);
  // index 0..count(); another index is refused (assertion).
  void insertObject(Ref* object, unsigned int index);

  // Null (and an assertion) for an index out of range.
  Ref* objectAtIndex(unsigned int index) const;
  Ref* lastObject() const;
  bool containsObject(const Ref* object) const;
  // Position of the first occurrence, npos when absent.
  unsigned int indexOfObject(const Ref* object) const;

  // Removed objects are released.
  void removeObjectAtIndex(unsigned int index);
  void removeLastObject();
  // Removes the first occurrence.
  void removeObject(Ref* object);
  void removeAllObjects();

 private:
  std::vector<Ref*> m_objects;
};

}  // namespace engine
