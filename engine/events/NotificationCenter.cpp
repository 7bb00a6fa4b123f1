#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter* center = new NotificationCenter();
  return center;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector,
                                     const std::string& name, Ref* object) {
  if (!target || !selector) return;
  for (const auto& observer : m_observers)
    if (observer->target == target && observer->name == name) return;
  m_observers.push_back(
      std::make_shared<Observer>(Observer{target, selector, name, object, false}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const auto& observer) {
    return observer->target == target && observer->name == name;
  });
  if (it == m_observers.end()) return;
  (*it)->removed = true;
  m_observers.erase(it);
}

int NotificationCenter::removeAllObservers(Ref* target) {
  int removed = 0;
  auto it = std::remove_if(m_observers.begin(), m_observers.end(), [&](const auto& observer) {
    if (observer->target != target) return false;
    observer->removed = true;
    ++removed;
    return true;
  });
  m_observers.erase(it, m_observers.end());
  return removed;
}

void NotificationCenter::postNotification(const std::string& name) {
  postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // A snapshot, so that callbacks may add and remove observers.
  std::vector<std::shared_ptr<Observer>> snapshot;
  for (const auto& observer : m_observers)
    if (observer->name == name && (!observer->object || observer->object == object))
      snapshot.push_back(observer);
  for (const auto& observer : snapshot) {
    if (observer->removed) continue;
    (observer->target->*observer->selector)(object);
  }
}

}  // namespace engine
