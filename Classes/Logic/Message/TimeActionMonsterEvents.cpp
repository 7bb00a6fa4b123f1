// The timeline recorder's monster events. "Lazy" operations start a TIMELINE line when there
// is none; the others record only into an existing line.

#include <algorithm>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

using message::AttackedMessage;
using message::BaseMessage;

void TimeActionMessage::addNPC(Monster* monster) {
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
  sendNow(message);
}

void TimeActionMessage::SummonNpc(Monster* monster) {
  if (monster == nullptr || m_line == nullptr) return;
  auto* message = new message::CreateNPCMessage();
  message->m_MessageType = BaseMessage::ADD_NPC;
  message->m_MessageSenderID = monster->getId();
  message->m_NPCNumber = 88;
  message->m_MaxHP = monster->getMaxBlood();
  message->m_CurrentHP = monster->getCurrentBlood();
  message->m_Point = engine::Point(monster->x, monster->y);
  m_line->m_MessageList.push_back(message);  // unstamped
}

void TimeActionMessage::npcMove(Monster* monster) {
  if (monster == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::NpcMoveMessage();
  message->m_MessageType = BaseMessage::NPC_MOVE;
  message->m_MessageSenderID = monster->getId();
  message->m_moveAnim = monster->getMoveAnim();
  message->m_Angle = 0.0f;
  message->m_NewPoint = engine::Point(monster->x, monster->y);
  message->m_IsRight = monster->getDirection();
  record(message);
}

void TimeActionMessage::npcChangeDir(Monster* monster) {
  if (monster == nullptr || m_line == nullptr) return;
  auto* message = new message::NpcMoveMessage();
  message->m_MessageType = BaseMessage::NPC_CHANGE_DIR;
  message->m_MessageSenderID = monster->getId();
  message->m_IsRight = monster->getDirection();
  record(message);
}

void TimeActionMessage::npcStop(Living* living) {
  if (living == nullptr) return;
  LazyCreateMsg();
  auto* message = new BaseMessage();
  message->m_MessageType = BaseMessage::NPC_STOP;
  message->m_MessageSenderID = living->getId();
  record(message);
}

void TimeActionMessage::npcFallDown(Monster* monster, int time) {
  if (monster == nullptr) return;
  LazyCreateMsg();
  auto* message = new message::FallMessage();
  message->m_MessageType = BaseMessage::NPC_FALL;
  message->m_MessageSenderID = monster->getId();
  message->m_Angle = 0.0f;
  message->m_NewPoint = engine::Point(monster->x, monster->y);
  message->m_IsRight = monster->getDirection();
  // the monster scene reads the living flag here as it is (not its inverse as for fighters)
  message->m_isDead = monster->m_isLiving;
  message->m_keepTime = static_cast<float>(time);
  message->m_msg = monster->getPlayerInfo();
  LazyCreateMsg();
  record(message);
}

void TimeActionMessage::createNPCBomb(BombInfo* kind, BombObject* shell, float angle, int count) {
  if (shell == nullptr || m_line == nullptr) return;
  auto* message = new message::BombInfoMessage();
  message->m_MessageType = BaseMessage::NPC_BOMB_CREATE;
  Living* owner = shell->getOwner();
  message->m_MessageSenderID = owner != nullptr ? owner->getId() : -1;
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
  message->m_bombCount = count;
  message->m_isCanDig = true;
  record(message);
}

void TimeActionMessage::npcAttack(int playerId, int senderId, int value, bool critical) {
  LazyCreateMsg();
  auto* message = new AttackedMessage();
  message->m_MessageType = BaseMessage::NPC_ATTACK;
  message->m_MessageSenderID = senderId;
  message->m_PlayerId = playerId;
  message->m_Value = value;
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  record(message);
  updateFrame();
}

void TimeActionMessage::attackNpc(int playerId, int senderId, int value, bool critical,
                                  BombObject* shell) {
  LazyCreateMsg();
  auto* message = new AttackedMessage();
  message->m_MessageType = BaseMessage::ATTACK_NPC;
  message->m_MessageSenderID = senderId;
  message->m_PlayerId = playerId;
  message->m_Value = value;
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  if (shell != nullptr) {
    message->m_BombId = shell->getId();
    if (BombInfo* own = shell->getBombInfo()) message->m_bomdResourceId = own->getBombResourceId();
  }
  message->m_beAttackMotion = askBeAttackMotion(playerId);
  LazyCreateMsg();
  record(message);
  updateFrame();
}

void TimeActionMessage::npcShortAttack(int targetId, Monster* monster, int value, bool critical) {
  if (monster == nullptr || m_line == nullptr) return;
  auto* message = new message::NpcAttackedMessage();
  message->m_MessageType = BaseMessage::NPC_SHORT_ATTACK;
  message->m_MessageSenderID = monster->getId();
  message->m_PlayerId = targetId;
  message->m_Value = value;
  message->m_AttackType = critical ? AttackedMessage::Attacked_Crit : AttackedMessage::Attacked_Normal;
  message->m_attackAnim = monster->getAttackAnim();
  record(message);
}

void TimeActionMessage::npcDeath(Monster* monster) {
  if (monster == nullptr || m_line == nullptr) return;
  auto* message = new message::NPCAnimationMsg();
  message->m_MessageType = BaseMessage::NPC_DEATH;
  message->m_MessageSenderID = monster->getId();
  message->m_animation = monster->getDeadAnim();
  if (BombObject* shell = monster->getCurRunBomb()) message->m_BombId = shell->getId();
  record(message);
}

void TimeActionMessage::npcAnim(Monster* monster, int key) {
  if (monster == nullptr || m_line == nullptr) return;
  auto* message = new message::NPCAnimationMsg();
  message->m_MessageType = BaseMessage::NPC_ANIM;
  message->m_MessageSenderID = monster->getId();
  if (engine::String* name = monster->getAnimation(key)) message->m_action = name->getString();
  record(message);
}

void TimeActionMessage::updateNpcInfo(Monster* monster) {
  if (monster == nullptr || m_line == nullptr) return;
  auto* message = new message::UpdateNPCInfoMsg();
  message->m_MessageType = BaseMessage::NPC_UPDATEINFO;
  message->m_MessageSenderID = monster->getId();
  message->m_maxBlood = monster->getMaxBlood();
  message->m_currentBlood = monster->getCurrentBlood();
  message->m_bloodState = monster->getBloodState();
  message->m_TimesTamp = m_frame;
  if (BombObject* shell = monster->getCurRunBomb()) message->m_BombId = shell->getId();
  monster->setBloodState(std::max(0, monster->getBloodState() - 1));

  engine::LuaValueDict query;
  query["id"] = engine::LuaValue::intValue(monster->getId());
  query["dicInfo"] = engine::LuaValue::objectValue(message->getInfoDic(), "Dictionary");
  net::XClient::sharedClient()->executeScriptHandler("game.updateLivingDicInfo",
                                                     engine::LuaValue::dictValue(query));
  query.clear();
  LazyCreateMsg();
  m_line->m_MessageList.push_back(message);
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
  if (monster == nullptr || m_line == nullptr) return;
  auto* list = new engine::Array();
  auto* delay = new engine::String("2");
  engine::LuaValueDict query;
  query["list"] = engine::LuaValue::objectValue(list, "Array");
  query["isDead"] = engine::LuaValue::booleanValue(isDead);
  query["npcid"] = engine::LuaValue::intValue(monster->getId());
  query["deley"] = engine::LuaValue::objectValue(delay, "String");
  net::XClient::sharedClient()->executeScriptHandler("game.sayMsg", engine::LuaValue::dictValue(query));
  query.clear();

  message::NPCSayMessage* speech = nullptr;
  if (list->count() > 0) {
    // the script's own message (made with create): the line takes it over
    speech = dynamic_cast<message::NPCSayMessage*>(list->objectAtIndex(0));
    if (speech == nullptr) engine::log("game.sayMsg: the answer is not an NPCSayMessage, nothing said");
  }
  if (speech != nullptr) {
    speech->m_MessageType = BaseMessage::NPC_SAY_DELAY;
    speech->m_MessageSenderID = monster->getId();
    speech->m_delay = std::max(speech->m_delay, static_cast<float>(delay->intValue()));
    if (shell != nullptr) speech->m_BombId = shell->getId();
    LazyCreateMsg();
    record(speech);
  }
  list->release();
  delay->release();
}

}  // namespace logic
}  // namespace zef
