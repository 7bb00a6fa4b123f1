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

void BulletThread::stop2(float delay) {
  unschedule(schedule_selector(BulletThread::run));
  scheduleOnce(schedule_selector(BulletThread::resune), delay);
}

void BulletThread::resune(float dt) {
  (void)dt;
  m_speaking = false;
  if (m_GameMap != nullptr) m_GameMap->bulletResumed();
  play();
}

void BulletThread::run(float dt) {
  (void)dt;
  if (MessageList.empty()) {
    unschedule(schedule_selector(BulletThread::run));
    m_started = false;
    return;
  }
  // The layer's dispatch may call into the scripts, which may drop the layer's last hold of us.
  retain();
  const int stamp = MessageList.front()->m_TimesTamp;
  for (int n = 0; !MessageList.empty(); ++n) {
    if (n == kMaxMessagesPerStep) {
      engine::log("BulletThread::run: more than %d messages in one step, the rest waits", kMaxMessagesPerStep);
      break;
    }
    BaseMessage* message = MessageList.front();
    MessageList.pop_front();
    m_heldMessages.remove(message);
    if (!BaseMessage::isAlive(message)) {  // the scripts deleted it meanwhile
      if (MessageList.empty() || MessageList.front()->m_TimesTamp != stamp) break;
      continue;
    }
    ::GameMap* layer = m_GameMap;
    if (message->m_MessageType != BaseMessage::BOMB_CREATE && layer != nullptr) {
      layer->addMessage(message, false);
    }
    if (message->m_MessageType == BaseMessage::NPC_SAY_DELAY) {
      speechPause(message);
      break;
    }
    if (MessageList.empty() || MessageList.front()->m_TimesTamp != stamp) break;
  }
  release();
}

void BulletThread::speechPause(BaseMessage* speech) {
  auto* say = dynamic_cast<logic::message::NPCSayMessage*>(speech);
  MessageQueue held;
  held.swap(m_heldMessages);
  for (BaseMessage* message : held) {
    MessageList.remove(message);
    if (m_GameMap != nullptr) m_GameMap->addMessage(message, false);
  }
  stop2(say != nullptr ? say->m_delay : 0.0f);
  m_speaking = true;
  if (m_GameMap != nullptr) m_GameMap->setIsWattingTokenPass(true);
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
