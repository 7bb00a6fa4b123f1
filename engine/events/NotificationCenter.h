#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Named notifications for the main thread. Observers are not retained: an observer removes
// itself (removeObserver / removeAllObservers) before it goes away.
class NotificationCenter {
 public:
  static NotificationCenter* getInstance();

  // selector is called on target with the posted object. An observer with a non-null object
  // receives only posts of that same object. A second registration of the same target and name
  // is ignored.
  void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                   Ref* object = nullptr);
  void removeObserver(Ref* target, const std::string& name);
  // Removes every registration of target; returns how many there were.
  int removeAllObservers(Ref* target);

  // Observers removed by an earlier callback of the same post are not called; observers added
  // during a post receive later posts only.
  void postNotification(const std::string& name);
  void postNotification(const std::string& name, Ref* object);

  unsigned int observerCount() const { return static_cast<unsigned int>(m_observers.size()); }

 private:
  struct Observer {
    Ref* target;
    SEL_CallFuncO selector;
    std::string name;
    Ref* object;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
