// The timeline recorder's monster events. "Lazy" operations start a TIMELINE line when there
// is none; the others record only into an existing line.

#include <algorithm>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Message/MessageBuilders.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/MissingSubject.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/ScriptLoan.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

using message::AttackedMessage;
using message::BaseMessage;

namespace {

// A hit between a monster and a living (NPC_ATTACK, ATTACK_NPC, NPC_SHORT_ATTACK).
template <class Hit>
Hit* newHitMessage(BaseMessage::MessageType type, int senderId, int playerId, int value,
                   bool critical) {
  auto* message = new Hit();
  message->m_MessageType = type;
  message->m_MessageSenderID = senderId;
  message->m_PlayerId = playerId;
  message->m_Value = value;
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  return message;
}

}  // namespace

void TimeActionMessage::addNPC(Monster* monster) {
  if (missingSubject(monster, "TimeActionMessage::addNPC", "monster")) return;
  sendNow(newCreateNpcMessage(monster));
}

void TimeActionMessage::SummonNpc(Monster* monster) {
  if (missingSubject(monster, "TimeActionMessage::SummonNpc", "monster") || m_line == nullptr) return;
  append(newSummonedNpcMessage(monster));  // unstamped
}

void TimeActionMessage::npcMove(Monster* monster) {
  if (missingSubject(monster, "TimeActionMessage::npcMove", "monster")) return;
  LazyCreateMsg();
  record(newNpcMoveMessage(monster));
}

void TimeActionMessage::npcChangeDir(Monster* monster) {
  if (missingSubject(monster, "TimeActionMessage::npcChangeDir", "monster") || m_line == nullptr) return;
  auto* message = new message::NpcMoveMessage();
  message->m_MessageType = BaseMessage::NPC_CHANGE_DIR;
  message->m_MessageSenderID = monster->getId();
  message->m_IsRight = monster->getDirection();
  record(message);
}

void TimeActionMessage::npcStop(Living* living) {
  if (missingSubject(living, "TimeActionMessage::npcStop", "living")) return;
  LazyCreateMsg();
  record(newSenderMessage(BaseMessage::NPC_STOP, living->getId()));
}

void TimeActionMessage::npcFallDown(Monster* monster, int time) {
  if (missingSubject(monster, "TimeActionMessage::npcFallDown", "monster")) return;
  LazyCreateMsg();
  // the monster scene reads the living flag here as it is (not its inverse as for fighters)
  message::FallMessage* message =
      newFallMessage(BaseMessage::NPC_FALL, monster, 0.0f, monster->m_isLiving, time);
  std::weak_ptr<const bool> life = m_life;
  message->m_msg = monster->getPlayerInfo();
  if (!stillHere(life, "game.updateLivingDicInfo")) {
    if (message->m_msg != nullptr) message->m_msg->release();
    message->release();
    return;
  }
  LazyCreateMsg();
  record(message);
}

void TimeActionMessage::createNPCBomb(BombInfo* kind, BombObject* shell, float angle, int count) {
  if (missingSubject(shell, "TimeActionMessage::createNPCBomb", "shell") || m_line == nullptr) return;
  message::BombInfoMessage* message = newShellCreateMessage(BaseMessage::NPC_BOMB_CREATE, kind, shell, angle);
  message->m_bombCount = count;
  record(message);
}

void TimeActionMessage::npcAttack(int playerId, int senderId, int value, bool critical) {
  LazyCreateMsg();
  record(newHitMessage<AttackedMessage>(BaseMessage::NPC_ATTACK, senderId, playerId, value, critical));
  updateFrame();
}

void TimeActionMessage::attackNpc(int playerId, int senderId, int value, bool critical,
                                  BombObject* shell) {
  LazyCreateMsg();
  auto* message = newHitMessage<AttackedMessage>(BaseMessage::ATTACK_NPC, senderId, playerId, value, critical);
  if (shell != nullptr) {
    message->m_BombId = shell->getId();
    if (BombInfo* own = shell->getBombInfo()) message->m_bomdResourceId = own->getBombResourceId();
  }
  if (!askBeAttackMotion(playerId, message->m_beAttackMotion)) {
    message->release();
    return;
  }
  LazyCreateMsg();
  record(message);
  updateFrame();
}

void TimeActionMessage::npcShortAttack(int targetId, Monster* monster, int value, bool critical) {
  if (missingSubject(monster, "TimeActionMessage::npcShortAttack", "monster") || m_line == nullptr) return;
  auto* message = newHitMessage<message::NpcAttackedMessage>(BaseMessage::NPC_SHORT_ATTACK,
                                                             monster->getId(), targetId, value, critical);
  message->m_attackAnim = monster->getAttackAnim();
  record(message);
}

void TimeActionMessage::npcDeath(Monster* monster) {
  if (missingSubject(monster, "TimeActionMessage::npcDeath", "monster") || m_line == nullptr) return;
  auto* message = new message::NPCAnimationMsg();
  message->m_MessageType = BaseMessage::NPC_DEATH;
  message->m_MessageSenderID = monster->getId();
  message->m_animation = monster->getDeadAnim();
  if (BombObject* shell = monster->getCurRunBomb()) message->m_BombId = shell->getId();
  record(message);
}

void TimeActionMessage::npcAnim(Monster* monster, int key) {
  if (missingSubject(monster, "TimeActionMessage::npcAnim", "monster") || m_line == nullptr) return;
  auto* message = new message::NPCAnimationMsg();
  message->m_MessageType = BaseMessage::NPC_ANIM;
  message->m_MessageSenderID = monster->getId();
  if (engine::String* name = monster->getAnimation(key)) message->m_action = name->getString();
  record(message);
}

void TimeActionMessage::updateNpcInfo(Monster* monster) {
  if (missingSubject(monster, "TimeActionMessage::updateNpcInfo", "monster") || m_line == nullptr) return;
  auto* message = new message::UpdateNPCInfoMsg();
  message->m_MessageType = BaseMessage::NPC_UPDATEINFO;
  message->m_MessageSenderID = monster->getId();
  message->m_maxBlood = monster->getMaxBlood();
  message->m_currentBlood = monster->getCurrentBlood();
  message->m_bloodState = monster->getBloodState();
  message->m_TimesTamp = m_frame;
  if (BombObject* shell = monster->getCurRunBomb()) message->m_BombId = shell->getId();
  monster->setBloodState(std::max(0, monster->getBloodState() - 1));

  const char* event = "game.updateLivingDicInfo";
  engine::LuaValueDict query;
  query["id"] = engine::LuaValue::intValue(monster->getId());
  query["dicInfo"] = engine::LuaValue::objectValue(message->getInfoDic(), "Dictionary");
  std::weak_ptr<const bool> life = m_life;
  // the record owns its dictionary and the scene reads it later
  ScriptLoan(event).lend(message->getInfoDic(), "information dictionary").raise(query);
  query.clear();
  if (!stillHere(life, event)) {
    message->release();
    return;
  }
  LazyCreateMsg();
  append(message);
}

void TimeActionMessage::npcTimeWait(float seconds) {
  if (m_line == nullptr) return;
  auto* message = new message::NPCTimeWaitMessage();
  // typed so that the monster timeline player waits on it
  message->m_MessageType = BaseMessage::NPC_TIME_WAIT;
  message->m_delay = seconds;
  record(message);
}

void TimeActionMessage::npcSayDelay(int speakerId, const std::string& text, float delay) {
  if (m_line == nullptr) return;
  auto* message = new message::NPCSayMessage();
  message->m_MessageType = BaseMessage::NPC_SAY_DELAY;
  message->m_MessageSenderID = speakerId;
  message->msg = text;
  // the player pauses for m_delay after the speech: keep the pause asked for
  message->m_delay = delay;
  record(message);
}

void TimeActionMessage::npcSay(Monster* monster, bool isDead, BombObject* shell) {
  if (missingSubject(monster, "TimeActionMessage::npcSay", "monster") || m_line == nullptr) return;
  const char* event = "game.sayMsg";
  // read before the call, whose script may let the monster or the shell go
  const int monsterId = monster->getId();
  const int bombId = shell != nullptr ? shell->getId() : -1;
  auto* list = new engine::Array();
  auto* delay = new engine::String("2");
  engine::LuaValueDict query;
  query["list"] = engine::LuaValue::objectValue(list, "Array");
  query["isDead"] = engine::LuaValue::booleanValue(isDead);
  query["npcid"] = engine::LuaValue::intValue(monsterId);
  query["deley"] = engine::LuaValue::objectValue(delay, "String");
  std::weak_ptr<const bool> life = m_life;
  ScriptLoan(event).lend(list, "answer list").lend(delay, "delay string").raise(query);
  query.clear();
  if (!stillHere(life, event)) {
    list->release();
    delay->release();
    return;
  }

  message::NPCSayMessage* speech = nullptr;
  if (list->count() > 0) {
    // the script's own message (made with create): the line takes it over
    speech = dynamic_cast<message::NPCSayMessage*>(list->objectAtIndex(0));
    if (speech == nullptr) engine::log("game.sayMsg: the answer is not an NPCSayMessage, nothing said");
  }
  if (speech != nullptr) {
    speech->m_MessageType = BaseMessage::NPC_SAY_DELAY;
    speech->m_MessageSenderID = monsterId;
    speech->m_delay = std::max(speech->m_delay, static_cast<float>(delay->intValue()));
    if (shell != nullptr) speech->m_BombId = bombId;
    LazyCreateMsg();
    record(speech);
    // the line takes over the script's reference; a script that let go of its own after
    // filling the list leaves the list's, which the line takes instead
    if (speech->retainCount() == 1) speech->retain();
  }
  list->release();
  delay->release();
}

}  // namespace logic
}  // namespace zef
