#pragma once

#include "Classes/Logic/Game/AbstractGame.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

namespace zef {

class PVPTeamManager;

namespace logic {
class Map;
class MapManager;
}  // namespace logic

// A player-against-player battle. Its end-of-battle test, getControlPlayerById and
// updateAllLivingInfo work with an attached team manager (setTeamManager); the own fighter
// (setOwnLiving) decides the result's m_isWin.
//
// Ownership: the member arrays and the all-players dictionary retain their livings; the team
// manager and the own fighter are retained while attached; the map is not owned.
class PVPGame : public AbstractGame {
 public:
  PVPGame();
  ~PVPGame() override;

  // Creates the two channels bound to the message center (maps is not used); true.
  bool initGame(logic::MapManager* maps);
  void startGame() override {}
  void exitGame() override {}
  // Every living of the team manager is reported through the immediate sender, whatever the
  // time-action flag; nothing without a team manager.
  void updateAllLivingInfo() override;
  // The team manager's living with the id; none without a team manager.
  Living* getControlPlayerById(int id) override;
  void killLving(Living* killer, Living* killed) override;
  // Logs "check game is over!"; true when checkGameOver gives a message, which then goes out
  // through the current action.
  bool isGameOver() override;
  // A new GAME_OVER message when a team has no members left (the caller owns it); none while
  // both teams have members or without a team manager.
  logic::message::PVPGameOverMessage* checkGameOver() override;
  void setPlayerInfo() override {}
  void onNewRound(int round) override;

  // The dictionary maps the living's id to the living (a later one replaces an earlier one).
  void allPlayerAddPlayer(Living* living);
  engine::Dictionary* getALLPlayer() const { return m_allPlayers; }
  void setCurPlayerID(int id) { m_curPlayerId = id; }
  int getCurPlayerID() const { return m_curPlayerId; }
  engine::Array* getRedMembers() const { return m_redMembers; }
  engine::Array* getBlueMembers() const { return m_blueMembers; }

  void setTeamManager(PVPTeamManager* manager);
  PVPTeamManager* getTeamManager() const { return m_teamManager; }
  void setOwnLiving(Living* living) { holdOwnLiving(living); }
  Living* getOwnLiving() const { return m_ownLiving; }

  logic::Map* m_map = nullptr;

 private:
  // Stops the worker thread of every computer player among the members (with the computer
  // players).
  void stopComputerPlayers();

  engine::Array* m_redMembers = nullptr;
  engine::Array* m_blueMembers = nullptr;
  PVPTeamManager* m_teamManager = nullptr;
  engine::Dictionary* m_allPlayers = nullptr;
  int m_curPlayerId = 0;
};

}  // namespace zef
