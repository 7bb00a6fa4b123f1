/*
 * Detects the end of a two-team battle and reports fighters and the result through the channels.
 * isGameOver asks checkGameOver for a message and hands it to the current action, which is the
 * recorder while a shot is being recorded. Member counts come from the attached team manager, and
 * without one there is neither a result nor an update.
 */
#include "Classes/Logic/Game/PVPGame.h"

#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/ActionMessage.h"
#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Team/PVPTeamManager.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/log/Log.h"

namespace zef {

PVPGame::PVPGame()
    : m_redMembers(new engine::Array()),
      m_blueMembers(new engine::Array()),
      m_allPlayers(new engine::Dictionary()) {}

PVPGame::~PVPGame() {
  // Has to run while the arrays still hold the players: releasing the arrays may delete them, and
  // their workers must have stopped by then.
  stopComputerPlayers();
  ENGINE_SAFE_RELEASE_NULL(m_redMembers);
  ENGINE_SAFE_RELEASE_NULL(m_blueMembers);
  ENGINE_SAFE_RELEASE_NULL(m_allPlayers);
  ENGINE_SAFE_RELEASE_NULL(m_teamManager);
}

void PVPGame::stopComputerPlayers() {
  for (engine::Array* members : {m_redMembers, m_blueMembers}) {
    if (members == nullptr) continue;
    for (unsigned int i = 0; i < members->count(); ++i) {
      // The cast gives null for members that are not computer players, which skips them.
      if (auto* computer = dynamic_cast<AIPlayer*>(members->objectAtIndex(i))) computer->stopWorker();
    }
  }
}

bool PVPGame::initGame(logic::MapManager* maps) {
  (void)maps;
  return initChannels();
}

void PVPGame::setTeamManager(PVPTeamManager* manager) {
  if (manager == m_teamManager) return;
  ENGINE_SAFE_RETAIN(manager);
  ENGINE_SAFE_RELEASE(m_teamManager);
  m_teamManager = manager;
}

void PVPGame::allPlayerAddPlayer(Living* living) {
  if (living == nullptr) {
    engine::log("PVPGame::allPlayerAddPlayer: no living");
    return;
  }
  m_allPlayers->setObject(living, living->getId());
}

Living* PVPGame::getControlPlayerById(int id) {
  if (m_teamManager == nullptr) return nullptr;
  return m_teamManager->getPlayerById(id);
}

void PVPGame::updateAllLivingInfo() {
  if (m_teamManager == nullptr || m_teamManager->getAllLivings() == nullptr) return;
  if (m_actionMessage == nullptr) {
    engine::log("PVPGame::updateAllLivingInfo: the game has no channels (initGame)");
    return;
  }
  // every report calls the scripts, which may change the teams or let go of the game: the
  // game and a copy of the list stay alive until the loop ends
  retain();
  engine::Array* livings = m_teamManager->getAllLivings();
  auto* snapshot = new engine::Array();
  for (unsigned int i = 0; i < livings->count(); ++i) snapshot->addObject(livings->objectAtIndex(i));
  for (unsigned int i = 0; i < snapshot->count(); ++i) {
    m_actionMessage->updatePlayerInfo(static_cast<Living*>(snapshot->objectAtIndex(i)));
  }
  snapshot->release();
  // May delete the game, so it comes last and no member is touched after it.
  release();
}

logic::message::PVPGameOverMessage* PVPGame::checkGameOver() {
  if (m_teamManager == nullptr || m_teamManager->getRedTeam() == nullptr) return nullptr;
  int losingTeam;
  // Blue is tested first: with blue empty the losing team is 1, so an own living of team 0 wins
  // and one of team 1 loses. If both teams are empty, blue still counts as the loser.
  if (m_teamManager->getBuleTeam()->getMemberCount() == 0) {
    losingTeam = 1;
  } else if (m_teamManager->getRedTeam()->getMemberCount() != 0) {
    return nullptr;
  } else {
    losingTeam = 0;
  }
  auto* message = logic::message::PVPGameOverMessage::create();
  message->m_MessageType = logic::message::BaseMessage::GAME_OVER;
  // Without an own living the result is never a win.
  message->m_isWin = m_ownLiving != nullptr && m_ownLiving->getTeamNumber() != losingTeam;
  return message;
}

// More than a query: each call made while a team is empty creates and sends another result
// message.
bool PVPGame::isGameOver() {
  engine::log("check game is over!");
  logic::message::PVPGameOverMessage* message = checkGameOver();
  if (message == nullptr) return false;
  logic::IAction* action = getAction();
  if (action == nullptr) {
    engine::log("PVPGame::isGameOver: the game has no channels (initGame); the result is dropped");
    // No action takes the message on this path, so the reference from checkGameOver is given back
    // here; the battle still counts as over.
    message->release();
    return true;
  }
  // the report may reach the scripts: nothing of the game is touched afterwards
  action->gameOverMsg(message);
  return true;
}

void PVPGame::killLving(Living* killer, Living* killed) {
  (void)killer;
  (void)killed;
}

void PVPGame::onNewRound(int round) { (void)round; }

}  // namespace zef
