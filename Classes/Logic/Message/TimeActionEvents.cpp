// The timeline recorder's fighter and shell events. "Lazy" operations start a TIMELINE line
// when there is none; the others record only into an existing line.

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/MessageBuilders.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/MissingSubject.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/ScriptLoan.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

using message::AttackedMessage;
using message::BaseMessage;

namespace {

bool isMonster(Living* living) {
  return living->getKind() == Living::Enemy_Npc && dynamic_cast<Monster*>(living) != nullptr;
}

}  // namespace

void TimeActionMessage::addBoold(int livingId, int value) {
  LazyCreateMsg();
  record(newValueMessage(BaseMessage::ADD_BLOOD, livingId, value));
}

void TimeActionMessage::addUniqueSkillMsg(int livingId, int value) {
  if (m_line == nullptr) return;
  record(newValueMessage(BaseMessage::BUFFER_UNIQUESKILL, livingId, value));
}

void TimeActionMessage::die(int livingId) {
  LazyCreateMsg();
  record(newSenderMessage(BaseMessage::DEATH, livingId));
}

void TimeActionMessage::stopMove(Living* living) {
  if (missingSubject(living, "TimeActionMessage::stopMove", "living")) return;
  LazyCreateMsg();
  record(newSenderMessage(BaseMessage::STOP, living->getId()));
}

void TimeActionMessage::livingMove(Living* living) {
  if (missingSubject(living, "TimeActionMessage::livingMove", "living")) return;
  LazyCreateMsg();
  record(newMoveMessage(living));
}

void TimeActionMessage::fallDown(Living* living, int time, BombObject* shell) {
  if (missingSubject(living, "TimeActionMessage::fallDown", "living")) return;
  LazyCreateMsg();
  // read before the player-info report, whose script may let the shell go
  const int bombId = shell != nullptr ? shell->getId() : -1;
  std::weak_ptr<const bool> life = m_life;
  message::FallMessage* message = newFighterFallMessage(living, time);
  if (!stillHere(life, "game.updateLivingDicInfo")) {
    if (message->m_msg != nullptr) message->m_msg->release();
    message->release();
    return;
  }
  if (shell != nullptr) message->m_BombId = bombId;
  if (m_line == nullptr) LazyCreateMsg();  // the script query may have ended the line
  record(message);
  updateFrame();
}

void TimeActionMessage::makeDamage(int livingId, int value, bool critical, BombObject* shell) {
  LazyCreateMsg();
  AttackedMessage* message = newDamageMessage(BaseMessage::ATTACK, livingId, value, critical, shell);
  if (value == -9999999) {
    message->m_AttackType = AttackedMessage::Attacked_Miss;
    message->m_Value = 0;
  } else if (value < 0) {
    message->m_AttackType = AttackedMessage::Attacked_Add;
  }
  record(message);
}

bool TimeActionMessage::askBeAttackMotion(int livingId, std::string& motion) {
  const char* event = "game.getNpcBeAttackMotion";
  auto* list = new engine::Array();
  engine::LuaValueDict query;
  query["list"] = engine::LuaValue::objectValue(list, "Array");
  query["livingId"] = engine::LuaValue::intValue(livingId);
  std::weak_ptr<const bool> life = m_life;
  ScriptLoan(event).lend(list, "answer list").raise(query);
  query.clear();
  motion.clear();
  if (list->count() > 0) {
    auto* text = dynamic_cast<engine::String*>(list->objectAtIndex(0));
    if (text != nullptr) {
      motion = text->getString();
    } else {
      engine::log("game.getNpcBeAttackMotion: the answer is not a string, no motion");
    }
  }
  list->release();
  return stillHere(life, event);
}

void TimeActionMessage::makeDamage(Living* living, int damage, bool critical, BombObject* shell) {
  if (missingSubject(living, "TimeActionMessage::makeDamage", "living")) return;
  LazyCreateMsg();
  living->setAtkDamage(damage);
  const bool monster = living->getKind() == Living::Enemy_Npc;
  AttackedMessage* message = newDamageMessage(monster ? BaseMessage::ATTACK_NPC : BaseMessage::ATTACK,
                                              living->getId(), damage, critical, shell);
  message->m_PlayerId = living->getId();
  if (monster && !askBeAttackMotion(living->getId(), message->m_beAttackMotion)) {
    message->release();
    return;
  }
  LazyCreateMsg();
  record(message);
}

void TimeActionMessage::createBomb(BombInfo* kind, BombObject* shell, float angle) {
  if (missingSubject(shell, "TimeActionMessage::createBomb", "shell")) return;
  LazyCreateMsg();
  message::BombInfoMessage* message = newShellCreateMessage(BaseMessage::BOMB_CREATE, kind, shell, angle);
  if (Living* owner = shell->getOwner()) message->m_isRight = owner->getDirection();
  if (kind != nullptr) {
    message->m_ExplodeVoice = kind->getExplodeVoice();
    message->m_LaunchVoice = kind->getLaunchVoice();
  }
  record(message);
}

void TimeActionMessage::bombMove(BombObject* shell) {
  if (missingSubject(shell, "TimeActionMessage::bombMove", "shell")) return;
  LazyCreateMsg();
  record(newShellPointMessage(BaseMessage::BOMB_MOVE, shell));
}

namespace {

message::BombInfoMessage* explosionOf(BombObject* shell, BaseMessage::MessageType type) {
  auto* message = new message::BombInfoMessage();
  message->m_MessageType = type;
  message->m_MessageSenderID = shellOwnerId(shell);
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
  if (missingSubject(shell, "TimeActionMessage::bombBomb", "shell")) return nullptr;
  LazyCreateMsg();
  message::BombInfoMessage* message = explosionOf(shell, BaseMessage::BOMB_BOMB);
  record(message);
  return message;
}

void TimeActionMessage::npcBombBomb(BombObject* shell) {
  if (missingSubject(shell, "TimeActionMessage::npcBombBomb", "shell") || m_line == nullptr) return;
  record(explosionOf(shell, BaseMessage::NPC_BOMB_BOMB));
}

void TimeActionMessage::bombOutSide(BombObject* shell) {
  if (missingSubject(shell, "TimeActionMessage::bombOutSide", "shell")) return;
  LazyCreateMsg();
  record(newShellPointMessage(BaseMessage::BOMB_OUTSIDE, shell));
}

void TimeActionMessage::gameOverMsg(BaseMessage* message) {
  if (missingSubject(message, "TimeActionMessage::gameOverMsg", "message")) return;
  LazyCreateMsg();
  record(message);
  updateFrame();
}

void TimeActionMessage::updatePlayerInfo(Living* living) {
  if (missingSubject(living, "TimeActionMessage::updatePlayerInfo", "living")) return;
  LazyCreateMsg();
  if (isMonster(living)) {
    updateNpcInfo(static_cast<Monster*>(living));
    return;
  }
  std::weak_ptr<const bool> life = m_life;
  BaseMessage* info = living->getPlayerInfo();
  if (!stillHere(life, "game.updateLivingDicInfo")) {
    info->release();
    return;
  }
  LazyCreateMsg();
  record(info);
}

void TimeActionMessage::sendMsg(BaseMessage* message) {
  if (m_center == nullptr) {
    // the message stays with whoever handed it over
    engine::log("TimeActionMessage::sendMsg: no message center, nothing sent");
    return;
  }
  m_center->msgToClinet(message);
}

void TimeActionMessage::UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) {
  (void)list;  // the recorder reports no list
  if (missingSubject(living, "TimeActionMessage::UsePropsStatusMsg", "living")) return;
  message::UsePropsStatusMessage* message = newUsePropsStatusMessage(living, propId, nullptr);
  if (m_center == nullptr) {
    engine::log("TimeActionMessage::UsePropsStatusMsg: no message center, nothing sent");
    message->release();
    return;
  }
  // nothing of the recorder is read after the scripts have seen the message
  m_center->msgToClinet(message);
}

void TimeActionMessage::copyOver(bool win) {
  sendNow(newPveGameOverMessage(win));
}

void TimeActionMessage::turnBegin(int livingId, bool control) {
  (void)livingId;
  (void)control;
}

}  // namespace logic
}  // namespace zef
