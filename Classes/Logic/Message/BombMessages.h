#pragma once

#include <string>

#include "Classes/Logic/Message/BaseMessage.h"
#include "engine/base/Point.h"

namespace zef {
namespace logic {
namespace message {

// A shell's position at a frame (BOMB_MOVE) or where it left the map (BOMB_OUTSIDE).
class BombPointMessage : public BaseMessage {
 public:
  static BombPointMessage* create() { return new BombPointMessage(); }

  engine::Point m_Track;
  int m_craterId = 0;
  int m_explodeID = 0;
};

// A shell's creation or explosion (BOMB_CREATE, BOMB_BOMB, NPC_BOMB_CREATE, NPC_BOMB_BOMB).
class BombInfoMessage : public BaseMessage {
 public:
  static BombInfoMessage* create() { return new BombInfoMessage(); }

  int m_bomdResourceId = 0;
  engine::Point m_pos;
  int m_craterID = 0;
  int m_granuleID = 0;
  int m_explodeID = 0;
  int m_threwID = 0;
  bool m_isRotate = false;
  bool m_isCanDig = true;
  float m_angle = 0.0f;
  int m_bombCount = 0;
  std::string m_ExplodeVoice;
  std::string m_LaunchVoice;
  bool m_isRight = false;
  int m_motionType = 1;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
