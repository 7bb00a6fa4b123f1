#include "engine/base/Array.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

Array::~Array() { removeAllObjects(); }

Array* Array::create() {
  auto* array = new Array();
  array->autorelease();
  return array;
}

Array* Array::createWithCapacity(unsigned int capacity) {
  auto* array = create();
  array->m_objects.reserve(capacity);
  return array;
}

void Array::addObject(Ref* object) {
  ENGINE_ASSERT(object != nullptr, "Array::addObject: object must not be null");
  if (!object) return;
  object->retain();
  m_objects.push_back(object);
}

void Array::insertObject(Ref* object, unsigned int index) {
  ENGINE_ASSERT(object != nullptr, "Array::insertObject: object must not be null");
  ENGINE_ASSERT(index <= count(), "Array::insertObject: index out of range");
  if (!object || index > count()) return;
  object->retain();
  m_objects.insert(m_objects.begin() + index, object);
}

Ref* Array::objectAtIndex(unsigned int index) const {
  ENGINE_ASSERT(index < count(), "Array::objectAtIndex: index out of range");
  return index < count() ? m_objects[index] : nullptr;
}

Ref* Array::lastObject() const { return m_objects.empty() ? nullptr : m_objects.back(); }

bool Array::containsObject(const Ref* object) const { return indexOfObject(object) != npos; }

unsigned int Array::indexOfObject(const Ref* object) const {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  return it == m_objects.end() ? npos : static_cast<unsigned int>(it - m_objects.begin());
}

void Array::removeObjectAtIndex(unsigned int index) {
  ENGINE_ASSERT(index < count(), "Array::removeObjectAtIndex: index out of range");
  if (index >= count()) return;
  Ref* object = m_objects[index];
  m_objects.erase(m_objects.begin() + index);
  object->release();
}

void Array::removeLastObject() {
  if (!m_objects.empty()) removeObjectAtIndex(count() - 1);
}

void Array::removeObject(Ref* object) {
  unsigned int index = indexOfObject(object);
  if (index != npos) removeObjectAtIndex(index);
}

void Array::removeAllObjects() {
  // Detach first: a released object's destructor may look at this array again.
  std::vector<Ref*> removed;
  removed.swap(m_objects);
  for (Ref* object : removed) object->release();
}

}  // namespace engine
