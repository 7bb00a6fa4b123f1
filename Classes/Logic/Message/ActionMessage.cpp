#include "Classes/Logic/Message/ActionMessage.h"

#include <string>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

using message::BaseMessage;

ActionMessage::ActionMessage(MessageCenter* center) : m_center(center) {}

ActionMessage::~ActionMessage() = default;

void ActionMessage::send(BaseMessage* message) {
  if (m_center == nullptr) {
    // nobody to hand it to: it would be lost
    engine::log("ActionMessage: no message center, message of type %u dropped",
                static_cast<unsigned int>(message->m_MessageType));
    message->release();
    return;
  }
  m_center->msgToClinet(message);
}

void ActionMessage::die(int livingId) {
  auto* message = new BaseMessage();
  message->m_MessageType = BaseMessage::DEATH;
  message->m_MessageSenderID = livingId;
  send(message);
}

void ActionMessage::addBoold(int livingId, int value) {
  auto* message = new message::SimpleMessage();
  message->m_MessageType = BaseMessage::ADD_BLOOD;
  message->m_MessageSenderID = livingId;
  message->m_Value = static_cast<float>(value);
  send(message);
}

void ActionMessage::turnBegin(int livingId, bool control) {
  auto* message = new message::TokenMessage();
  message->m_MessageType = BaseMessage::TOKEN_PASS;
  message->m_MessageSenderID = livingId;
  message->m_IsPass = false;
  message->m_isControl = control;
  message->m_isNpc = false;
  send(message);
}

void ActionMessage::stopMove(Living* living) {
  if (living == nullptr) return;
  auto* message = new BaseMessage();
  message->m_MessageType =
      living->getKind() == Living::Enemy_Npc ? BaseMessage::NPC_STOP : BaseMessage::STOP;
  message->m_MessageSenderID = living->getId();
  send(message);
}

void ActionMessage::livingMove(Living* living) {
  if (living == nullptr) return;
  auto* monster = dynamic_cast<Monster*>(living);
  if (living->getKind() == Living::Enemy_Npc && monster != nullptr) {
    auto* message = new message::NpcMoveMessage();
    message->m_MessageType = BaseMessage::NPC_MOVE;
    message->m_MessageSenderID = monster->getId();
    message->m_moveAnim = monster->getMoveAnim();
    message->m_Angle = 0.0f;
    message->m_NewPoint = engine::Point(monster->x, monster->y);
    message->m_IsRight = monster->getDirection();
    send(message);
    return;
  }
  auto* message = new message::MoveMessage();
  message->m_MessageType = BaseMessage::MOVE;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = living->m_angle;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_currentAp = living->getEnergy();
  message->m_maxAp = living->getMaxEnergy();
  message->m_IsRight = living->getDirection();
  send(message);
}

void ActionMessage::makeDamage(int livingId, int value, bool critical, BombObject* shell) {
  auto* message = new message::AttackedMessage();
  message->m_MessageType = BaseMessage::ATTACK;
  message->m_MessageSenderID = livingId;
  message->m_AttackType = critical ? message::AttackedMessage::Attacked_Crit
                                   : message::AttackedMessage::Attacked_Normal;
  message->m_Value = value;
  if (shell != nullptr) {
    message->m_BombId = shell->getId();
    BombInfo* kind = shell->getBombInfo();
    if (kind != nullptr && kind->getBombResourceId() == 1) {
      message->m_AttackType = message::AttackedMessage::Attacked_Ice;
    }
  }
  send(message);
}

void ActionMessage::fallDown(Living* living, int value, BombObject* shell) {
  (void)shell;
  if (living == nullptr) return;
  auto* message = new message::FallMessage();
  message->m_MessageType = BaseMessage::FALL;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = living->m_angle;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_IsRight = living->getDirection();
  message->m_isDead = !living->m_isLiving;
  message->m_keepTime = static_cast<float>(value);
  message->m_msg = living->getPlayerInfo();
  send(message);
}

void ActionMessage::updatePlayerInfo(Living* living) {
  if (living == nullptr) return;
  send(living->getPlayerInfo());
}

void ActionMessage::UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) {
  if (living == nullptr) return;
  auto* message = new message::UsePropsStatusMessage();
  message->m_MessageType = BaseMessage::USE_PROPS_STATUS;
  message->m_MessageSenderID = living->getId();
  message->m_nUsePropsId = propId;
  message->m_nEnergy = living->getEnergy();
  message->m_nMaxEnergy = living->getMaxEnergy();
  if (list != nullptr) {
    for (int id : *list) message->m_szCannotUsePorps += std::to_string(id) + ",";
  }
  send(message);
}

message::FallMessage* ActionMessage::fallDownAndGameOver(Living* living, int value) {
  if (living == nullptr) return nullptr;
  if (living->m_isLiving) {
    engine::log("Assert failed: %s", "p->m_isLiving = false");
    engine::assertFailed(__func__, "p->m_isLiving = false");
  }
  auto* message = new message::FallMessage();
  message->m_MessageType = BaseMessage::FALL;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = 0.0f;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_IsRight = living->getDirection();
  message->m_isDead = !living->m_isLiving;
  message->m_keepTime = static_cast<float>(value);
  return message;
}

void ActionMessage::addNPC(Monster* monster) {
  if (monster == nullptr) return;
  auto* message = new message::CreateNPCMessage();
  message->m_MessageType = BaseMessage::ADD_NPC;
  message->m_MessageSenderID = monster->getId();
  message->m_NpcFile = monster->getMonsterFile();
  message->m_BornAnim = monster->getBornAnim();
  message->m_NPCNumber = 88;
  message->m_MaxHP = monster->getMaxBlood();
  message->m_CurrentHP = monster->getCurrentBlood();
  message->m_Point = engine::Point(monster->x, monster->y);
  send(message);
}

void ActionMessage::copyOver(bool win) {
  auto* message = new message::PVEGameOverMessage();
  message->m_MessageType = BaseMessage::PVE_GAME_OVER;
  message->m_isWin = win;
  message->m_kill = 0;
  send(message);
}

void ActionMessage::showCopyInfo(engine::Array* win, engine::Array* lose) {
  auto* message = new message::UpdateCopyInfo();
  message->m_MessageType = BaseMessage::UPDATE_COPY_INFO;
  message->m_MessageSenderID = 0;
  message->m_arrWinContent = win;
  message->m_arrLoseContent = lose;
  send(message);
}

void ActionMessage::updateCopyInfo(engine::Array* list) {
  auto* message = new message::UpdateCopyInfo();
  message->m_MessageType = BaseMessage::UPDATE_COPY_INFO;
  message->m_arrUpdateContents = list;
  send(message);
}

void ActionMessage::sendMsg(BaseMessage* message) {
  if (m_center != nullptr) m_center->msgToClinet(message);
}

void ActionMessage::gameOverMsg(BaseMessage* message) {
  if (m_center != nullptr) m_center->msgToClinet(message);
}

void ActionMessage::createBomb(BombInfo*, BombObject*, float) {}
void ActionMessage::bombMove(BombObject*) {}
message::BombInfoMessage* ActionMessage::bombBomb(BombObject*) { return nullptr; }
void ActionMessage::bombOutSide(BombObject*) {}
void ActionMessage::npcMove() {}
void ActionMessage::npcSay() {}
void ActionMessage::npcAttack() {}

}  // namespace logic
}  // namespace zef
