#include "Classes/Logic/Game/AbstractGame.h"

#include <mutex>
#include <unordered_set>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/ActionMessage.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "engine/log/Log.h"

namespace zef {
namespace {

// The channels of the live games (any thread). Never destroyed: games may still go during the
// process' exit.
struct GameChannels {
  std::mutex mutex;
  std::unordered_set<const logic::IAction*> channels;
};
GameChannels& gameChannels() {
  static GameChannels* channels = new GameChannels();
  return *channels;
}

void setGameChannel(const logic::IAction* channel, bool live) {
  if (channel == nullptr) return;
  GameChannels& all = gameChannels();
  std::lock_guard<std::mutex> lock(all.mutex);
  if (live) {
    all.channels.insert(channel);
  } else {
    all.channels.erase(channel);
  }
}

}  // namespace

AbstractGame::AbstractGame() = default;

AbstractGame::~AbstractGame() {
  setGameChannel(m_actionMessage, false);
  setGameChannel(m_timeActionMessage, false);
  delete m_actionMessage;
  m_actionMessage = nullptr;
  delete m_timeActionMessage;
  m_timeActionMessage = nullptr;
  ENGINE_SAFE_RELEASE_NULL(m_ownLiving);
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
    m_actionMessage->setMessageCenter(m_messageCenter);
    m_timeActionMessage->setMessageCenter(m_messageCenter);
    return true;
  }
  m_actionMessage = new logic::ActionMessage(m_messageCenter);
  m_timeActionMessage = new logic::TimeActionMessage(m_messageCenter);
  setGameChannel(m_actionMessage, true);
  setGameChannel(m_timeActionMessage, true);
  return true;
}

bool AbstractGame::isGameChannel(const logic::IAction* channel) {
  if (channel == nullptr) return false;
  GameChannels& all = gameChannels();
  std::lock_guard<std::mutex> lock(all.mutex);
  return all.channels.count(channel) != 0;
}

void AbstractGame::holdOwnLiving(Living* living) {
  if (living == m_ownLiving) return;
  ENGINE_SAFE_RETAIN(living);
  ENGINE_SAFE_RELEASE(m_ownLiving);
  m_ownLiving = living;
}

}  // namespace zef
