#pragma once

#include <string>

#include "Classes/Logic/Message/BaseMessage.h"
#include "engine/base/Point.h"

namespace zef {
namespace logic {
namespace message {

class TimeLineMessage;

// A step of a walk (MOVE).
class MoveMessage : public BaseMessage {
 public:
  static MoveMessage* create() { return new MoveMessage(); }

  bool m_IsRight = false;
  float m_Angle = 0.0f;
  engine::Point m_NewPoint;
  float m_keepTime = 0.0f;
  int m_moveStep = 1;
  int m_currentAp = 0;
  int m_maxAp = 0;
};

// A monster's move (NPC_MOVE) or change of facing (NPC_CHANGE_DIR).
class NpcMoveMessage : public MoveMessage {
 public:
  static NpcMoveMessage* create() { return new NpcMoveMessage(); }

  std::string m_moveAnim;
};

// A fall (FALL, NPC_FALL). m_msg points to the living's state after the fall (an
// UpdatePlayerInfoMessage); the fall message does not own it.
class FallMessage : public MoveMessage {
 public:
  static FallMessage* create() { return new FallMessage(); }

  bool m_isDead = false;
  BaseMessage* m_msg = nullptr;
};

// A monster's fall built by the scripts.
class NPCFallMessage : public BaseMessage {
 public:
  static NPCFallMessage* create() { return new NPCFallMessage(); }

  TimeLineMessage* m_TimesMessage = nullptr;  // not owned
  bool m_IsRight = false;
  engine::Point m_NewPoint;
  int m_keepTime = 0;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
