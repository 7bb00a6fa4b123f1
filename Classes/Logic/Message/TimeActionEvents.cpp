// The timeline recorder's fighter and shell events. "Lazy" operations start a TIMELINE line
// when there is none; the others record only into an existing line.

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

using message::AttackedMessage;
using message::BaseMessage;

namespace {

int ownerId(BombObject* shell) {
  Living* owner = shell->getOwner();
  return owner != nullptr ? owner->getId() : -1;
}

bool isMonster(Living* living) {
  return living->getKind() == Living::Enemy_Npc && dynamic_cast<Monster*>(living) != nullptr;
}

}  // namespace

void TimeActionMessage::addBoold(int livingId, int value) {
  LazyCreateMsg();
  auto* message = new message::SimpleMessage();
  message->m_MessageType = BaseMessage::ADD_BLOOD;
  message->m_MessageSenderID = livingId;
  message->m_Value = static_cast<float>(value);
  record(message);
}

void TimeActionMessage::addUniqueSkillMsg(int livingId, int value) {
  if (m_line == nullptr) return;
  auto* message = new message::SimpleMessage();
  message->m_MessageType = BaseMessage::BUFFER_UNIQUESKILL;
  message->m_MessageSenderID = livingId;
  message->m_Value = static_cast<float>(value);
  record(message);
}

void TimeActionMessage::die(int livingId) {
  LazyCreateMsg();
  auto* message = new BaseMessage();
  message->m_MessageType = BaseMessage::DEATH;
  message->m_MessageSenderID = livingId;
  record(message);
}

void TimeActionMessage::stopMove(Living* living) {
  if (living == nullptr) return;
  LazyCreateMsg();
  auto* message = new BaseMessage();
  message->m_MessageType = BaseMessage::STOP;
  message->m_MessageSenderID = living->getId();
  record(message);
}

void TimeActionMessage::livingMove(Living* living) {
  if (living == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::MoveMessage();
  message->m_MessageType = BaseMessage::MOVE;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = living->m_angle;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_IsRight = living->getDirection();
  message->m_currentAp = living->getEnergy();
  message->m_maxAp = living->getMaxEnergy();
  record(message);
}

void TimeActionMessage::fallDown(Living* living, int time, BombObject* shell) {
  if (living == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::FallMessage();
  message->m_MessageType = BaseMessage::FALL;
  message->m_MessageSenderID = living->getId();
  message->m_Angle = living->m_angle;
  message->m_NewPoint = engine::Point(living->x, living->y);
  message->m_IsRight = living->getDirection();
  message->m_isDead = !living->m_isLiving;
  message->m_keepTime = static_cast<float>(time);
  message->m_msg = living->getPlayerInfo();
  if (shell != nullptr) message->m_BombId = shell->getId();
  if (m_line == nullptr) LazyCreateMsg();  // the script query may have ended the line
  record(message);
  updateFrame();
}

void TimeActionMessage::makeDamage(int livingId, int value, bool critical, BombObject* shell) {
  LazyCreateMsg();
  auto* message = new AttackedMessage();
  message->m_MessageType = BaseMessage::ATTACK;
  message->m_MessageSenderID = livingId;
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  if (shell != nullptr) {
    BombInfo* kind = shell->getBombInfo();
    if (kind != nullptr && kind->getBombResourceId() == 1) message->m_AttackType = AttackedMessage::Attacked_Ice;
    message->m_BombId = shell->getId();
  }
  message->m_Value = value;
  if (value == -9999999) {
    message->m_AttackType = AttackedMessage::Attacked_Miss;
    message->m_Value = 0;
  } else if (value < 0) {
    message->m_AttackType = AttackedMessage::Attacked_Add;
  }
  record(message);
}

std::string TimeActionMessage::askBeAttackMotion(int livingId) {
  auto* list = new engine::Array();
  engine::LuaValueDict query;
  query["list"] = engine::LuaValue::objectValue(list, "Array");
  query["livingId"] = engine::LuaValue::intValue(livingId);
  net::XClient::sharedClient()->executeScriptHandler("game.getNpcBeAttackMotion",
                                                     engine::LuaValue::dictValue(query));
  query.clear();
  std::string motion;
  if (list->count() > 0) {
    auto* text = dynamic_cast<engine::String*>(list->objectAtIndex(0));
    if (text != nullptr) {
      motion = text->getString();
    } else {
      engine::log("game.getNpcBeAttackMotion: the answer is not a string, no motion");
    }
  }
  list->release();
  return motion;
}

void TimeActionMessage::makeDamage(Living* living, int damage, bool critical, BombObject* shell) {
  if (living == nullptr) return;
  LazyCreateMsg();
  living->setAtkDamage(damage);
  const bool monster = living->getKind() == Living::Enemy_Npc;
  auto* message = new AttackedMessage();
  message->m_MessageType = monster ? BaseMessage::ATTACK_NPC : BaseMessage::ATTACK;
  message->m_MessageSenderID = living->getId();
  message->m_PlayerId = living->getId();
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  if (shell != nullptr) {
    BombInfo* kind = shell->getBombInfo();
    if (kind != nullptr && kind->getBombResourceId() == 1) message->m_AttackType = AttackedMessage::Attacked_Ice;
    message->m_BombId = shell->getId();
  }
  message->m_Value = damage;
  if (monster) message->m_beAttackMotion = askBeAttackMotion(living->getId());
  LazyCreateMsg();
  record(message);
}

void TimeActionMessage::createBomb(BombInfo* kind, BombObject* shell, float angle) {
  if (shell == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::BombInfoMessage();
  message->m_MessageType = BaseMessage::BOMB_CREATE;
  message->m_MessageSenderID = ownerId(shell);
  if (Living* owner = shell->getOwner()) message->m_isRight = owner->getDirection();
  message->m_BombId = shell->getId();
  if (kind != nullptr) {
    message->m_bomdResourceId = kind->getBombResourceId();
    message->m_craterID = kind->getCraterID();
    message->m_granuleID = kind->getGranuleID();
    message->m_explodeID = kind->getExplodeID();
    message->m_threwID = kind->getThrewID();
    message->m_isRotate = kind->getIsRotate();
    message->m_ExplodeVoice = kind->getExplodeVoice();
    message->m_LaunchVoice = kind->getLaunchVoice();
  }
  message->m_pos = engine::Point(shell->x, shell->y);
  message->m_angle = angle;
  message->m_isCanDig = true;
  if (BombInfo* own = shell->getBombInfo()) message->m_motionType = own->getMotionType();
  record(message);
}

void TimeActionMessage::bombMove(BombObject* shell) {
  if (shell == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::BombPointMessage();
  message->m_MessageType = BaseMessage::BOMB_MOVE;
  message->m_MessageSenderID = ownerId(shell);
  message->m_BombId = shell->getId();
  message->m_Track = engine::Point(shell->x, shell->y);
  record(message);
}

namespace {

message::BombInfoMessage* explosionOf(BombObject* shell, BaseMessage::MessageType type) {
  auto* message = new message::BombInfoMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = ownerId(shell);
  message->m_BombId = shell->getId();
  if (BombInfo* own = shell->getBombInfo()) {
    message->m_craterID = own->getCraterID();
    message->m_granuleID = own->getGranuleID();
    message->m_explodeID = own->getExplodeID();
    message->m_isCanDig = own->getisCanDig();
    message->m_isRotate = own->getIsRotate();
    message->m_ExplodeVoice = own->getExplodeVoice();
    message->m_LaunchVoice = own->getLaunchVoice();
    message->m_motionType = own->getMotionType();
  }
  message->m_pos = engine::Point(shell->x, shell->y);
  return message;
}

}  // namespace

message::BombInfoMessage* TimeActionMessage::bombBomb(BombObject* shell) {
  if (shell == nullptr) return nullptr;
  LazyCreateMsg();
  message::BombInfoMessage* message = explosionOf(shell, BaseMessage::BOMB_BOMB);
  record(message);
  return message;
}

void TimeActionMessage::npcBombBomb(BombObject* shell) {
  if (shell == nullptr || m_line == nullptr) return;
  record(explosionOf(shell, BaseMessage::NPC_BOMB_BOMB));
}

void TimeActionMessage::bombOutSide(BombObject* shell) {
  if (shell == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::BombPointMessage();
  message->m_MessageType = BaseMessage::BOMB_OUTSIDE;
  message->m_MessageSenderID = ownerId(shell);
  message->m_BombId = shell->getId();
  message->m_Track = engine::Point(shell->x, shell->y);
  record(message);
}

void TimeActionMessage::gameOverMsg(BaseMessage* message) {
  if (message == nullptr) return;
  LazyCreateMsg();
  record(message);
  updateFrame();
}

void TimeActionMessage::updatePlayerInfo(Living* living) {
  if (living == nullptr) return;
  LazyCreateMsg();
  if (isMonster(living)) {
    updateNpcInfo(static_cast<Monster*>(living));
    return;
  }
  BaseMessage* info = living->getPlayerInfo();
  LazyCreateMsg();
  record(info);
}

void TimeActionMessage::sendMsg(BaseMessage* message) {
  if (m_center != nullptr) m_center->msgToClinet(message);
}

void TimeActionMessage::UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) {
  (void)list;  // the recorder reports no list
  if (living == nullptr) return;
  auto* message = new message::UsePropsStatusMessage();
  message->m_MessageType = BaseMessage::USE_PROPS_STATUS;
  message->m_MessageSenderID = living->getId();
  message->m_nUsePropsId = propId;
  message->m_nEnergy = living->getEnergy();
  message->m_nMaxEnergy = living->getMaxEnergy();
  sendMsg(message);
  if (m_center == nullptr) message->release();
}

void TimeActionMessage::copyOver(bool win) {
  auto* message = new message::PVEGameOverMessage();
  message->m_MessageType = BaseMessage::PVE_GAME_OVER;
  message->m_isWin = win;
  message->m_kill = 0;
  sendNow(message);
}

void TimeActionMessage::turnBegin(int livingId, bool control) {
  (void)livingId;
  (void)control;
}

}  // namespace logic
}  // namespace zef
