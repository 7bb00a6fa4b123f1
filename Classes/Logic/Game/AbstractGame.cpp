/*
 * Manages a battle's two channels, the references it holds and a locked set of live games. Each
 * game enters the set on construction and leaves it before its channels are deleted, so
 * isGameChannel never reads a game that is being torn down. initChannels binds both channels to
 * the current center and holds that center in a second slot, so a later setMessageCenter cannot
 * free the one they still use.
 */
#include "Classes/Logic/Game/AbstractGame.h"

#include <mutex>
#include <unordered_set>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/ActionMessage.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "engine/log/Log.h"

namespace zef {
namespace {

// The live games (any thread). Never destroyed: games may still go during the process' exit.
struct LiveGames {
  std::mutex mutex;
  std::unordered_set<const AbstractGame*> games;
};
LiveGames& liveGames() {
  static LiveGames* games = new LiveGames();
  return *games;
}

}  // namespace

AbstractGame::AbstractGame() {
  LiveGames& live = liveGames();
  std::lock_guard<std::mutex> lock(live.mutex);
  live.games.insert(this);
}

AbstractGame::~AbstractGame() {
  {
    LiveGames& live = liveGames();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.games.erase(this);
  }
  // The channels go before the references to the centers they were bound to.
  delete m_actionMessage;
  m_actionMessage = nullptr;
  delete m_timeActionMessage;
  m_timeActionMessage = nullptr;
  ENGINE_SAFE_RELEASE_NULL(m_ownLiving);
  ENGINE_SAFE_RELEASE_NULL(m_channelCenter);
  ENGINE_SAFE_RELEASE_NULL(m_messageCenter);
}

void AbstractGame::holdCenter(logic::MessageCenter*& slot, logic::MessageCenter* center) {
  if (center == slot) return;
  // Retained before the old center is released, in case the old one held the last other reference
  // to it.
  ENGINE_SAFE_RETAIN(center);
  ENGINE_SAFE_RELEASE(slot);
  slot = center;
}

void AbstractGame::setMessageCenter(logic::MessageCenter* center) { holdCenter(m_messageCenter, center); }

// Only compares addresses under the lock; the channel itself is never dereferenced.
bool AbstractGame::isGameChannel(const logic::IAction* channel) {
  if (channel == nullptr) return false;
  LiveGames& live = liveGames();
  std::lock_guard<std::mutex> lock(live.mutex);
  for (const AbstractGame* game : live.games) {
    if (channel == game->m_actionMessage || channel == game->m_timeActionMessage) return true;
  }
  return false;
}

logic::IAction* AbstractGame::getAction() const {
  if (m_startTimeAction) return m_timeActionMessage;
  return m_actionMessage;
}

Living* AbstractGame::getControlPlayerById(int id) {
  (void)id;
  return nullptr;
}

logic::message::PVPGameOverMessage* AbstractGame::checkGameOver() { return nullptr; }

bool AbstractGame::initChannels() {
  if (m_actionMessage != nullptr && m_timeActionMessage != nullptr) {
    engine::log("initGame: the game keeps its channels and binds them to the current message center");
    // Both channels are rebound first, since holdCenter may free the center they pointed at until
    // now.
    m_actionMessage->setMessageCenter(m_messageCenter);
    m_timeActionMessage->setMessageCenter(m_messageCenter);
    holdCenter(m_channelCenter, m_messageCenter);
    return true;
  }
  m_actionMessage = new logic::ActionMessage(m_messageCenter);
  m_timeActionMessage = new logic::TimeActionMessage(m_messageCenter);
  holdCenter(m_channelCenter, m_messageCenter);
  return true;
}

void AbstractGame::holdOwnLiving(Living* living) {
  if (living == m_ownLiving) return;
  ENGINE_SAFE_RETAIN(living);
  ENGINE_SAFE_RELEASE(m_ownLiving);
  m_ownLiving = living;
}

}  // namespace zef
