#pragma once

#include <string>

#include "Classes/Logic/Message/BaseMessage.h"
#include "engine/base/Point.h"

namespace engine {
class Dictionary;
}

namespace zef {
namespace logic {
namespace message {

// One number: the blood added (ADD_BLOOD), a unique-skill value (BUFFER_UNIQUESKILL).
class SimpleMessage : public BaseMessage {
 public:
  static SimpleMessage* create() { return new SimpleMessage(); }

  float m_Value = 0.0f;
};

// The turn token (TOKEN_PASS).
class TokenMessage : public BaseMessage {
 public:
  static TokenMessage* create() { return new TokenMessage(); }

  bool m_IsPass = false;
  bool m_isControl = false;
  bool m_isNpc = false;
};

class ShootMessage : public BaseMessage {
 public:
  enum ShootType : unsigned int { NORMAL = 0, FROZEN = 1, FLY = 2 };

  static ShootMessage* create() { return new ShootMessage(); }

  ShootType m_type = NORMAL;
  int m_Angle = 0;
  float m_Power = 0.0f;
  engine::Point m_ShootPoint;
};

class AddPlayerMessage : public BaseMessage {
 public:
  static AddPlayerMessage* create() { return new AddPlayerMessage(); }

  engine::Point m_Point;
  float m_Angle = 0.0f;
  int m_PlayerIndex = 0;
  bool m_isMian = false;
  int m_Team = 0;
  std::string m_userName;
  std::string m_userUnion;
  int m_nLevel = 1;
  bool m_isRight = false;
  std::string m_szWearingAvatar;
  bool m_isBoy = true;
};

class RemovePlayerMessage : public BaseMessage {
 public:
  static RemovePlayerMessage* create() { return new RemovePlayerMessage(); }

  int m_PlayerIndex = 0;
};

// A fighter's state (UPDATE_PLAYER). m_infoDic is created empty with the message and released
// with it; the scripts fill it with display values.
class UpdatePlayerInfoMessage : public BaseMessage {
 public:
  UpdatePlayerInfoMessage();
  ~UpdatePlayerInfoMessage() override;

  static UpdatePlayerInfoMessage* create() { return new UpdatePlayerInfoMessage(); }

  engine::Dictionary* getInfoDic() const { return m_infoDic; }

  int m_CurrentPower = 0;
  int m_MaxHP = 0;
  int m_CurrentHP = 0;
  engine::Point m_Point;
  bool m_IsRight = false;
  float m_Angle = 0.0f;
  int m_energy = 0;
  int m_maxEnergy = 0;
  int m_armsMinAngle = 0;
  int m_armsMaxAngle = 0;
  int m_showState = 2;
  engine::Dictionary* m_infoDic;
  int m_attackDamage = 0;
};

// A monster's state (NPC_UPDATEINFO).
class UpdateNPCInfoMsg : public UpdatePlayerInfoMessage {
 public:
  static UpdateNPCInfoMsg* create() { return new UpdateNPCInfoMsg(); }

  int m_maxBlood = 0;
  int m_currentBlood = 0;
  int m_bloodState = 0;
};

// The answer to a request to use a prop (USE_PROPS_STATUS).
class UsePropsStatusMessage : public BaseMessage {
 public:
  static UsePropsStatusMessage* create() { return new UsePropsStatusMessage(); }

  int m_nUsePropsId = -1;
  int m_nEnergy = 0;
  int m_nMaxEnergy = 0;
  // Ids of the props that cannot be used, each in decimal followed by ",".
  std::string m_szCannotUsePorps;
};

class PVPGameOverMessage : public BaseMessage {
 public:
  static PVPGameOverMessage* create() { return new PVPGameOverMessage(); }

  bool m_isWin = false;
};

class PVEGameOverMessage : public PVPGameOverMessage {
 public:
  static PVEGameOverMessage* create() { return new PVEGameOverMessage(); }

  int m_kill = 0;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
