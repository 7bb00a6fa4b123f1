/*
 * Plays a queue of battle messages on a timer and delivers them to a GameMap held through a weak
 * handle. addMessage fills the queue, play schedules run, and run takes messages off the front and
 * passes them through dispatch. Some types also sit in m_heldMessages, which speechPause delivers
 * early, so a message taken from one list has to leave the other too. A dispatch can lead to
 * deleted messages or a destroyed layer, so run and speechPause test isAlive before reading a
 * message and stop as soon as dispatch returns false.
 */
#include "Classes/Scene/BulletThread.h"

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/GameMap.h"
#include "engine/log/Log.h"

namespace zef {
namespace ue {

using logic::message::BaseMessage;

namespace {
constexpr float kStep = 0.03f;
// A shell's list is played out within this many messages a step (the list is finite; this
// only guards the loop against a list that a dispatch keeps refilling).
constexpr int kMaxMessagesPerStep = 100000;
}  // namespace

BulletThread* BulletThread::create() {
  auto* player = new BulletThread();
  player->init();
  player->autorelease();
  return player;
}

BulletThread* BulletThread::create(int bulletId) {
  BulletThread* player = create();
  player->m_BulletID = bulletId;
  return player;
}

BulletThread::~BulletThread() = default;

void BulletThread::addMessage(BaseMessage* message) {
  if (message == nullptr) return;
  MessageList.push_back(message);
  switch (message->m_MessageType) {
    case BaseMessage::ATTACK:
      m_isHitTarget = true;
      break;
    case BaseMessage::ATTACK_NPC:
    case BaseMessage::NPC_UPDATEINFO:
    case BaseMessage::NPC_SAY_DELAY:
      m_heldMessages.push_back(message);
      break;
    default:
      break;
  }
}

bool BulletThread::holds(const BaseMessage* message) const {
  for (const BaseMessage* m : MessageList) {
    if (m == message) return true;
  }
  return false;
}

void BulletThread::play() {
  m_started = true;
  schedule(schedule_selector(BulletThread::run), kStep);
}

void BulletThread::stop() {
  m_speaking = false;
  unschedule(schedule_selector(BulletThread::resune));
  unschedule(schedule_selector(BulletThread::run));
}

// m_started stays true here, so isStarted still answers true during a pause.
void BulletThread::stop2(float delay) {
  unschedule(schedule_selector(BulletThread::run));
  scheduleOnce(schedule_selector(BulletThread::resune), delay);
}

::GameMap* BulletThread::getGameMap() { return m_GameMap.get(); }

void BulletThread::setGameMap(::GameMap* layer) { m_GameMap.reset(layer); }

void BulletThread::resune(float dt) {
  (void)dt;
  // Cleared before the layer is told, so isSpeaking is already false inside bulletResumed.
  m_speaking = false;
  if (::GameMap* layer = m_GameMap.get()) layer->bulletResumed();
  play();
}

void BulletThread::leaveLayer() {
  MessageList.clear();
  m_heldMessages.clear();
  m_GameMap.reset();
  // stop leaves m_started alone, hence the separate reset after it.
  stop();
  m_started = false;
}

bool BulletThread::dispatch(BaseMessage* message) {
  // With no layer left the message counts as delivered, so the queue still drains. False is kept
  // for a layer that vanishes during the call.
  if (m_GameMap.expired()) return true;
  if (::GameMap::addMessageHeld(m_GameMap, message)) return true;
  leaveLayer();
  return false;
}

void BulletThread::run(float dt) {
  (void)dt;
  // A list emptied in one step is noticed at the next, so isStarted stays true for one step
  // longer.
  if (MessageList.empty()) {
    unschedule(schedule_selector(BulletThread::run));
    m_started = false;
    return;
  }
  // The layer's dispatch may call into the scripts, which may drop the layer's last hold of us.
  retain();
  bool stamped = false;
  int stamp = 0;
  for (int n = 0; !MessageList.empty(); ++n) {
    if (n == kMaxMessagesPerStep) {
      engine::log("BulletThread::run: more than %d messages in one step, the rest waits", kMaxMessagesPerStep);
      break;
    }
    BaseMessage* message = MessageList.front();
    if (!BaseMessage::isAlive(message)) {  // the scripts deleted it meanwhile: nothing of it is read
      MessageList.pop_front();
      m_heldMessages.remove(message);
      continue;
    }
    // One step plays the leading run of equal stamps: with stamps 5, 5, 7 this step plays both
    // fives and the next one plays the 7.
    if (stamped && message->m_TimesTamp != stamp) break;
    stamp = message->m_TimesTamp;
    stamped = true;
    MessageList.pop_front();
    m_heldMessages.remove(message);
    const unsigned int type = message->m_MessageType;
    // Type and delay are copied before dispatch because the message may be gone afterwards.
    float delay = 0.0f;
    if (type == BaseMessage::NPC_SAY_DELAY) {
      if (auto* say = dynamic_cast<logic::message::NPCSayMessage*>(message)) delay = say->m_delay;
    }
    // BOMB_CREATE is taken off the queue without reaching the layer.
    if (type != BaseMessage::BOMB_CREATE && !dispatch(message)) break;
    if (type == BaseMessage::NPC_SAY_DELAY) {
      speechPause(delay);
      break;
    }
  }
  release();
}

void BulletThread::speechPause(float delay) {
  // The loop walks a local list, since a dispatch may add held messages or, through leaveLayer,
  // clear m_heldMessages.
  MessageQueue held;
  held.swap(m_heldMessages);
  for (BaseMessage* message : held) {
    MessageList.remove(message);
    if (!BaseMessage::isAlive(message)) continue;  // deleted by the scripts meanwhile
    if (!dispatch(message)) return;
  }
  stop2(delay);
  m_speaking = true;
  if (::GameMap* layer = m_GameMap.get()) layer->setIsWattingTokenPass(true);
}

std::list<engine::Point> BulletThread::getAllBombPoint() const {
  std::list<engine::Point> points;
  for (BaseMessage* message : MessageList) {
    if (message->m_MessageType != BaseMessage::BOMB_MOVE) continue;
    if (auto* point = dynamic_cast<logic::message::BombPointMessage*>(message)) points.push_front(point->m_Track);
  }
  return points;
}

}  // namespace ue
}  // namespace zef
