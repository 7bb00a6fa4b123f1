#include "Classes/Logic/Message/MessageBuilders.h"

#include <string>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"

namespace zef {
namespace logic {

using message::AttackedMessage;
using message::BaseMessage;

BaseMessage* newSenderMessage(BaseMessage::MessageType type, int senderId) {
  auto* message = new BaseMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = senderId;
  return message;
}

message::SimpleMessage* newValueMessage(BaseMessage::MessageType type, int senderId, int value) {
  auto* message = new message::SimpleMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = senderId;
  message->m_Value = static_cast<float>(value);
  return message;
}

message::MoveMessage* newMoveMessage(Living* living) {
  auto* message = new message::MoveMessage();
  message->m_MessageType = BaseMessage::MOVE;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = living->m_angle;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_IsRight = living->getDirection();
  message->m_currentAp = living->getEnergy();
  message->m_maxAp = living->getMaxEnergy();
  return message;
}

message::NpcMoveMessage* newNpcMoveMessage(Monster* monster) {
  auto* message = new message::NpcMoveMessage();
  message->m_MessageType = BaseMessage::NPC_MOVE;
  message->m_MessageSenderID = monster->getId();
  message->m_moveAnim = monster->getMoveAnim();
  message->m_Angle = 0.0f;
  message->m_NewPoint = engine::Point(monster->x, monster->y);
  message->m_IsRight = monster->getDirection();
  return message;
}

AttackedMessage* newDamageMessage(BaseMessage::MessageType type, int livingId, int value,
                                  bool critical, BombObject* shell) {
  auto* message = new AttackedMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = livingId;
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  message->m_Value = value;
  if (shell != nullptr) {
    message->m_BombId = shell->getId();
    BombInfo* kind = shell->getBombInfo();
    if (kind != nullptr && kind->getBombResourceId() == 1) message->m_AttackType = AttackedMessage::Attacked_Ice;
  }
  return message;
}

message::FallMessage* newFallMessage(BaseMessage::MessageType type, Living* living, float angle,
                                     bool isDead, int time) {
  auto* message = new message::FallMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = angle;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_IsRight = living->getDirection();
  message->m_isDead = isDead;
  message->m_keepTime = static_cast<float>(time);
  return message;
}

message::FallMessage* newFighterFallMessage(Living* living, int time) {
  message::FallMessage* message =
      newFallMessage(BaseMessage::FALL, living, living->m_angle, !living->m_isLiving, time);
  message->m_msg = living->getPlayerInfo();
  return message;
}

message::UsePropsStatusMessage* newUsePropsStatusMessage(Living* living, int propId,
                                                         const std::vector<int>* cannotUse) {
  auto* message = new message::UsePropsStatusMessage();
  message->m_MessageType = BaseMessage::USE_PROPS_STATUS;
  message->m_MessageSenderID = living->getId();
  message->m_nUsePropsId = propId;
  message->m_nEnergy = living->getEnergy();
  message->m_nMaxEnergy = living->getMaxEnergy();
  if (cannotUse != nullptr) {
    for (int id : *cannotUse) message->m_szCannotUsePorps += std::to_string(id) + ",";
  }
  return message;
}

message::CreateNPCMessage* newSummonedNpcMessage(Monster* monster) {
  auto* message = new message::CreateNPCMessage();
  message->m_MessageType = BaseMessage::ADD_NPC;
  message->m_MessageSenderID = monster->getId();
  message->m_NPCNumber = 88;
  message->m_MaxHP = monster->getMaxBlood();
  message->m_CurrentHP = monster->getCurrentBlood();
  message->m_Point = engine::Point(monster->x, monster->y);
  return message;
}

message::CreateNPCMessage* newCreateNpcMessage(Monster* monster) {
  message::CreateNPCMessage* message = newSummonedNpcMessage(monster);
  message->m_NpcFile = monster->getMonsterFile();
  message->m_BornAnim = monster->getBornAnim();
  return message;
}

message::PVEGameOverMessage* newPveGameOverMessage(bool win) {
  auto* message = new message::PVEGameOverMessage();
  message->m_MessageType = BaseMessage::PVE_GAME_OVER;
  message->m_isWin = win;
  message->m_kill = 0;
  return message;
}

int shellOwnerId(BombObject* shell) {
  Living* owner = shell->getOwner();
  return owner != nullptr ? owner->getId() : -1;
}

message::BombPointMessage* newShellPointMessage(BaseMessage::MessageType type, BombObject* shell) {
  auto* message = new message::BombPointMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = shellOwnerId(shell);
  message->m_BombId = shell->getId();
  message->m_Track = engine::Point(shell->x, shell->y);
  return message;
}

message::BombInfoMessage* newShellCreateMessage(BaseMessage::MessageType type, BombInfo* kind,
                                                BombObject* shell, float angle) {
  auto* message = new message::BombInfoMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = shellOwnerId(shell);
  message->m_BombId = shell->getId();
  if (kind != nullptr) {
    message->m_bomdResourceId = kind->getBombResourceId();
    message->m_craterID = kind->getCraterID();
    message->m_granuleID = kind->getGranuleID();
    message->m_explodeID = kind->getExplodeID();
    message->m_threwID = kind->getThrewID();
    message->m_isRotate = kind->getIsRotate();
  }
  if (BombInfo* own = shell->getBombInfo()) message->m_motionType = own->getMotionType();
  message->m_pos = engine::Point(shell->x, shell->y);
  message->m_angle = angle;
  message->m_isCanDig = true;
  return message;
}

}  // namespace logic
}  // namespace zef
