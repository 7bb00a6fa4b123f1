// The shot timeline player of the battle layer: splitting a shot into bullet players, the
// 0.03 s replay of the messages without a bullet, the start of the bullets after the shooter's
// attack animation, and the start of monster shells.
#include <cmath>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "Classes/Scene/BulletThread.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/GameMapMessageCheck.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/lua/LuaValue.h"

using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;
using zef::ue::BulletThread;

namespace {
// Seconds between two runs of analysisTimeLine3. A run plays at most one time stamp, so this sets
// the pace of the replay.
constexpr float kStep = 0.03f;
// Bomb id plus this offset is the tag of its BulletAnimation: bomb 7 has tag 3307, and tag 3307
// leads back to bullet player 7.
constexpr int kBulletTagOffset = 3300;
// A dispatch may add entries with the current stamp to the line being played; the bound lets the
// step end even then.
constexpr int kMaxMessagesPerStep = 100000;
}  // namespace

// Finds the player in the pool or makes one that is both in the pool and a child of the layer.
// Taking it out of the pool when it starts therefore leaves it alive, but a later call with the
// same id makes a new player.
BulletThread* GameMap::bulletPlayerFor(int bulletId) {
  BulletThread* player = getBulletInPool(bulletId);
  if (player != nullptr) return player;
  player = BulletThread::create(bulletId);
  player->setGameMap(this);
  m_bulletPool->addObject(player);
  addChild(player);
  return player;
}

// Messages with a bomb id are handed to their bullet players here but also stay in the line.
// analysisTimeLine3 pops them later and dispatches just the BOMB_CREATE ones among them.
void GameMap::preCreateBomb() {
  if (m_currentTimeLine == nullptr) return;
  int firstBomb = -1;
  for (BaseMessage* message : m_currentTimeLine->m_MessageList) {
    if (message->m_BombId == -1) continue;
    BulletThread* player = bulletPlayerFor(message->m_BombId);
    player->addMessage(message);
    // Asked after each added message, since the player can judge by what it has received so far;
    // the first player that says yes keeps the camera.
    if (m_cameraFallowBombId == -1 && player->isHitTarget()) m_cameraFallowBombId = player->getBulletID();
    if (message->m_MessageType == BaseMessage::BOMB_BOMB && firstBomb == -1) firstBomb = message->m_BombId;
  }
  // With no hitting bullet the camera takes the bullet of the first BOMB_BOMB message, or stays at
  // -1 when there is none.
  if (m_cameraFallowBombId == -1 && m_bulletPool->count() > 0) m_cameraFallowBombId = firstBomb;
  schedule(schedule_selector(GameMap::analysisTimeLine3), kStep);
}

void GameMap::analysisTimeLine3(float dt) {
  (void)dt;
  // The line is checked by pointer and id before anything of it is read. A dead line ends the
  // replay without passing the token.
  if (m_currentTimeLine == nullptr || !BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) {
    m_currentTimeLine = nullptr;
    unschedule(schedule_selector(GameMap::analysisTimeLine3));
    return;
  }
  // The schedule keeps running during a fall, so the replay goes on by itself once the flag is
  // cleared.
  if (m_isFallDown) return;
  TimeLineMessage* line = m_currentTimeLine;
  if (line->m_MessageList.empty()) {
    // The line is played out, but a bullet is still speaking: the step repeats until bulletResumed
    // clears the flag.
    if (getIsWattingTokenPass()) return;
    unschedule(schedule_selector(GameMap::analysisTimeLine3));
    retain();
    if (m_shotTokenPassed) {
      // the scripts passed this shot's token already: no second one
      m_shotTokenPassed = false;
      m_currentTimeLine = nullptr;
      deleteMessage();
    } else {
      scheduleOnce(schedule_selector(GameMap::passToken), 1.5f);
    }
    zef::net::XClient::sharedClient()->executeScriptHandler("battle.fightingAvatar.reset", engine::LuaValue());
    release();
    return;
  }
  retain();  // the dispatch may call scripts that drop the layer
  line->retain();  // and delete the line: it is read after every dispatch
  bool stamped = false;
  int stamp = 0;
  for (int n = 0; !line->m_MessageList.empty(); ++n) {
    if (n == kMaxMessagesPerStep) {
      engine::log("GameMap::analysisTimeLine3: more than %d messages in one step, the rest waits", kMaxMessagesPerStep);
      break;
    }
    BaseMessage* message = line->m_MessageList.front();
    if (!BaseMessage::isAlive(message)) {  // the scripts deleted it meanwhile: nothing of it is read
      line->m_MessageList.pop_front();
      continue;
    }
    // With stamps 4, 4, 5 this step plays both 4s, and the 5 stays at the front for the next step.
    if (stamped && message->m_TimesTamp != stamp) break;
    stamp = message->m_TimesTamp;
    stamped = true;
    line->m_MessageList.pop_front();
    // an entry recorded into the line after it came is the turn's too
    adoptMessage(message);
    // The other bullet messages are left to the bullet players, which got them in preCreateBomb.
    if (message->m_BombId == -1 || message->m_MessageType == BaseMessage::BOMB_CREATE) addMessage(message, false);
    if (m_currentTimeLine != line) break;  // a dispatch installed another line
    // The rest of this stamp stays in the line and is played after the fall.
    if (m_isFallDown) break;
  }
  line->release();
  release();
}

// Starts what was held back for the shooter's animation: first the pending bullets with their
// players, then the waiting effects, and last the timeline steps. Both loops take index 0 until
// the array is empty, so entries added by a started bullet are served too.
void GameMap::afterAvatarAnimation(int unused) {
  (void)unused;
  retain();
  engine::Node* shooter = getPlayerNode(getCurrentPlayerID());
  while (m_pendingBullets->count() > 0) {
    auto* bullet = dynamic_cast<BulletAnimation*>(m_pendingBullets->objectAtIndex(0));
    if (bullet == nullptr) {
      // An entry of another type must still be removed, or the loop would meet it at index 0
      // forever.
      m_pendingBullets->removeObjectAtIndex(0);
      continue;
    }
    // Keeps the bullet usable after its removal from the array, because its tag is read below.
    bullet->retain();
    // a kind-3 shell of a hidden shooter stays hidden; without the shooter's node it shows
    if (bullet->getBombId() == 3) {
      bullet->setVisible(shooter == nullptr || shooter->isVisible());
    } else {
      bullet->setVisible(true);
    }
    bullet->Play();
    m_pendingBullets->removeObjectAtIndex(0);
    BulletThread* player = getBulletInPool(bullet->getTag() - kBulletTagOffset);
    if (player != nullptr) {
      player->play();
      m_bulletPool->removeObject(player);  // the layer still holds it as a child
    }
    bullet->release();
  }
  while (m_waitingEffects->count() > 0) {
    auto* effect = dynamic_cast<ParticleEffect*>(m_waitingEffects->objectAtIndex(0));
    if (effect != nullptr) {
      effect->Reset(effect->getPosition());
      m_activeEffects->addObject(effect);
    }
    m_waitingEffects->removeObjectAtIndex(0);
  }
  schedule(schedule_selector(GameMap::analysisTimeLine3), kStep);
  release();
}

// Starts one monster shell from its own record. The first point gives the place where the waiting
// effects and the shell begin; a record without such a point starts nothing.
void GameMap::delayExecute(engine::Ref* object) {
  auto* record = scene::messageAs<TimeLineMessage>(object, "a monster shell record");
  if (record == nullptr || record->m_MessageList.empty()) return;
  auto* first = scene::messageAs<zef::logic::message::BombPointMessage>(record->m_MessageList.front(),
                                                                       "a monster shell's first point");
  if (first == nullptr) return;
  const engine::Point start = first->m_Track;
  retain();
  while (m_waitingEffects->count() > 0) {
    auto* effect = dynamic_cast<ParticleEffect*>(m_waitingEffects->objectAtIndex(0));
    if (effect != nullptr) {
      effect->Reset(effect->getPosition());
      m_activeEffects->addObject(effect);
      effect->setPosition(start);
    }
    m_waitingEffects->removeObjectAtIndex(0);
  }
  BulletThread* player = getBulletInPool(record->m_BombId);
  if (player != nullptr) {
    const BulletThread::MessageQueue messages = player->getMessageList();
    engine::Layer* mid = getMidLayer();
    auto* bullet = mid != nullptr ? dynamic_cast<BulletAnimation*>(mid->getChildByTag(record->m_BombId + kBulletTagOffset))
                                  : nullptr;
    if (m_pendingBullets->count() > 0 && bullet != nullptr) {
      bullet->setVisible(true);
      // Out of the pending array, so that afterAvatarAnimation does not start this shell a second
      // time.
      m_pendingBullets->removeObject(bullet);
      bullet->setPosition(start);
      if (messages.size() > 2) {
        auto it = messages.begin();
        auto* a = dynamic_cast<zef::logic::message::BombPointMessage*>(*it++);
        auto* b = dynamic_cast<zef::logic::message::BombPointMessage*>(*it);
        if (a != nullptr && b != nullptr) {
          // With x before y the angle is measured from the upward axis towards the right. A step
          // of (10, 0) gives 90 and rotation 0; a step of (-10, 0) gives -90, which sets the left
          // flag and rotation -180.
          const float angle = static_cast<float>(
              std::atan2(b->m_Track.x - a->m_Track.x, b->m_Track.y - a->m_Track.y) * 180.0 / 3.141592653589793);
          bullet->setIsGoLeft(angle < 0);
          bullet->setPosition(b->m_Track);
          bullet->setRotation(angle - 90.0f);
        } else {
          engine::log("GameMap::delayExecute: the shell's first messages are not points; it is not turned");
        }
      }
    }
    player->play();
    m_bulletPool->removeObject(player);
  }
  release();
}

// Recomputes the flag from the bullets that still speak, so it stays set until the last one is
// done. It walks the children and not the pool, because started players have already left the
// pool.
void GameMap::bulletResumed() {
  bool waiting = false;
  for (engine::Node* child : getChildren()) {
    auto* bullet = dynamic_cast<BulletThread*>(child);
    if (bullet != nullptr && bullet->isSpeaking()) waiting = true;
  }
  setIsWattingTokenPass(waiting);
}
