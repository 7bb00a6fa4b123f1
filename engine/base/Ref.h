#pragma once

namespace engine {

// Reference-counted engine object. Count 1 at construction; release deletes at 0.
// Every object has a process-wide unique id and a script-id slot: when the object is bound to a
// Lua value, the slot is non-zero, and the destroy hook empties that Lua value in the destructor.
class Ref {
 public:
  virtual ~Ref();

  void retain();
  void release();
  Ref* autorelease();
  unsigned int retainCount() const { return m_referenceCount; }

  // Per-frame update for objects registered with the scheduler (nodes and managers override it).
  virtual void update(float dt) { (void)dt; }

  unsigned int getID() const { return m_ID; }
  int getScriptID() const { return m_scriptID; }
  void setScriptID(int id) { m_scriptID = id; }
  // Empties the object's Lua value now, as its destruction will (through the destroy hook): a
  // destructor that runs scripts before it ends calls it first, so that they find the object
  // gone rather than half destroyed.
  void forgetScriptValue();

  // Called from ~Ref for objects whose script-id slot is set (installed by the Lua engine).
  using DestroyHook = void (*)(Ref* object);
  static void setDestroyHook(DestroyHook hook);

  // Watched objects: once watched, an object's address and id stay in a process-wide table
  // until it is destroyed, so a holder that does not own it can ask whether it is still there
  // (see WeakHandle). Any thread.
  static void watch(Ref* object);
  // True while the object that had `id` at `object` has been watched and not destroyed.
  static bool isAlive(const Ref* object, unsigned int id);

 protected:
  Ref();
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

 private:
  unsigned int m_referenceCount = 1;
  unsigned int m_ID;
  int m_scriptID = 0;
  bool m_watched = false;
};

// Engine-style two-phase creation: allocate, init, autorelease; null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (object->init(static_cast<Args&&>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// The same with another init step: `init(object)` says whether it succeeded.
template <typename T, typename Init>
T* createAutoreleasedWith(Init&& init) {
  T* object = new T();
  if (init(object)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Selector forms used by the scheduler, the notification centre and callbacks.
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFuncO = void (Ref::*)(Ref*);

}  // namespace engine

#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<engine::SEL_CallFuncO>(&_SELECTOR)

#define ENGINE_SAFE_RETAIN(p) \
  do {                        \
    if (p) (p)->retain();     \
  } while (0)
#define ENGINE_SAFE_RELEASE(p) \
  do {                         \
    if (p) (p)->release();     \
  } while (0)
#define ENGINE_SAFE_RELEASE_NULL(p) \
  do {                              \
    if (p) {                        \
      (p)->release();               \
      (p) = nullptr;                \
    }                               \
  } while (0)
