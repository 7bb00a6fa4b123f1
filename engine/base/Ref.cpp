#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
std::atomic<unsigned int> g_nextID{1};
Ref::DestroyHook g_destroyHook = nullptr;
}  // namespace

Ref::Ref() : m_ID(g_nextID.fetch_add(1)) {}

Ref::~Ref() {
  if (m_scriptID != 0 && g_destroyHook) g_destroyHook(this);
}

void Ref::setDestroyHook(DestroyHook hook) { g_destroyHook = hook; }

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
