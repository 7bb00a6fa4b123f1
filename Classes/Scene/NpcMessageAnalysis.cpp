/*
 * Plays a monster's timeline into the battle layer, one time stamp per step, and pauses after
 * messages that start an action or a wait. play schedules run; run pops messages and sends them
 * through dispatch; a delayed resune or a report to npcActionComplete starts it again. m_waitState
 * links them: 0 means no wait, 1 a wait for the action's report, 2 and 3 a wait for a delay.
 * Played messages are collected until deleteList gives them to the layer, and reportEnd tells the
 * layer that the timeline is over.
 */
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
    // Shells that end at stamps 12 and 20 give 20; an attack without shells gives 0.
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
  // Removed first, so that repeated calls leave one schedule.
  unschedule(schedule_selector(NpcMessageAnalysis::run));
  schedule(schedule_selector(NpcMessageAnalysis::run), kStep);
}

void NpcMessageAnalysis::stop() { unschedule(schedule_selector(NpcMessageAnalysis::run)); }

// Pauses run and restarts it after the delay. stop removes just run, so a pending resune survives
// it; leaveLayer and deleteList cancel both.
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

::GameMap* NpcMessageAnalysis::getGameMap() { return m_GameMap.get(); }

void NpcMessageAnalysis::setGameMap(::GameMap* layer) { m_GameMap.reset(layer); }

void NpcMessageAnalysis::setTimeMessage(TimeLineMessage* line) {
  TimeMessage = line;
  // Kept beside the pointer, so liveTimeMessage can check the line without relying on the address
  // alone.
  m_timeMessageId = line != nullptr ? line->getID() : 0;
}

TimeLineMessage* NpcMessageAnalysis::liveTimeMessage() {
  if (TimeMessage == nullptr) return nullptr;
  if (BaseMessage::isAlive(TimeMessage, m_timeMessageId)) return TimeMessage;
  engine::log("NpcMessageAnalysis: the timeline of monster %d was deleted meanwhile; it counts as played out", NpcId);
  // Forgotten at once, so the next call takes the null path and the log line is not repeated.
  TimeMessage = nullptr;
  return nullptr;
}

void NpcMessageAnalysis::reportEnd() {
  stop();
  m_isFinished = true;
  // only a started player that has not reported yet counts down
  if (!m_counting) return;
  // Cleared before the layer is told, so a call that comes back here does not count the same
  // timeline down twice.
  m_counting = false;
  if (::GameMap* layer = m_GameMap.get()) layer->destroyTimeLine(MsgId);
}

void NpcMessageAnalysis::record(BaseMessage* message) { m_playedMessages.push_back(message); }

// Used when the layer went away during a dispatch. The played messages are dropped and not handed
// over, because there is no layer left to adopt them.
void NpcMessageAnalysis::leaveLayer() {
  m_playedMessages.clear();
  TimeMessage = nullptr;
  m_GameMap.reset();
  MsgId = -1;
  NpcId = -1;
  m_waitState = 0;
  m_isFinished = true;
  m_counting = false;
  stopAllActions();
  unscheduleAllSelectors();
}

// Answers false just when the layer was lost during the message; run must then leave its loop.
// Without a layer from the start it answers true, and the line runs out unplayed.
bool NpcMessageAnalysis::dispatch(::GameMap* layer, BaseMessage* message) {
  if (layer == nullptr) return true;
  if (::GameMap::addMessageHeld(m_GameMap, message)) return true;
  leaveLayer();
  return false;
}

void NpcMessageAnalysis::run(float dt) {
  (void)dt;
  retain();  // a script call inside the dispatch may drop the layer and its pool
  TimeLineMessage* line = liveTimeMessage();
  if (line == nullptr) {
    // Also reached one step after an empty line with a wait was forgotten below; m_isFinished
    // keeps the end from being reported again.
    if (!m_isFinished) reportEnd();
    release();
    return;
  }
  if (line->m_MessageList.empty()) {
    // the played-out sub-timeline goes with the turn's messages
    if (::GameMap* layer = m_GameMap.get()) layer->adoptMessage(line);
    TimeMessage = nullptr;
    // If the last message was an attack, the state is still 2 when resune restarts the player.
    // This step just clears it, and the next one finds no line and reports the end. After a
    // reported action the state is already 0, and the end is reported here.
    if (m_isFinished || m_waitState != 0) {
      m_waitState = 0;
    } else {
      m_waitState = 0;
      reportEnd();
    }
    release();
    return;
  }
  line->retain();  // read after every dispatch, whatever the scripts delete meanwhile
  bool stamped = false;
  int stamp = 0;
  // A dispatch may install or clear the timeline, which ends the loop. A stop inside the switch
  // does not: it ends the schedule, and messages of the same stamp are still played in this step.
  for (int n = 0; TimeMessage == line && !line->m_MessageList.empty(); ++n) {
    if (n == kMaxMessagesPerStep) {
      engine::log("NpcMessageAnalysis::run: more than %d messages in one step, the rest waits", kMaxMessagesPerStep);
      break;
    }
    BaseMessage* message = line->m_MessageList.front();
    if (!BaseMessage::isAlive(message)) {  // the scripts deleted it meanwhile: nothing of it is read
      line->m_MessageList.pop_front();
      continue;
    }
    if (stamped && message->m_TimesTamp != stamp) break;
    stamp = message->m_TimesTamp;
    stamped = true;
    line->m_MessageList.pop_front();
    ::GameMap* layer = m_GameMap.get();
    bool keepRecord = true;
    bool stay = true;
    switch (message->m_MessageType) {
      case BaseMessage::NPC_BORN_TIMELINE:
      case BaseMessage::NPC_SHORT_ATTACK:
      case BaseMessage::NPC_SCOPE_ATTACK:
      case BaseMessage::NPC_LONG_EFFECT_ATTACK:
      case BaseMessage::TheOpeningAnimation:
        // Stopped and marked before the dispatch, so an action that reports its end during the
        // dispatch finds state 1, and the play it causes is not cancelled afterwards.
        stop();
        m_waitState = 1;
        stay = dispatch(layer, message);
        break;
      case BaseMessage::NPC_ANIM:
        stay = dispatch(layer, message);
        m_waitState = 1;
        stop();
        break;
      case BaseMessage::NPC_ATTACK:
        // Waits twice the flight time of the longest shell: a last stamp of 20 gives 2 * 20 * 0.03
        // = 1.2 seconds.
        stop2(2.0f * static_cast<float>(lastShellStamp(message)) * kStep);
        m_waitState = 2;
        stay = dispatch(layer, message);
        break;
      case BaseMessage::NPC_SAY_DELAY: {
        m_waitState = 3;
        auto* say = dynamic_cast<logic::message::NPCSayMessage*>(message);
        // Read before the dispatch, because the scripts may delete the message during it.
        const float delay = say != nullptr ? say->m_delay : 0.0f;
        stay = dispatch(layer, message);
        // Skipped when the layer is gone, since leaveLayer has just removed the schedules and a
        // new one would wake the player again.
        if (stay) stop2(delay);
        break;
      }
      case BaseMessage::NPC_TIME_WAIT: {
        auto* wait = dynamic_cast<logic::message::NPCTimeWaitMessage*>(message);
        stop2(wait != nullptr ? wait->m_delay : 0.0f);
        m_waitState = 3;
        stay = dispatch(layer, message);
        break;
      }
      case BaseMessage::NPC_FALL:
        // Leaves m_waitState as it is, so a wait begun by an earlier message of this stamp goes
        // on.
        stay = dispatch(layer, message);
        break;
      case BaseMessage::MOVE:
      case BaseMessage::FALL:
      case BaseMessage::DEATH:
      case BaseMessage::UPDATE_PLAYER:
        m_waitState = 0;
        stay = dispatch(layer, message);
        // These four types are not collected, so deleteList does not hand them to the layer.
        keepRecord = false;
        break;
      default:
        m_waitState = 0;
        stay = dispatch(layer, message);
        break;
    }
    if (!stay) break;
    // The dispatch may have deleted the message, and a dead pointer must not get into the list.
    if (keepRecord && BaseMessage::isAlive(message)) record(message);
  }
  line->release();
  release();
}

// Passes the report to the layer first and then continues the timeline. The layer is looked up
// again after the call, because the scripts may have dropped it.
void NpcMessageAnalysis::npcActionComplete(const char* action, BaseMessage* message) {
  retain();
  ::GameMap* layer = m_GameMap.get();
  if (message != nullptr && layer != nullptr) {
    layer->npcActionComplete(action, message);
    if (m_GameMap.get() == nullptr) {  // the scripts dropped the layer meanwhile
      leaveLayer();
      release();
      return;
    }
  }
  if (liveTimeMessage() != nullptr) {
    // In states 2 and 3 the report does not resume the player; the delay set by stop2 does.
    if (m_waitState == 0 || m_waitState == 1) {
      m_waitState = 0;
      play();
    }
  } else if (NpcId != -1) {
    m_waitState = 0;
    // No timeline is left, so this run goes straight to its end branch and reports the end unless
    // that has been done.
    run(0);
  }
  release();
}

void NpcMessageAnalysis::deleteList() {
  std::list<BaseMessage*> played;
  // The member list is empty before the layer is called, so a nested call finds nothing to hand
  // over again.
  played.swap(m_playedMessages);
  // the layer frees them with the turn's messages, each once
  if (::GameMap* layer = m_GameMap.get()) {
    for (BaseMessage* message : played) layer->adoptMessage(message);
  }
  MsgId = -1;
  NpcId = -1;
  m_waitState = 0;
  m_isFinished = true;
  m_counting = false;
  // m_GameMap stays set, unlike in leaveLayer, so the player still knows its layer.
  TimeMessage = nullptr;
  stopAllActions();
  unscheduleAllSelectors();
}

}  // namespace ue
}  // namespace zef
