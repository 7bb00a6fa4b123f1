#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A handle to an engine object that does not own it: get() gives the object while it lives and
// null once it has been destroyed (the check is by the object's id, so a new object at the same
// address is not taken for it). For objects that scripts or other owners may delete.
template <typename T>
class WeakHandle {
 public:
  WeakHandle() = default;
  explicit WeakHandle(T* object) { reset(object); }

  void reset(T* object = nullptr) {
    m_object = object;
    m_id = object != nullptr ? object->getID() : 0;
    if (object != nullptr) Ref::watch(object);
  }
  T* get() const { return Ref::isAlive(m_object, m_id) ? m_object : nullptr; }
  // The pointer as stored, also when the object is gone (for comparisons and logs only).
  T* stored() const { return m_object; }
  bool expired() const { return get() == nullptr; }

 private:
  T* m_object = nullptr;
  unsigned int m_id = 0;
};

}  // namespace engine
