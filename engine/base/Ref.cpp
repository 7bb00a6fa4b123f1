#include "engine/base/Ref.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
std::atomic<unsigned int> g_nextID{1};
Ref::DestroyHook g_destroyHook = nullptr;

std::mutex g_watchMutex;
// Watched objects by address, with their ids (a later object at the same address has another).
std::unordered_map<const Ref*, unsigned int>& watched() {
  static auto* table = new std::unordered_map<const Ref*, unsigned int>();
  return *table;
}
}  // namespace

Ref::Ref() : m_ID(g_nextID.fetch_add(1)) {}

Ref::~Ref() {
  if (m_watched) {
    std::lock_guard<std::mutex> lock(g_watchMutex);
    watched().erase(this);
  }
  if (m_scriptID != 0 && g_destroyHook) g_destroyHook(this);
}

void Ref::setDestroyHook(DestroyHook hook) { g_destroyHook = hook; }

void Ref::forgetScriptValue() {
  if (m_scriptID != 0 && g_destroyHook) g_destroyHook(this);
  m_scriptID = 0;
}

void Ref::watch(Ref* object) {
  if (object == nullptr || object->m_watched) return;
  std::lock_guard<std::mutex> lock(g_watchMutex);
  object->m_watched = true;
  watched()[object] = object->m_ID;
}

bool Ref::isAlive(const Ref* object, unsigned int id) {
  if (object == nullptr) return false;
  std::lock_guard<std::mutex> lock(g_watchMutex);
  auto it = watched().find(object);
  return it != watched().end() && it->second == id;
}

void Ref::retain() {
  ENGINE_ASSERT(m_referenceCount > 0, "reference count should be greater than 0");
  ++m_referenceCount;
}

void Ref::release() {
  ENGINE_ASSERT(m_referenceCount > 0, "reference count should be greater than 0");
  if (m_referenceCount == 0) return;
  if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

}  // namespace engine
