#pragma once

#include <string>

#include "Classes/Logic/Message/BaseMessage.h"

namespace zef {
namespace logic {
namespace message {

class SayMessage : public BaseMessage {
 public:
  static SayMessage* create() { return new SayMessage(); }

  std::string msg;
};

// A monster's speech with the pause after it (NPC_SAY_DELAY).
class NPCSayMessage : public BaseMessage {
 public:
  static NPCSayMessage* create() { return new NPCSayMessage(); }

  std::string msg;
  std::string m_motion;
  float m_delay = 0.0f;
};

// A pause of a monster timeline (NPC_TIME_WAIT).
class NPCTimeWaitMessage : public BaseMessage {
 public:
  static NPCTimeWaitMessage* create() { return new NPCTimeWaitMessage(); }

  float m_delay = 0.0f;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
