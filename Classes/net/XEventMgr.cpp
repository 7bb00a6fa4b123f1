#include "Classes/net/XEventMgr.h"

#include "Classes/net/XEvent.h"
#include "engine/base/Array.h"

namespace zef {
namespace net {

XEventMgr* XEventMgr::sharedEventMgr() {
  static XEventMgr* instance = new XEventMgr();
  return instance;
}

XEventMgr::XEventMgr()
    : m_incoming(engine::Array::create()), m_delivering(engine::Array::create()) {
  m_incoming->retain();
  m_delivering->retain();
  onEnter();
  scheduleUpdate();
}

XEventMgr::~XEventMgr() {
  m_incoming->release();
  m_delivering->release();
}

void XEventMgr::addEvent(XEvent* event) {
  if (event == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  XEvent* last = m_incoming->count() > 0 ? static_cast<XEvent*>(m_incoming->lastObject()) : nullptr;
  if (event->getId() == kXEventConnected && last != nullptr && last->getId() == kXEventConnected) {
    event->release();
    return;
  }
  m_incoming->addObject(event);
  // Reference counts are not atomic: the producer's reference goes while the lock is held.
  event->release();
}

bool XEventMgr::clearIncomingIfFree() {
  std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  m_incoming->removeAllObjects();
  return true;
}

unsigned int XEventMgr::getIncomingCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_incoming->count();
}

void XEventMgr::setChannel(Consumer channel) { m_channel = std::move(channel); }

void XEventMgr::setConsumer(Consumer consumer) { m_consumer = std::move(consumer); }

void XEventMgr::update(float dt) {
  (void)dt;
  {
    std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (unsigned int i = 0; i < m_incoming->count(); ++i) {
      m_delivering->addObject(m_incoming->objectAtIndex(i));
    }
    m_incoming->removeAllObjects();
  }
  if (m_delivering->count() == 0) return;
  for (unsigned int i = 0; i < m_delivering->count(); ++i) {
    XEvent* event = static_cast<XEvent*>(m_delivering->objectAtIndex(i));
    if (m_consumer) {
      m_consumer(*event);
    } else if (m_channel) {
      m_channel(*event);
    }
  }
  m_delivering->removeAllObjects();
}

}  // namespace net
}  // namespace zef
