#pragma once

#include "Classes/Logic/Team/GameTeam.h"

namespace engine {
class Array;
class Ref;
}  // namespace engine

namespace zef {

class Living;

// The teams of a battle and their turn order: PVPTeamManager (a red and a blue team) and
// PVETeamManager (the players' red team and monster teams by queue number).
class TeamManager {
 public:
  // A member operation of an engine object that takes the round counter.
  using SEL_NewRound = void (engine::Ref::*)(int);

  TeamManager() = default;
  TeamManager(const TeamManager&) = delete;
  TeamManager& operator=(const TeamManager&) = delete;
  virtual ~TeamManager();

  // Calls the new-round listener, when one is set, with the round counter.
  virtual void onNewRound();
  virtual bool init() = 0;
  // The target is not retained.
  virtual void setOnNewRoundListener(engine::Ref* target, SEL_NewRound selector);
  virtual void addPlayer(Living* living, GameTeam::GameTeamKind kind) = 0;
  virtual void removePlayer(Living* living) = 0;
  virtual void removePlayerById(int id) = 0;
  virtual void nextPlayer() = 0;
  virtual int getEnemyCount(Living* living) = 0;
  virtual void updateTeamInfo() = 0;
  virtual Living* getCurrentPlayer() = 0;
  virtual engine::Array* getAllLivings() = 0;
  virtual Living* getPlayerById(int id) = 0;
  virtual GameTeam* getRedTeam() = 0;
  virtual GameTeam* getBuleTeam() = 0;
  // By the living's team number: 1 -> blue, 0 -> red, anything else none.
  virtual GameTeam* getFirendTeam(Living* living);
  // By the living's team number: 1 -> red, 0 -> blue, anything else none.
  virtual GameTeam* getEnemyTeam(Living* living);
  virtual void nextTurn(bool flag) = 0;

  int getRoundCount() const { return m_roundCount; }

 protected:
  engine::Ref* m_roundTarget = nullptr;  // not retained
  SEL_NewRound m_roundSelector = nullptr;
  int m_roundCount = 0;
};

}  // namespace zef
