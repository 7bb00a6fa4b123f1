#include "Classes/App/LocalPushHelper.h"

namespace Kestro {

namespace {
LocalPushHelper* s_instance = nullptr;
}

LocalPushHelper* LocalPushHelper::getInstance() {
  if (s_instance == nullptr) s_instance = new LocalPushHelper();
  return s_instance;
}

void LocalPushHelper::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

void LocalPushHelper::setIsEnterForeground(bool foreground) { m_isEnterForeground = foreground; }

void LocalPushHelper::start() {
  if (!m_isOpen) return;
  // The notifications themselves are scheduled on the Android side (not wired yet).
}

}  // namespace Kestro
