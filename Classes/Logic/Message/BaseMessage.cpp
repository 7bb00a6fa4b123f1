#include "Classes/Logic/Message/BaseMessage.h"

#include <mutex>
#include <unordered_map>

namespace zef {
namespace logic {
namespace message {
namespace {

// Live messages by address, with their engine ids: lets a holder tell whether a message it
// handed to a script is still there after the script returned.
std::mutex g_liveMutex;
std::unordered_map<const BaseMessage*, unsigned int>& liveMessages() {
  static auto* live = new std::unordered_map<const BaseMessage*, unsigned int>();
  return *live;
}

}  // namespace

BaseMessage::BaseMessage() {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  liveMessages()[this] = getID();
}

BaseMessage::~BaseMessage() {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  liveMessages().erase(this);
}

bool BaseMessage::isAlive(const BaseMessage* message, unsigned int id) {
  if (message == nullptr) return false;
  std::lock_guard<std::mutex> lock(g_liveMutex);
  auto it = liveMessages().find(message);
  return it != liveMessages().end() && it->second == id;
}

bool BaseMessage::isAlive(const BaseMessage* message) {
  if (message == nullptr) return false;
  std::lock_guard<std::mutex> lock(g_liveMutex);
  return liveMessages().count(message) != 0;
}

}  // namespace message

bool MessageCmp(const message::BaseMessage* a, const message::BaseMessage* b) {
  return a->m_TimesTamp < b->m_TimesTamp;
}

}  // namespace logic
}  // namespace zef
