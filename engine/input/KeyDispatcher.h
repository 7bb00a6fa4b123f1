#pragma once

#include <vector>

namespace engine {

class KeypadDelegate;

enum class KeyCode { Back, Menu };

// Hands the back and menu keys to every registered delegate, in the order they were added.
// Delegates are not owned. Main thread.
class KeyDispatcher {
 public:
  static KeyDispatcher* getInstance();

  // Adding a delegate twice has no effect.
  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  void removeAllDelegates();
  bool hasDelegate(const KeypadDelegate* delegate) const;

  // Injects a key (host, tests). Delegates removed by an earlier delegate of the same dispatch
  // are not called; delegates added during it get later keys only. Returns whether a delegate
  // received the key.
  bool dispatchKey(KeyCode key);

 private:
  std::vector<KeypadDelegate*> m_delegates;
};

}  // namespace engine
