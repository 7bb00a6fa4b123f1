// The battle layer's dispatch of the monster types (38 to 61): monsters put on the map, walking,
// falling, turning, speaking, attacking and dying, their damage numbers and attack effects, and
// the timing of monster shells.
#include <cstdio>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/AttackEffectAnimation.h"
#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "Classes/Scene/BulletThread.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/GameMapMessageCheck.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMessageAnalysis.h"
#include "Classes/Scene/NpcMgr.h"
#include "Classes/net/XClient.h"
#include "engine/actions/CallFuncO.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/lua/LuaValue.h"

using zef::logic::message::AttackedMessage;
using zef::logic::message::BaseMessage;
using zef::logic::message::CreateNPCMessage;
using zef::logic::message::NpcAttackedMessage;
using zef::logic::message::TimeLineMessage;
using zef::ue::BulletThread;
using zef::ue::NpcMessageAnalysis;

namespace {
// Seconds per unit of message time: a stamp of 10 stands for 0.3 seconds.
constexpr float kStep = 0.03f;
// Living 12 gets tag 212. The effect, bullet and box offsets must equal those of the other
// dispatch, which looks up these shells and boxes by tag.
constexpr int kLivingTagOffset = 200;
constexpr int kEffectTagOffset = 400;
constexpr int kBulletTagOffset = 3300;
constexpr int kBoxTagOffset = 5000;
constexpr int kNumberZOrder = 3000;

void sendEvent(const char* name, const engine::LuaValueDict& table) {
  zef::net::XClient::sharedClient()->executeScriptHandler(name, engine::LuaValue::dictValue(table));
}

// "%f" gives six decimals, so 12.5 becomes "12.500000". The longest finite float needs 47
// characters, which fits the buffer.
std::string formatFloat(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  return buffer;
}

// The animation name an element carries, whichever class the scripts built it of.
std::string animationNameOf(BaseMessage* element) {
  // The classes are tried in this order and the first match wins. An element of none of them, or a
  // null one, gives an empty name.
  if (auto* attacked = dynamic_cast<NpcAttackedMessage*>(element)) return attacked->m_attackAnim;
  if (auto* anim = dynamic_cast<zef::logic::message::NPCAnimationMsg*>(element)) return anim->m_animation;
  if (auto* move = dynamic_cast<zef::logic::message::NpcMoveMessage*>(element)) return move->m_moveAnim;
  return std::string();
}

void doAction(NPC* npc, const std::string& animation) { npc->call("doAction", animation.c_str(), false, 0, 0); }

// A completion listener is an object with a member function, and the cast drops the function's
// class. This one must therefore be paired with an NpcMessageAnalysis, and layerListener() with
// the layer.
SEL_NpcActionComplete playerListener() {
  return static_cast<SEL_NpcActionComplete>(&NpcMessageAnalysis::npcActionComplete);
}
SEL_NpcActionComplete layerListener() { return static_cast<SEL_NpcActionComplete>(&GameMap::npcActionComplete); }

void addMapLiving(NPC* npc, const CreateNPCMessage* born) {
  engine::LuaValueDict table;
  table["npc"] = engine::LuaValue::objectValue(npc, "Node");
  table["livingId"] = engine::LuaValue::intValue(born->m_MessageSenderID);
  // The team is sent inverted: 0 becomes 1, and any other value becomes 0.
  table["team"] = engine::LuaValue::intValue(born->m_Team == 0 ? 1 : 0);
  table["x"] = engine::LuaValue::floatValue(born->m_Point.x);
  table["y"] = engine::LuaValue::floatValue(born->m_Point.y);
  table["livingType"] = engine::LuaValue::intValue(2);
  sendEvent("game.battle.addMapLiving", table);
}

void creteNPCHead(const CreateNPCMessage* born) {
  engine::LuaValueDict table;
  table["sprite"] = engine::LuaValue::stringValue(born->m_NpcFile);
  table["name"] = engine::LuaValue::stringValue(born->m_name);
  table["curBlood"] = engine::LuaValue::intValue(born->m_CurrentHP);
  table["maxBlood"] = engine::LuaValue::intValue(born->m_MaxHP);
  table["id"] = engine::LuaValue::intValue(born->m_MessageSenderID);
  sendEvent("creteNPCHead", table);
}

void setNpcPosition(NPC* npc, const engine::Point& point) {
  // The coordinates travel as text, so the point (12.5, 3) reaches the script method as
  // "12.500000" and "3.000000".
  npc->call_("setNpcPosition", {formatFloat(point.x), formatFloat(point.y)});
}
}  // namespace

// The types handled before the switch find their own node or need none. Those in the switch share
// one lookup of the sender's monster and are dropped if it is missing.
void GameMap::dispatchNpc(BaseMessage* message) {
  const unsigned int type = message->m_MessageType;
  const int livingId = message->m_MessageSenderID;
  if (type == BaseMessage::NPC_TIMELINE) {
    auto* line = scene::messageAs<TimeLineMessage>(message, "a monster turn");
    if (line == nullptr) return;
    m_currentTimeLine = line;
    m_currentTimeLineId = line->getID();
    takeOver(line, 0);
    // The turn is not worked through inside this call but one step later, from the schedule. The
    // pointer and id stored above let it be checked by then.
    scheduleOnce(schedule_selector(GameMap::analysisNPCTimeLineII), kStep);
    return;
  }
  if (type == BaseMessage::NPC_BORN_TIMELINE || type == BaseMessage::NPC_BORN) {
    npcBorn(message, type == BaseMessage::NPC_BORN_TIMELINE);
    return;
  }
  if (type == BaseMessage::ADD_NPC) {
    addNpc(message);
    return;
  }
  if (type == BaseMessage::NPC_TIMELINE_ACTIVATE) {
    npcTimeLineActivate(message);
    return;
  }
  if (type == BaseMessage::NPC_ATTACK) {
    npcAttack(message);
    return;
  }
  if (type == BaseMessage::NPC_SCOPE_ATTACK || type == BaseMessage::NPC_LONG_EFFECT_ATTACK ||
      type == BaseMessage::NPC_SHORT_ATTACK) {
    npcEffectAttack(message);
    return;
  }
  if (type == BaseMessage::ATTACK_NPC) {
    auto* attacked = scene::messageAs<AttackedMessage>(message, "a monster hit");
    if (attacked == nullptr) return;
    // The target is the player id in the message, not the sender, and need not be a monster. Only
    // a monster plays the hit motion, but any node found can show the number.
    engine::Node* target = getPlayerNode(attacked->m_PlayerId);
    if (target == nullptr) return;
    // The hit motion runs a script that may remove the target, whose position is still needed for
    // the number.
    target->retain();
    if (!attacked->m_beAttackMotion.empty()) {
      if (auto* npc = dynamic_cast<NPC*>(target)) doAction(npc, attacked->m_beAttackMotion);
    }
    switch (attacked->m_AttackType) {
      case AttackedMessage::Attacked_Normal:
      case AttackedMessage::Attacked_Add:
        // Both types show a plain number. An attack type without a case still plays the hit motion
        // but shows none.
        showBlood(target, attacked->m_Value, false, attacked->m_PlayerId, true);
        break;
      case AttackedMessage::Attacked_Crit:
        showBlood(target, attacked->m_Value, true, attacked->m_PlayerId, true);
        break;
      default:
        break;
    }
    target->release();
    return;
  }
  if (type == BaseMessage::NPC_REMOVE) {
    npcRemove(livingId);
    return;
  }
  // the rest work on the sender's monster node, held while its script runs
  auto* npc = dynamic_cast<NPC*>(getPlayerNode(livingId));
  if (npc == nullptr) return;
  npc->retain();
  switch (type) {
    case BaseMessage::NPC_MOVE: {
      auto* move = scene::messageAs<zef::logic::message::NpcMoveMessage>(message, "a monster walk");
      if (move == nullptr) break;
      npc->call("doMove", move->m_moveAnim.c_str(), move->m_IsRight, move->m_NewPoint.x, move->m_NewPoint.y);
      engine::LuaValueDict table;
      table["npc"] = engine::LuaValue::objectValue(npc, "Node");
      table["livingId"] = engine::LuaValue::intValue(livingId);
      table["x"] = engine::LuaValue::floatValue(move->m_NewPoint.x);
      table["y"] = engine::LuaValue::floatValue(move->m_NewPoint.y);
      sendEvent("game.battle.moveMapLiving", table);
      // The camera follows this monster only if an earlier camera move named it, and not while the
      // player drags the map.
      if (m_camereaFlowLiving == npc->getId() && !m_isDragMap) moveCameraToPos(move->m_NewPoint, kStep);
      break;
    }
    case BaseMessage::NPC_UPDATEINFO: {
      auto* info = scene::messageAs<zef::logic::message::UpdateNPCInfoMsg>(message, "a monster blood update");
      if (info == nullptr) break;
      float percent = 0;
      // A maximum of 0 would be a division by zero, so the percentage stays 0.
      if (info->m_maxBlood == 0) {
        engine::log("GameMap: monster %d has a maximum blood of 0; its blood shows 0", livingId);
      } else {
        // Both values are converted before dividing, or integer division would lose the fraction:
        // 30 of 120 gives 25.
        percent = static_cast<float>(info->m_currentBlood) / static_cast<float>(info->m_maxBlood) * 100.0f;
      }
      npc->call(info->m_bloodState <= 0 ? "setBloodVolume" : "setBloodValue", percent);
      engine::LuaValueDict table;
      table["curBlood"] = engine::LuaValue::intValue(info->m_currentBlood);
      table["maxBlood"] = engine::LuaValue::intValue(info->m_maxBlood);
      table["id"] = engine::LuaValue::intValue(livingId);
      sendEvent("updateNpcHead", table);
      break;
    }
    case BaseMessage::NPC_CHANGE_DIR: {
      auto* move = scene::messageAs<zef::logic::message::NpcMoveMessage>(message, "a monster turn-about");
      if (move != nullptr) npc->call("setDirection", move->m_IsRight);
      break;
    }
    case BaseMessage::NPC_SAY_DELAY: {
      auto* say = scene::messageAs<zef::logic::message::NPCSayMessage>(message, "a monster speech");
      if (say == nullptr) break;
      // Motion and text are independent: either may be empty and is then skipped.
      if (!say->m_motion.empty()) doAction(npc, say->m_motion);
      if (!say->msg.empty()) npc->call("speak", say->msg.c_str(), false, 0, 0);
      break;
    }
    case BaseMessage::NPC_FALL: {
      auto* fall = scene::messageAs<zef::logic::message::FallMessage>(message, "a monster fall");
      if (fall == nullptr) break;
      // The monster is turned before it drops. The fall takes 0.0075 seconds per unit of
      // m_keepTime, so 40 units last 0.3 seconds, and then afterNpcFallAction runs.
      npc->call("setDirection", fall->m_IsRight);
      // the call-back holds the layer and the node while the action lives
      npc->runAction(engine::Sequence::createWithTwoActions(
          engine::MoveTo::create(fall->m_keepTime * kStep * 0.25f, fall->m_NewPoint),
          engine::CallFuncO::create(this, callfuncO_selector(GameMap::afterNpcFallAction), npc)));
      break;
    }
    case BaseMessage::NPC_STOP:
      npc->call("resetNPC");
      break;
    case BaseMessage::NPC_DEATH: {
      auto* anim = scene::messageAs<zef::logic::message::NPCAnimationMsg>(message, "a monster death");
      if (anim == nullptr) break;
      // The layer, not a timeline player, hears the end of the death animation. The listener and
      // the message are set before the action starts, so that its report finds both.
      npc->setActionCompleteListener(this, layerListener());
      npc->setNPCMessage(message);
      npc->call("setBloodVolume", 0.0f);
      // m_action has priority; m_animation is used only when it is empty.
      doAction(npc, !anim->m_action.empty() ? anim->m_action : anim->m_animation);
      break;
    }
    case BaseMessage::NPC_CALL: {
      auto* line = scene::messageAs<TimeLineMessage>(message, "a monster call");
      if (line == nullptr || line->m_MessageList.empty()) break;
      // The message is cleared so that the end of this animation is not tied to an earlier one.
      npc->setNPCMessage(nullptr);
      doAction(npc, animationNameOf(line->m_MessageList.front()));
      break;
    }
    case BaseMessage::NPC_ANIM: {
      auto* anim = scene::messageAs<zef::logic::message::NPCAnimationMsg>(message, "a monster animation");
      if (anim == nullptr) break;
      npc->setNPCMessage(message);
      // The call-back is named before the animation of that name starts.
      npc->call("setNextCallBack", anim->m_animation.c_str(), false, 0, 0);
      doAction(npc, anim->m_animation);
      break;
    }
    default:
      break;
  }
  // Each case leaves the switch by break, even when its message has the wrong class, so the retain
  // above is matched. A return inside a case would leak the monster.
  npc->release();
}

void GameMap::npcRemove(int livingId) {
  // any node of the living (a fighter's too) is reported; only a monster node is called
  engine::Node* node = getPlayerNode(livingId);
  // Without a node the scripts get no removal event either.
  if (node == nullptr) return;
  if (auto* npc = dynamic_cast<NPC*>(node)) {
    npc->retain();
    npc->call("DeadRemove");
    npc->release();
  }
  // The monster's script may have removed the node, so only the id is used from here on.
  engine::LuaValueDict table;
  table["livingId"] = engine::LuaValue::intValue(livingId);
  sendEvent("game.battle.removeMapLiving", table);
}

void GameMap::afterNpcFallAction(engine::Ref* node) { afterNpcFall(dynamic_cast<engine::Node*>(node)); }

// The monster comes from NpcMgr, not from the map, because it may not be on the map yet. An id
// NpcMgr does not know is ignored. The timeline flag marks a birth that brings messages to be
// played after it.
void GameMap::npcBorn(BaseMessage* message, bool timeline) {
  auto* born = scene::messageAs<CreateNPCMessage>(message, "a monster birth");
  if (born == nullptr) return;
  const int livingId = born->m_MessageSenderID;
  NPC* npc = NpcMgr::sharedNpcMgr()->getNpcById(livingId);
  if (npc == nullptr) return;
  npc->retain();
  if (born->m_isNullAi) {
    NpcMessageAnalysis* player = takeNpcPlayer(true);
    // The messages that follow the birth are given to the player before the birth animation
    // starts, since the report of that animation sets the player going.
    if (timeline) prepareNpcPlayer(player, livingId, born->m_afterBorn);
    if (!timeline) {
      npc->setActionCompleteListener(player, playerListener());
      // A z order of -1 puts this monster behind MidLayer's children of order 0 and above, while
      // its tag is the usual one.
      putInMid(npc, -1, livingId + kLivingTagOffset);
    } else {
      putInMid(npc, -1, livingId + kLivingTagOffset);
      npc->setActionCompleteListener(player, playerListener());
    }
    if (timeline) player->setCounting(m_bornFromTable);
    setNpcPosition(npc, born->m_Point);
    doAction(npc, born->m_BornAnim);
    npc->call("isNullAi");
    engine::LuaValueDict table;
    table["node"] = engine::LuaValue::objectValue(npc, "Node");
    // This branch returns without addMapLiving or creteNPCHead, so such a monster is not announced
    // as a map living and gets no head display.
    sendEvent("addSkillVisible", table);
    // the newborn's birth-animation report starts its player
    npc->release();
    return;
  }
  NpcMessageAnalysis* player = takeNpcPlayer(timeline);
  // Without a timeline takeNpcPlayer may return null, and the monster then keeps the listener it
  // had.
  if (timeline && player != nullptr) {
    prepareNpcPlayer(player, livingId, born->m_afterBorn);
    player->setCounting(m_bornFromTable);
  }
  // The tag is set before addMapLiving, so scripts handed the node there already see it.
  npc->setTag(livingId + kLivingTagOffset);
  if (timeline) {
    npc->setUserObject(engine::String::createWithFormat("%d", livingId));
    // Here the scripts hear of the monster before it is placed and animated; in the other branch
    // they hear of it afterwards.
    addMapLiving(npc, born);
    setNpcPosition(npc, born->m_Point);
    npc->call("setDirection", born->m_IsRight);
    doAction(npc, born->m_BornAnim);
    if (player != nullptr) npc->setActionCompleteListener(player, playerListener());
    // The z order equals the tag, so living 12 is drawn at 212, above living 11 and below the
    // shells, which start at 3300.
    putInMid(npc, livingId + kLivingTagOffset, livingId + kLivingTagOffset);
    if (born->m_DisplayHead) creteNPCHead(born);
    // the newborn's birth-animation report starts its player
  } else {
    if (player != nullptr) npc->setActionCompleteListener(player, playerListener());
    setNpcPosition(npc, born->m_Point);
    npc->call("setDirection", born->m_IsRight);
    doAction(npc, born->m_BornAnim);
    npc->setUserObject(engine::String::createWithFormat("%d", livingId));
    addMapLiving(npc, born);
    putInMid(npc, livingId + kLivingTagOffset, livingId + kLivingTagOffset);
    if (born->m_DisplayHead) creteNPCHead(born);
  }
  npc->release();
}

// Puts a monster on the map without a timeline player: the layer itself hears when its action
// completes.
void GameMap::addNpc(BaseMessage* message) {
  auto* born = scene::messageAs<CreateNPCMessage>(message, "a monster put on the map");
  if (born == nullptr) return;
  NPC* npc = NpcMgr::sharedNpcMgr()->getNpcById(born->m_MessageSenderID);
  if (npc == nullptr) return;
  npc->retain();
  npc->setActionCompleteListener(this, layerListener());
  addMapLiving(npc, born);
  npc->call("setDirection", born->m_IsRight);
  setNpcPosition(npc, born->m_Point);
  doAction(npc, born->m_BornAnim);
  engine::Layer* mid = getMidLayer();
  if (mid != nullptr) {
    // its tag is not set here
    npc->retain();
    // putInMid is not used because it would overwrite the tag. The steps are otherwise the same:
    // detach from a foreign parent only, then reorder or add. The retain above keeps the monster
    // alive between parents.
    if (npc->getParent() != nullptr && npc->getParent() != mid) npc->removeFromParentAndCleanup(false);
    if (npc->getParent() == mid) {
      mid->reorderChild(npc, born->m_MessageSenderID + kLivingTagOffset);
    } else {
      mid->addChild(npc, born->m_MessageSenderID + kLivingTagOffset, npc->getTag());
    }
    npc->release();
  }
  npc->release();
}

// Only marks timelines as active; the run itself is left to testrunAction at the end, called once
// however many were marked.
void GameMap::npcTimeLineActivate(BaseMessage* message) {
  auto* activate = scene::messageAs<zef::logic::message::NpcTimeLineActivate>(message, "a timeline activation");
  if (activate == nullptr) return;
  if (activate->m_activateAll) {
    m_npcTimeLineDic->forEach([](const engine::DictionaryKey&, engine::Ref* object) {
      if (auto* line = dynamic_cast<BaseMessage*>(object)) line->m_isActivate = true;
    });
  } else if (activate->m_timeLines != nullptr) {
    for (unsigned int i = 0; i < activate->m_timeLines->count(); ++i) {
      auto* id = dynamic_cast<engine::Integer*>(activate->m_timeLines->objectAtIndex(i));
      if (id == nullptr) {
        engine::log("GameMap: a timeline activation entry is a %s, not an integer; skipped",
                    scene::classNameOf(activate->m_timeLines->objectAtIndex(i)).c_str());
        continue;
      }
      // An id that is not in the dictionary is passed over without a log.
      if (auto* line = dynamic_cast<BaseMessage*>(m_npcTimeLineDic->objectForKey(id->getValue()))) {
        line->m_isActivate = true;
      }
    }
  }
  testrunAction(0);
}

// The list is read from the front: an optional marker of type -100 that carries the animation
// name, an optional shell description, then one record per shell. An attack without shells has
// nothing after the marker and only plays its animation.
void GameMap::npcAttack(BaseMessage* message) {
  auto* line = scene::messageAs<TimeLineMessage>(message, "a monster attack");
  if (line == nullptr) return;
  auto* npc = dynamic_cast<NPC*>(getPlayerNode(line->m_MessageSenderID));
  if (npc == nullptr) return;
  npc->retain();
  std::string animation;
  // The cast makes this a signed comparison with the negative marker value.
  if (!line->m_MessageList.empty() && static_cast<int>(line->m_MessageList.front()->m_MessageType) == -100) {
    BaseMessage* marker = line->m_MessageList.front();
    // The name is read before the marker leaves the list. Once popped, the timeline no longer
    // holds it, so adoptMessage must take it over.
    animation = animationNameOf(marker);
    line->m_MessageList.pop_front();
    adoptMessage(marker);  // freed with the turn
  }
  if (!line->m_MessageList.empty()) {
    npc->setNPCMessage(line);
    zef::logic::message::BombInfoMessage* description = nullptr;
    if (line->m_MessageList.front()->m_MessageType == BaseMessage::NPC_BOMB_CREATE) {
      BaseMessage* first = line->m_MessageList.front();
      // The description must leave the list before analysisNPCBombMsg runs: that method tests the
      // first element and would schedule nothing if the description still stood there.
      line->m_MessageList.pop_front();
      adoptMessage(first);
      description = scene::messageAs<zef::logic::message::BombInfoMessage>(first, "a monster shell description");
      analysisNPCBombMsg(line);
    }
    // the pictures made below report to the scripts, which may delete the description or a
    // record meanwhile: each is held while it is read
    if (description != nullptr) description->retain();
    engine::Layer* mid = getMidLayer();
    for (BaseMessage* entry : line->m_MessageList) {
      auto* record = scene::messageAs<TimeLineMessage>(entry, "a monster shell record");
      if (record == nullptr) continue;
      record->retain();
      const int bulletId = record->m_BombId;
      BulletThread* player = bulletPlayerFor(bulletId);
      // Without a description or MidLayer no pictures are made, but the shell's messages still go
      // to its player below.
      if (description != nullptr && mid != nullptr) {
        if (description->m_granuleID != 0) {
          auto* effect = new ParticleEffect();
          effect->Init(mid, description->m_granuleID, m_mapParticleEffect);
          effect->setPosition(description->m_pos);
          effect->setTag(bulletId + kEffectTagOffset);
          effect->Reset(engine::Point{-100, -100});
          m_waitingEffects->addObject(effect);
          effect->release();
        }
        auto* bullet = new BulletAnimation(description->m_bomdResourceId);
        bullet->setTag(bulletId + kBulletTagOffset);
        bullet->setRotation(0);
        bullet->setPosition(-100, -100);
        bullet->setRotate(description->m_isRotate);
        // The tag is the usual one, but the z order is one higher: shell 7 has tag 3307 and order
        // 3308. It stays hidden at (-100, -100) for now.
        mid->addChild(bullet, bulletId + kBulletTagOffset + 1, bulletId + kBulletTagOffset);
        bullet->setVisible(false);
        m_pendingBullets->addObject(bullet);
        bullet->release();
        // The camera goes to the first shell with more than 5 messages. With records of 4, 6 and 9
        // messages it takes the second; the third finds the camera taken.
        if (m_cameraFallowBombId == -1 && record->m_MessageList.size() > 5) m_cameraFallowBombId = bulletId;
      }
      for (BaseMessage* shellMessage : record->m_MessageList) player->addMessage(shellMessage);
      record->release();
    }
    if (description != nullptr) description->release();
  }
  npc->setNPCMessage(line);
  // The animation starts only after the shells are queued and the message is set. Without a name
  // from the marker, "Attack" is played.
  doAction(npc, animation.empty() ? std::string("Attack") : animation);
  npc->release();
}

// Turns absolute stamps into one chain of waits and calls to delayExecute. Waits in a sequence add
// up, so each is the gap to the entry before: stamps 10, 25 and 25 wait 0.3, 0.45 and 0 seconds,
// and so run at 0.3, 0.75 and 0.75. It does nothing unless the first element is an NPC_BOMB_MSG.
void GameMap::analysisNPCBombMsg(TimeLineMessage* timeline) {
  if (timeline == nullptr || timeline->m_MessageList.empty() ||
      timeline->m_MessageList.front()->m_MessageType != BaseMessage::NPC_BOMB_MSG) {
    return;
  }
  std::vector<engine::FiniteTimeAction*> actions;
  int previous = 0;
  bool first = true;
  for (BaseMessage* entry : timeline->m_MessageList) {
    const int stamp = entry->m_TimesTamp;
    const int gap = first ? stamp : stamp - previous;
    first = false;
    previous = stamp;
    // Stamps are expected in rising order. One lower than its predecessor gives a negative gap,
    // which becomes 0, so it runs right after it.
    actions.push_back(engine::DelayTime::create(gap > 0 ? static_cast<float>(gap) * kStep : 0.0f));
    // the call-back holds the layer and the record while the action lives
    actions.push_back(engine::CallFuncO::create(this, callfuncO_selector(GameMap::delayExecute), entry));
  }
  engine::Action* starts = engine::Sequence::create(actions);
  // The tag lets the chain be found again among the layer's actions.
  starts->setTag(kShellStartActionTag);
  runAction(starts);
}

void GameMap::npcEffectAttack(BaseMessage* message) {
  const unsigned int type = message->m_MessageType;
  auto* line = scene::messageAs<TimeLineMessage>(message, "a monster attack");
  if (line == nullptr) return;
  auto* npc = dynamic_cast<NPC*>(getPlayerNode(line->m_MessageSenderID));
  if (npc == nullptr) return;
  npc->retain();
  // Only the long effect attack treats an empty list as an order: the monster drops its message
  // and goes back to "Stand".
  if (type == BaseMessage::NPC_LONG_EFFECT_ATTACK && line->m_MessageList.empty()) {
    npc->setNPCMessage(nullptr);
    doAction(npc, "Stand");
    npc->release();
    return;
  }
  // The first element must repeat the type of the timeline itself; otherwise the attack is
  // ignored.
  if (line->m_MessageList.empty() || line->m_MessageList.front()->m_MessageType != type) {
    npc->release();
    return;
  }
  auto* attacked = dynamic_cast<NpcAttackedMessage*>(line->m_MessageList.front());
  npc->setNPCMessage(line);
  if (attacked == nullptr) {
    // Called only for its log entry, as the cast above has already failed.
    scene::messageAs<NpcAttackedMessage>(line->m_MessageList.front(), "a monster attack's first element");
    npc->release();
    return;
  }
  attacked->retain();  // read after the monster's script has run
  doAction(npc, attacked->m_attackAnim);
  // A short attack consists of the monster's animation alone, so no effect is made.
  if (type == BaseMessage::NPC_SHORT_ATTACK) {
    attacked->release();
    npc->release();
    return;
  }
  engine::Layer* mid = getMidLayer();
  std::vector<int> targets(attacked->m_attackLivings.begin(), attacked->m_attackLivings.end());
  // An empty list falls back to the single player id. The front() call below relies on there being
  // at least one target.
  if (targets.empty()) targets.push_back(attacked->m_PlayerId);
  // This effect is made once, at the box position, not once per target. It carries a box tag, so a
  // later box update of type 10 with the same id removes it. It is shown only if the first target
  // has a node.
  if (mid != nullptr && type == BaseMessage::NPC_LONG_EFFECT_ATTACK && attacked->m_attackEffect == "living171") {
    AttackEffectAnimation* effect = AttackEffectAnimation::create(attacked->m_attackEffect, attacked->m_effectDelay);
    if (effect != nullptr && getPlayerNode(targets.front()) != nullptr) {
      effect->setPosition(static_cast<float>(attacked->m_boxX), static_cast<float>(attacked->m_boxY));
      mid->addChild(effect, kNumberZOrder, attacked->m_boxid + kBoxTagOffset);
      effect->Play();
    }
  } else if (mid != nullptr) {
    for (int id : targets) {
      AttackEffectAnimation* effect = AttackEffectAnimation::create(attacked->m_attackEffect, attacked->m_effectDelay);
      engine::Node* target = getPlayerNode(id);
      // A target without a node is skipped and the others still get their effect. Each effect is
      // placed where its target stands now and does not follow it.
      if (effect == nullptr || target == nullptr) continue;
      effect->setPosition(target->getPosition());
      mid->addChild(effect, kNumberZOrder);
      effect->Play();
    }
  }
  attacked->release();
  npc->release();
}
