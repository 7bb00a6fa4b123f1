#include "Classes/Logic/Message/TimeActionMessage.h"

#include <algorithm>
#include <unordered_set>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/MissingSubject.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/ScriptLoan.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

using message::BaseMessage;
using message::TimeLineMessage;

TimeActionMessage::TimeActionMessage(MessageCenter* center) : m_center(center) {}

TimeActionMessage::~TimeActionMessage() { letGoOfLine(); }

// ---- lines and ownership ---------------------------------------------------------------------

void TimeActionMessage::lineDestroyed(TimeLineMessage* line) {
  if (line == m_line) {
    m_line = nullptr;
    m_lineHandedOver = false;
    m_entryIds.clear();
  }
}

void TimeActionMessage::letGoOfLine() {
  TimeLineMessage* line = m_line;
  if (line == nullptr) return;
  m_line = nullptr;
  line->m_recorder = nullptr;
  if (m_lineHandedOver) return;  // its holder destroys it
  // never handed over: nobody else knows the line or its messages
  std::vector<BaseMessage*> messages;
  for (BaseMessage* message : line->m_MessageList) {
    if (message != line) messages.push_back(message);
  }
  line->m_MessageList.clear();
  destroyRemoved(messages);
  m_entryIds.clear();
  line->release();
}

void TimeActionMessage::destroyRemoved(const std::vector<BaseMessage*>& removed) {
  std::unordered_set<BaseMessage*> keep;
  if (m_line != nullptr) keep.insert(m_line->m_MessageList.begin(), m_line->m_MessageList.end());
  std::unordered_set<BaseMessage*> doomed;
  std::vector<BaseMessage*> order;
  auto doom = [&](BaseMessage* message) {
    if (message == nullptr || keep.count(message) != 0 || !doomed.insert(message).second) return false;
    // a line listed in itself is not one of its own messages
    if (message == m_line) return false;
    // a script may have destroyed it already (deleted it, or sent it back from the scene)
    if (!stillThere(message)) return false;
    order.push_back(message);
    return true;
  };
  for (BaseMessage* message : removed) {
    if (!doom(message)) continue;
    // a fall's player-info report was made for it alone
    auto* fall = dynamic_cast<message::FallMessage*>(message);
    if (fall != nullptr) doom(fall->m_msg);
  }
  for (BaseMessage* message : order) {
    m_entryIds.erase(message);
    message->release();
  }
}

void TimeActionMessage::remember(const BaseMessage* message) {
  if (message != nullptr) m_entryIds[message] = message->getID();
}

void TimeActionMessage::append(BaseMessage* message) {
  m_line->m_MessageList.push_back(message);
  remember(message);
  if (auto* fall = dynamic_cast<message::FallMessage*>(message)) remember(fall->m_msg);
}

bool TimeActionMessage::stillThere(const BaseMessage* message) const {
  auto it = m_entryIds.find(message);
  return it == m_entryIds.end() || BaseMessage::isAlive(message, it->second);
}

void TimeActionMessage::startLine(unsigned int type) {
  letGoOfLine();
  auto* line = new TimeLineMessage();
  line->m_MessageType = static_cast<BaseMessage::MessageType>(type);
  line->m_kind = TimeLineMessage::TL_MOVE;
  line->m_recorder = this;
  m_entryIds.clear();
  m_line = line;
  m_lineHandedOver = false;
  m_frame = 0;
}

void TimeActionMessage::createMessageWithType(unsigned int type) { startLine(type); }

void TimeActionMessage::createMessage() { createMessageWithType(BaseMessage::TIMELINE); }

void TimeActionMessage::createNewLine(unsigned int type, int stamp, int sender) {
  createMessageWithType(type);
  m_line->m_TimesTamp = stamp;
  m_line->m_MessageSenderID = sender;
}

void TimeActionMessage::LazyCreateMsg() {
  if (m_line == nullptr) createMessage();
}

TimeLineMessage* TimeActionMessage::getMessage() {
  if (m_line != nullptr) m_lineHandedOver = true;
  return m_line;
}

void TimeActionMessage::addMsg(BaseMessage* message) {
  if (missingSubject(message, "TimeActionMessage::addMsg", "message") || m_line == nullptr) return;
  append(message);
}

void TimeActionMessage::removMsg(BaseMessage* message) {
  if (missingSubject(message, "TimeActionMessage::removMsg", "message") || m_line == nullptr) return;
  m_line->m_MessageList.remove(message);
}

BaseMessage* TimeActionMessage::addTakeTimeLine() {
  auto* filler = new BaseMessage();
  filler->m_MessageType = BaseMessage::TAKE_TIME_LINE;
  return filler;
}

void TimeActionMessage::WillDeleteLine() {
  if (m_line == nullptr) return;
  m_lineMark = static_cast<int>(m_line->m_MessageList.size());
}

void TimeActionMessage::DeleteLine() {
  if (m_line == nullptr) return;
  auto& list = m_line->m_MessageList;
  auto cut = list.begin();
  for (int i = 0; i < m_lineMark && cut != list.end(); ++i) ++cut;
  std::vector<BaseMessage*> removed(cut, list.end());
  list.erase(cut, list.end());
  destroyRemoved(removed);
  m_frame = list.empty() ? 0 : list.back()->m_TimesTamp + 1;
}

namespace {

// The header fields and the message list of from, into to (the messages are then shared; the
// recorder link stays).
void copyLineContents(const TimeLineMessage& from, TimeLineMessage* to) {
  to->m_MessageType = from.m_MessageType;
  to->m_MessageSenderID = from.m_MessageSenderID;
  to->m_TimesTamp = from.m_TimesTamp;
  to->m_BombId = from.m_BombId;
  to->m_isUIShowDefaultRight = from.m_isUIShowDefaultRight;
  to->m_isActivate = from.m_isActivate;
  to->m_kind = from.m_kind;
  to->m_MessageList = from.m_MessageList;
}

}  // namespace

TimeLineMessage* TimeActionMessage::getTimeActionLine() {
  if (m_line == nullptr) return nullptr;
  auto* copy = new TimeLineMessage();
  copyLineContents(*m_line, copy);
  // the messages are shared with the copy from now on
  m_lineHandedOver = true;
  return copy;
}

void TimeActionMessage::setTimeActionLine(TimeLineMessage* line) {
  if (m_line == nullptr || line == nullptr || line == m_line) return;
  copyLineContents(*line, m_line);
  m_lineHandedOver = true;
}

void TimeActionMessage::record(BaseMessage* message) {
  message->m_TimesTamp = m_frame;
  append(message);
}

bool TimeActionMessage::stillHere(const std::weak_ptr<const bool>& life, const char* event) {
  if (!life.expired()) return true;
  engine::log("TimeActionMessage: the scripts deleted the recorder during \"%s\"; the record is dropped", event);
  return false;
}

void TimeActionMessage::sendNow(BaseMessage* message) {
  if (m_center == nullptr) {
    engine::log("TimeActionMessage: no message center, message of type %u dropped",
                static_cast<unsigned int>(message->m_MessageType));
    message->release();
    return;
  }
  m_center->msgToClinet(message);
}

// ---- submission ------------------------------------------------------------------------------

void TimeActionMessage::submit(Living* shooter) {
  if (m_center == nullptr) {
    engine::log("TimeActionMessage::submit: no message center, the line stays");
    return;
  }
  if (m_line == nullptr) createMessage();
  // the scripts may let the center go during the status query: it takes the line all the same
  MessageCenter* center = m_center;
  center->retain();
  if (!m_line->m_MessageList.empty()) {
    for (BaseMessage* message : m_line->m_MessageList) {
      if (message == nullptr || message->m_MessageType != BaseMessage::ATTACK) continue;
      int id = message->m_MessageSenderID;
      if (std::find(m_attackedIds.begin(), m_attackedIds.end(), id) == m_attackedIds.end()) {
        m_attackedIds.push_back(id);
      }
    }
    engine::log("Send timeline message to Client");
    updateFrame();
    std::weak_ptr<const bool> life = m_life;
    addEffectMsg(shooter);
    if (life.expired() || m_line == nullptr) {  // a deleted recorder is logged there
      center->release();
      return;
    }
  }
  // the holder may destroy the line before the call returns (lineDestroyed)
  m_lineHandedOver = true;
  center->msgToClinet(m_line);
  center->release();
}

namespace {

// The script's answer under key: an engine string, or null (any other value is not read).
const engine::String* effectValue(const engine::Dictionary* dic, const char* key) {
  if (dic->keyType() != engine::Dictionary::KeyType::String) return nullptr;
  engine::Ref* value = dic->objectForKey(std::string(key));
  auto* text = dynamic_cast<engine::String*>(value);
  if (value != nullptr && text == nullptr) {
    engine::log("game.get.playerEffectStatus: \"%s\" is not a string, read as 0", key);
  }
  return text;
}

int effectInt(const engine::Dictionary* dic, const char* key) {
  const engine::String* text = effectValue(dic, key);
  return text != nullptr ? text->intValue() : 0;
}

bool effectBool(const engine::Dictionary* dic, const char* key) {
  const engine::String* text = effectValue(dic, key);
  return text != nullptr && text->boolValue();
}

}  // namespace

void TimeActionMessage::addEffectMsg(Living* shooter) {
  if (shooter == nullptr || m_line == nullptr) return;
  const char* event = "game.get.playerEffectStatus";
  const int shooterId = shooter->getId();
  auto* dic = new engine::Dictionary();
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(shooterId);
  query["dic"] = engine::LuaValue::objectValue(dic, "Dictionary");
  std::weak_ptr<const bool> life = m_life;
  shooter->retain();  // held across the query: the scripts may let it go meanwhile
  ScriptLoan(event).lend(dic, "status dictionary").raise(query);
  query.clear();
  // the hold is the shooter's last reference: the scripts dropped it during the query
  const bool shooterGone = shooter->retainCount() == 1;
  shooter->release();
  if (!stillHere(life, event)) {
    dic->release();
    return;
  }
  if (shooterGone) {
    engine::log("%s: shooter %d was let go during the query; no damage bonus", event, shooterId);
    dic->release();
    return;
  }
  if (m_line == nullptr || effectValue(dic, "getAtkTimes") == nullptr) {
    dic->release();
    return;
  }
  const bool bifurcate = effectBool(dic, "getIsBifurcate");
  int shots = effectInt(dic, "getAtkTimes");
  if (bifurcate) shots *= 3;
  const int hitTimes = effectInt(dic, "getHitTimes");
  const int critTimes = effectInt(dic, "getCritTimes");

  auto bonus = [&](int kind, int value) {
    auto* message = new message::BufferDamageBonus();
    message->m_MessageType = static_cast<BaseMessage::MessageType>(BaseMessage::DAMAGE_BONUS_TYPE);
    message->m_MessageSenderID = shooterId;
    message->m_bonusKind = kind;
    message->m_bonusValue = value;
    append(message);
  };
  if (hitTimes > 8) {
    bonus(1, 0);
  } else if (hitTimes > 4) {
    bonus(2, 0);
  }
  if (shots > 2 && shots == critTimes) bonus(3, 0);
  if (bifurcate && effectInt(dic, "getBifurcateHitLivingTimes") != 0) {
    bonus(4, effectInt(dic, "getHitLivingTimes"));
  }
  if (!bifurcate && effectInt(dic, "getUseGain_50_Times") > 1 && shots == 1 && critTimes == 1) {
    bonus(5, 0);
  }
  if (effectBool(dic, "getIsAntiThrowing") && hitTimes != 0) bonus(6, hitTimes);
  dic->release();
}

}  // namespace logic
}  // namespace zef
