#include "Classes/Scene/NpcMessageAnalysis.h"

#include <algorithm>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/GameMap.h"
#include "engine/log/Log.h"

namespace zef {
namespace ue {

using logic::message::BaseMessage;
using logic::message::TimeLineMessage;

namespace {
constexpr float kStep = 0.03f;
constexpr int kMaxMessagesPerStep = 100000;

// The largest stamp among the last messages of a monster attack's shell records.
int lastShellStamp(BaseMessage* attack) {
  auto* line = dynamic_cast<TimeLineMessage*>(attack);
  if (line == nullptr) return 0;
  int stamp = 0;
  for (BaseMessage* entry : line->m_MessageList) {
    if (entry->m_MessageType != BaseMessage::NPC_BOMB_MSG) continue;
    auto* shell = dynamic_cast<TimeLineMessage*>(entry);
    if (shell == nullptr || shell->m_MessageList.empty()) continue;
    stamp = std::max(stamp, shell->m_MessageList.back()->m_TimesTamp);
  }
  return stamp;
}
}  // namespace

NpcMessageAnalysis* NpcMessageAnalysis::create() {
  auto* player = new NpcMessageAnalysis();
  player->init();
  player->autorelease();
  return player;
}

NpcMessageAnalysis::~NpcMessageAnalysis() = default;

void NpcMessageAnalysis::play() {
  unschedule(schedule_selector(NpcMessageAnalysis::run));
  schedule(schedule_selector(NpcMessageAnalysis::run), kStep);
}

void NpcMessageAnalysis::stop() { unschedule(schedule_selector(NpcMessageAnalysis::run)); }

void NpcMessageAnalysis::stop2(float delay) {
  stop();
  scheduleOnce(schedule_selector(NpcMessageAnalysis::resune), delay);
}

void NpcMessageAnalysis::resune(float dt) {
  (void)dt;
  play();
}

void NpcMessageAnalysis::reset() {
  m_isFinished = false;
  m_waitState = 0;
  TimeMessage = nullptr;
}

void NpcMessageAnalysis::reportEnd() {
  stop();
  m_isFinished = true;
  // only a started player that has not reported yet counts down
  if (!m_counting) return;
  m_counting = false;
  if (m_GameMap != nullptr) m_GameMap->destroyTimeLine(MsgId);
}

void NpcMessageAnalysis::record(BaseMessage* message) { m_playedMessages.push_back(message); }

void NpcMessageAnalysis::run(float dt) {
  (void)dt;
  retain();  // a script call inside the dispatch may drop the layer and its pool
  if (TimeMessage == nullptr) {
    if (!m_isFinished) reportEnd();
    release();
    return;
  }
  if (TimeMessage->m_MessageList.empty()) {
    // the played-out sub-timeline goes with the turn's messages
    if (m_GameMap != nullptr) m_GameMap->adoptMessage(TimeMessage);
    TimeMessage = nullptr;
    if (m_isFinished || m_waitState != 0) {
      m_waitState = 0;
    } else {
      m_waitState = 0;
      reportEnd();
    }
    release();
    return;
  }
  TimeLineMessage* line = TimeMessage;
  const int stamp = line->m_MessageList.front()->m_TimesTamp;
  for (int n = 0; TimeMessage == line && !line->m_MessageList.empty(); ++n) {
    if (n == kMaxMessagesPerStep) {
      engine::log("NpcMessageAnalysis::run: more than %d messages in one step, the rest waits", kMaxMessagesPerStep);
      break;
    }
    BaseMessage* message = line->m_MessageList.front();
    line->m_MessageList.pop_front();
    if (!BaseMessage::isAlive(message)) {  // the scripts deleted it meanwhile
      if (line->m_MessageList.empty() || line->m_MessageList.front()->m_TimesTamp != stamp) break;
      continue;
    }
    ::GameMap* layer = m_GameMap;
    bool keepRecord = true;
    switch (message->m_MessageType) {
      case BaseMessage::NPC_BORN_TIMELINE:
      case BaseMessage::NPC_SHORT_ATTACK:
      case BaseMessage::NPC_SCOPE_ATTACK:
      case BaseMessage::NPC_LONG_EFFECT_ATTACK:
      case BaseMessage::TheOpeningAnimation:
        stop();
        m_waitState = 1;
        if (layer != nullptr) layer->addMessage(message, false);
        break;
      case BaseMessage::NPC_ANIM:
        if (layer != nullptr) layer->addMessage(message, false);
        m_waitState = 1;
        stop();
        break;
      case BaseMessage::NPC_ATTACK:
        stop2(2.0f * static_cast<float>(lastShellStamp(message)) * kStep);
        m_waitState = 2;
        if (layer != nullptr) layer->addMessage(message, false);
        break;
      case BaseMessage::NPC_SAY_DELAY: {
        m_waitState = 3;
        auto* say = dynamic_cast<logic::message::NPCSayMessage*>(message);
        if (layer != nullptr) layer->addMessage(message, false);
        stop2(say != nullptr ? say->m_delay : 0.0f);
        break;
      }
      case BaseMessage::NPC_TIME_WAIT: {
        auto* wait = dynamic_cast<logic::message::NPCTimeWaitMessage*>(message);
        stop2(wait != nullptr ? wait->m_delay : 0.0f);
        m_waitState = 3;
        if (layer != nullptr) layer->addMessage(message, false);
        break;
      }
      case BaseMessage::NPC_FALL:
        if (layer != nullptr) layer->addMessage(message, false);
        break;
      case BaseMessage::MOVE:
      case BaseMessage::FALL:
      case BaseMessage::DEATH:
      case BaseMessage::UPDATE_PLAYER:
        m_waitState = 0;
        if (layer != nullptr) layer->addMessage(message, false);
        keepRecord = false;
        break;
      default:
        m_waitState = 0;
        if (layer != nullptr) layer->addMessage(message, false);
        break;
    }
    if (keepRecord) record(message);
    if (line->m_MessageList.empty() || line->m_MessageList.front()->m_TimesTamp != stamp) break;
  }
  release();
}

void NpcMessageAnalysis::npcActionComplete(const char* action, BaseMessage* message) {
  retain();
  if (message != nullptr && m_GameMap != nullptr) m_GameMap->npcActionComplete(action, message);
  if (TimeMessage != nullptr) {
    if (m_waitState == 0 || m_waitState == 1) {
      m_waitState = 0;
      play();
    }
  } else if (NpcId != -1) {
    m_waitState = 0;
    run(0);
  }
  release();
}

void NpcMessageAnalysis::deleteList() {
  std::list<BaseMessage*> played;
  played.swap(m_playedMessages);
  // the layer frees them with the turn's messages, each once
  if (m_GameMap != nullptr) {
    for (BaseMessage* message : played) m_GameMap->adoptMessage(message);
  }
  MsgId = -1;
  NpcId = -1;
  m_waitState = 0;
  m_isFinished = true;
  m_counting = false;
  TimeMessage = nullptr;
  stopAllActions();
  unscheduleAllSelectors();
}

}  // namespace ue
}  // namespace zef
