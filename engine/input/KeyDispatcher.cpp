#include "engine/input/KeyDispatcher.h"

#include <algorithm>

#include "engine/input/KeypadDelegate.h"

namespace engine {

KeyDispatcher* KeyDispatcher::getInstance() {
  static KeyDispatcher* dispatcher = new KeyDispatcher();
  return dispatcher;
}

void KeyDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (delegate && !hasDelegate(delegate)) m_delegates.push_back(delegate);
}

void KeyDispatcher::removeDelegate(KeypadDelegate* delegate) {
  m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate),
                    m_delegates.end());
}

void KeyDispatcher::removeAllDelegates() { m_delegates.clear(); }

bool KeyDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
  return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool KeyDispatcher::dispatchKey(KeyCode key) {
  std::vector<KeypadDelegate*> snapshot = m_delegates;
  bool handled = false;
  for (KeypadDelegate* delegate : snapshot) {
    if (!hasDelegate(delegate)) continue;  // removed meanwhile
    handled = true;
    if (key == KeyCode::Back)
      delegate->keyBackClicked();
    else
      delegate->keyMenuClicked();
  }
  return handled;
}

}  // namespace engine
