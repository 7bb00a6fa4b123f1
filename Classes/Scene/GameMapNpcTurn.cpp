// The monster timeline player of the battle layer: registering a monster turn's sub-timelines,
// starting one player per monster, the reaction to a monster's finished action, the time-out
// and the end of the turn.
#include <algorithm>
#include <cmath>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/OpenAnimation.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/GameMapMessageCheck.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMessageAnalysis.h"
#include "Classes/Scene/NpcMgr.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/lua/LuaValue.h"

using zef::logic::message::AttackedMessage;
using zef::logic::message::BaseMessage;
using zef::logic::message::NpcAttackedMessage;
using zef::logic::message::TimeLineMessage;
using zef::ue::NpcMessageAnalysis;

namespace {
constexpr float kStep = 0.03f;
// An attack record holding more messages than this is left alone by npcActionComplete: no number
// is shown, nothing is queued and the monster is not reset.
constexpr size_t kMaxAttackRecord = 100;

void sendEvent(const char* name, const engine::LuaValueDict& table) {
  zef::net::XClient::sharedClient()->executeScriptHandler(name, engine::LuaValue::dictValue(table));
}
}  // namespace

// Looks for a free player in the pool first. Only when there is none, and make is true, is one
// created; it joins both the pool and the map's children, so later calls can reuse it. With make
// false the result may be null.
NpcMessageAnalysis* GameMap::takeNpcPlayer(bool make) {
  NpcMessageAnalysis* player = getNpcMsgAnalysisInPool();
  if (player != nullptr || !make) return player;
  player = NpcMessageAnalysis::create();
  player->setGameMap(this);
  addNpcAnalysis(player);
  addChild(player);
  return player;
}

// Listeners are cleared before the reset, and the caller attaches the new monster's listener after
// this returns; attached earlier, it would be wiped here. Each run takes a fresh message id from
// the counter.
void GameMap::prepareNpcPlayer(NpcMessageAnalysis* player, int livingId, TimeLineMessage* line) {
  // a reused player: no monster node may still report to its earlier monster's timeline
  clearListenersOn(player);
  player->reset();
  player->setMsgId(static_cast<int>(m_nextNpcMsgId++));
  player->setNpcId(livingId);
  player->setTimeMessage(line);
}

// Covers the three places that can hold the player as a listener: the manager's monsters, the
// opening titles and the monster nodes in the middle layer.
void GameMap::clearListenersOn(const engine::Ref* player) {
  NpcMgr::sharedNpcMgr()->forEach([player](NPC* npc) {
    if (npc->getListener() == player) npc->setActionCompleteListener(nullptr, nullptr);
  });
  // an opening title may outlast the turn that showed it
  for (const engine::WeakHandle<engine::Node>& handle : m_openAnimations) {
    // A weak handle whose title is gone yields null, which the cast passes on and the next test
    // skips.
    auto* title = dynamic_cast<OpenAnimation*>(handle.get());
    if (title != nullptr && title->getListenerTarget() == player) title->setListener(nullptr, nullptr);
  }
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return;
  for (engine::Node* child : mid->getChildren()) {
    auto* npc = dynamic_cast<NPC*>(child);
    if (npc != nullptr && npc->getListener() == player) npc->setActionCompleteListener(nullptr, nullptr);
  }
}

// Registers the turn's sub-timelines by sender id, counts them for destroyTimeLine, then sets two
// timers: a short one that starts the players and a long one that ends the turn if reports stay
// out. Both are set even when nothing was registered, so the turn still ends.
void GameMap::analysisNPCTimeLineII(float dt) {
  (void)dt;
  // Floor for the time-out estimate; a longer sub-timeline raises it, and the longest one counts,
  // not their sum.
  size_t n = 50;
  if (m_currentTimeLine != nullptr && BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) {
    for (BaseMessage* entry : m_currentTimeLine->m_MessageList) {
      if (entry->m_MessageType == BaseMessage::NPC_TIMELINE) {
        auto* line = scene::messageAs<TimeLineMessage>(entry, "a monster sub-timeline");
        if (line == nullptr) continue;
        m_npcTimeLineDic->setObject(line, line->m_MessageSenderID);
        ++m_npcAnalysisCount;
        n = std::max(n, line->m_MessageList.size());
      } else if (entry->m_MessageType == BaseMessage::NPC_BORN_TIMELINE) {
        m_npcTimeLineDic->setObject(entry, entry->m_MessageSenderID);
        ++m_npcAnalysisCount;
      }
    }
  }
  scheduleOnce(schedule_selector(GameMap::testrunAction), kStep);
  const double t = static_cast<double>(n) * 0.3 * 1.5;
  // The estimate is 0.45 seconds per message, cut to whole seconds, with m_NpcLineTimeOut as the
  // minimum. For n = 50 it is 22.5: a limit of 20 gives 22, a limit of 30 stays 30. For n = 100 it
  // is 45.
  const unsigned int timeout = t < static_cast<double>(m_NpcLineTimeOut) ? m_NpcLineTimeOut : static_cast<unsigned int>(t);
  scheduleOnce(schedule_selector(GameMap::npcActionTimeOut), static_cast<float>(timeout));
}

void GameMap::testrunAction(float dt) {
  (void)dt;
  retain();
  // a script call inside may activate or replace entries: walk a copy of the keys and look
  // each entry up again
  std::vector<int> keys;
  m_npcTimeLineDic->forEach([&keys](const engine::DictionaryKey& key, engine::Ref*) {
    if (key.isInt) keys.push_back(key.intKey);
  });
  for (int key : keys) {
    auto* entry = dynamic_cast<BaseMessage*>(m_npcTimeLineDic->objectForKey(key));
    // An entry not yet activated stays in the table, for a later run or until endNpcTurn hands it
    // over.
    if (entry == nullptr || !entry->m_isActivate) continue;
    // Keeps the entry valid after the table drops its reference below.
    entry->retain();
    if (entry->m_MessageType == BaseMessage::NPC_TIMELINE) {
      auto* line = dynamic_cast<TimeLineMessage*>(entry);
      if (line != nullptr) {
        const int sender = line->m_MessageSenderID;
        auto* npc = dynamic_cast<NPC*>(getPlayerNode(sender));
        NpcMessageAnalysis* player = takeNpcPlayer(true);
        prepareNpcPlayer(player, sender, line);
        player->setCounting(true);
        // The player runs even if the sender has no monster node; only the listener is left out.
        if (npc != nullptr) {
          npc->setActionCompleteListener(player, static_cast<SEL_NpcActionComplete>(&NpcMessageAnalysis::npcActionComplete));
        }
        player->play();
      }
      // Playing may have put another entry under the same key, so the key is removed only while it
      // still holds this one.
      if (m_npcTimeLineDic->objectForKey(key) == entry) m_npcTimeLineDic->removeObjectForKey(key);
    } else if (entry->m_MessageType == BaseMessage::NPC_BORN_TIMELINE) {
      // Taken out of the table before addMessage runs, and the flag is up only during that call,
      // marking the message as coming from the table.
      if (m_npcTimeLineDic->objectForKey(key) == entry) m_npcTimeLineDic->removeObjectForKey(key);
      m_bornFromTable = true;
      addMessage(entry, false);
      m_bornFromTable = false;
    }
    entry->release();
  }
  engine::log("Npc size = %lu,m_npcAnalysisCount = %d", static_cast<unsigned long>(m_npcAnalysisPool.size()),
              m_npcAnalysisCount);
  release();
}

// Counts reports without looking at which player sent them. With three registered, the count goes
// 2, 1, 0, and the last report starts the end of the turn.
void GameMap::destroyTimeLine(int msgId) {
  (void)msgId;
  // npcActionTimeOut zeroes the count, so a report arriving after it ends here and cannot schedule
  // a second end.
  if (m_npcAnalysisCount <= 0) {
    engine::log("GameMap::destroyTimeLine: no monster timeline is counted; the report is ignored");
    return;
  }
  --m_npcAnalysisCount;
  engine::log("GameMap::destroyTimeLine npcAnalysisCount = %d", m_npcAnalysisCount);
  if (m_npcAnalysisCount == 0) {
    engine::log("Over Destroy!!!");
    // The time-out must not fire during the two seconds left before destroyNpcAnalysis.
    unschedule(schedule_selector(GameMap::npcActionTimeOut));
    scheduleOnce(schedule_selector(GameMap::destroyNpcAnalysis), 2.0f);
  }
}

void GameMap::npcActionTimeOut(float dt) {
  (void)dt;
  engine::log("Npc action timeout");
  m_npcAnalysisCount = 0;
  destroyNpcAnalysis(0);
}

// Messages are handed to adoptMessage before the players and the table let go of them; after that
// the monsters' own message pointers are cleared, so none is kept into the next turn.
void GameMap::endNpcTurn() {
  for (NpcMessageAnalysis* player : m_npcAnalysisPool) {
    // An id of -1 marks a player with no monster, which has nothing to hand over.
    if (player->getNpcId() == -1) continue;
    // a sub-timeline cut short goes with the turn's messages
    adoptMessage(player->getTimeMessage());
    clearListenersOn(player);
    player->deleteList();
  }
  // entries never activated go with the turn too
  m_npcTimeLineDic->forEach([this](const engine::DictionaryKey&, engine::Ref* object) {
    adoptMessage(dynamic_cast<BaseMessage*>(object));
  });
  m_npcTimeLineDic->removeAllObjects();
  NpcMgr::sharedNpcMgr()->resetMessageNil();
  if (engine::Layer* mid = getMidLayer()) {
    for (engine::Node* child : mid->getChildren()) {
      if (auto* npc = dynamic_cast<NPC*>(child)) npc->setNPCMessage(nullptr);
    }
  }
}

// Reached from the two-second timer or straight from the time-out. Both timers are cancelled, so
// whichever comes first ends the turn once, and the turn's state is cleared before the token is
// passed.
void GameMap::destroyNpcAnalysis(float dt) {
  (void)dt;
  retain();
  unschedule(schedule_selector(GameMap::npcActionTimeOut));
  unschedule(schedule_selector(GameMap::destroyNpcAnalysis));
  endNpcTurn();
  m_cameraFallowBombId = -1;
  passToken(0);
  release();
}

// Picks the reaction by searching the action name for fragments, in the order tested. The map and
// the message are retained throughout, because the script calls and queued messages inside may
// release either.
void GameMap::npcActionComplete(const char* action, BaseMessage* message) {
  if (message == nullptr || action == nullptr || !BaseMessage::isAlive(message)) return;
  const std::string name = action;
  retain();
  message->retain();
  engine::Node* sender = getPlayerNode(message->m_MessageSenderID);
  // "BeAttack" also contains "Attack", so it has to be excluded here to reach its own branch.
  if (name.find("Attack") != std::string::npos && name.find("BeAttack") == std::string::npos) {
    auto* record = dynamic_cast<TimeLineMessage*>(message);
    if (record != nullptr && !record->m_MessageList.empty() && record->m_MessageList.size() <= kMaxAttackRecord &&
        record->m_MessageType != BaseMessage::NPC_BOMB_MSG) {
      auto* first = dynamic_cast<NpcAttackedMessage*>(record->m_MessageList.front());
      if (first != nullptr) {
        record->m_MessageList.pop_front();
        first->retain();  // read after the camera requests, whatever the scripts delete there
        const unsigned int type = first->m_MessageType;
        // Shows one number on a visible target. The id passed on is the node's tag less 200, so
        // tag 207 gives 7; healing is sent as a negative value, 30 becoming -30.
        auto numberFor = [&](engine::Node* target) {
          if (target == nullptr || !target->isVisible()) return;
          switch (first->m_AttackType) {
            case AttackedMessage::Attacked_Normal:
              showBlood(target, first->m_Value, false, target->getTag() - 200, true);
              break;
            case AttackedMessage::Attacked_Crit:
              showBlood(target, first->m_Value, true, target->getTag() - 200, true);
              break;
            case AttackedMessage::Attacked_Add:
              showBlood(target, -first->m_Value, false, target->getTag() - 200, true);
              break;
            default:
              break;
          }
        };
        if (type == BaseMessage::NPC_SHORT_ATTACK) {
          numberFor(getPlayerNode(first->m_PlayerId));
        } else if (type == BaseMessage::NPC_SCOPE_ATTACK || type == BaseMessage::NPC_LONG_EFFECT_ATTACK) {
          // With no list of livings, the single m_PlayerId is the target instead.
          if (!first->m_attackLivings.empty()) {
            // the parallel lists are walked only as far as the shortest
            auto damage = first->m_damages.begin();
            auto crit = first->m_isCrits.begin();
            auto isNpc = first->m_isNPCs.begin();
            bool cameraMoved = false;
            for (int id : first->m_attackLivings) {
              // With three livings and two damages, two numbers are shown and the third living is
              // logged and skipped.
              if (damage == first->m_damages.end() || crit == first->m_isCrits.end() || isNpc == first->m_isNPCs.end()) {
                engine::log("GameMap::npcActionComplete: the attacked livings outnumber their damages; the rest is skipped");
                break;
              }
              const int value = first->m_AttackType == AttackedMessage::Attacked_Add ? -*damage : *damage;
              const bool critical = *crit != 0;
              // Advanced before the missing-node check, so a living without a node does not shift
              // the values of those after it.
              ++damage;
              ++crit;
              ++isNpc;
              engine::Node* target = getPlayerNode(id);
              if (target == nullptr) continue;
              target->retain();  // the camera request may take the node out
              // The camera goes once, to the first living that has a node, even if that node is
              // hidden.
              if (!cameraMoved) {
                moveCameraToPos(target->getPosition(), 0);
                cameraMoved = true;
              }
              if (target->isVisible()) showBlood(target, value, critical, id, true);
              target->release();
            }
          } else {
            engine::Node* target = getPlayerNode(first->m_PlayerId);
            if (target != nullptr) {
              target->retain();  // the camera request may take the node out
              moveCameraToPos(target->getPosition(), 0);
              numberFor(target);
              target->release();
            }
          }
        }
        first->release();
        std::list<BaseMessage*> rest;
        // The record is emptied before its messages are queued. Scripts changing its list cannot
        // disturb this loop, and a repeated report finds it empty and queues nothing twice.
        rest.swap(record->m_MessageList);
        for (BaseMessage* entry : rest) {
          // An earlier message in the loop may have deleted this one.
          if (BaseMessage::isAlive(entry)) addMessage(entry, false);
        }
        // Looked up again, since the queued messages may have removed the monster's node.
        sender = getPlayerNode(message->m_MessageSenderID);
        if (auto* npc = dynamic_cast<NPC*>(sender)) npc->call("resetNPC");
      }
    }
  } else if (name.find("BeAttack") != std::string::npos) {
    if (auto* attacked = dynamic_cast<AttackedMessage*>(message)) {
      // Resets the living that was hit, not the sender of the message.
      if (auto* npc = dynamic_cast<NPC*>(getPlayerNode(attacked->m_PlayerId))) npc->call("resetNPC");
    }
  } else if (name.find("Dead") != std::string::npos) {
    if (sender != nullptr) {
      if (auto* npc = dynamic_cast<NPC*>(sender)) {
        // DeadRemove may take the node out of the scene; the reference keeps it valid until the
        // call returns.
        npc->retain();
        npc->call("DeadRemove");
        npc->release();
      }
      engine::LuaValueDict table;
      table["livingId"] = engine::LuaValue::intValue(message->m_MessageSenderID);
      sendEvent("game.battle.removeMapLiving", table);
    }
  } else if (name.find("Appear") != std::string::npos) {
    // nothing
  } else if (name.find("Move") != std::string::npos) {
    auto* anim = dynamic_cast<zef::logic::message::NPCAnimationMsg*>(message);
    if (anim != nullptr && anim->m_MessageType == BaseMessage::NPC_ANIM && sender != nullptr) {
      sender->retain();
      auto* npc = dynamic_cast<NPC*>(sender);
      // Both coordinates must be non-zero to count as a move: (0, 40) sends no event and only
      // resets the monster.
      if (anim->x != 0 && anim->y != 0) {
        // the move is reported for any node of the sender; only a monster node walks
        if (npc != nullptr) npc->call("doMove", "Stand", true, static_cast<float>(anim->x), static_cast<float>(anim->y));
        engine::LuaValueDict table;
        table["livingId"] = engine::LuaValue::intValue(anim->m_MessageSenderID);
        table["x"] = engine::LuaValue::floatValue(static_cast<float>(anim->x));
        table["y"] = engine::LuaValue::floatValue(static_cast<float>(anim->y));
        sendEvent("game.battle.moveMapLiving", table);
      }
      if (npc != nullptr) npc->call("resetNPC");
      sender->release();
    }
  } else if (auto* npc = dynamic_cast<NPC*>(sender)) {
    npc->call("resetNPC");
  }
  message->release();
  release();
}
