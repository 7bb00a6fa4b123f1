#pragma once

#include "Classes/Logic/Team/TeamManager.h"
#include "engine/base/Point.h"

namespace engine {
class Dictionary;
}

namespace zef {

namespace logic {
class Monster;
}

// The teams of a battle against monsters: the players' red team and the monster teams by
// queue number; the turn goes to the team of least delay.
//
// Ownership: the teams and the lists retain their livings; the current player is retained while
// it is current. init() or initWithCount() must run before the other operations (they log and
// do nothing before).
class PVETeamManager : public TeamManager {
 public:
  PVETeamManager();
  ~PVETeamManager() override;

  // The red team and the monster teams 1, 2 and 3.
  bool init() override;
  // The red team and the monster teams 1 to count, each of kind 1 with its team number set.
  bool initWithCount(int count);
  // Places of the red team.
  void setPlayerTeamCount(int count);

  // Adds to the red team and all livings and makes it the current player (kind is ignored).
  void addPlayer(Living* living, GameTeam::GameTeamKind kind) override;
  // Removes it from all livings, and from the red team when its team number is 0.
  void removePlayer(Living* living) override;
  // The first living with the id; "not find the Id: %d" when none.
  void removePlayerById(int id) override;

  // The monster team with the number, created when missing.
  GameTeam* addTeamById(int id);
  // Places of monster team id (nothing for team 0 or a missing team).
  void setTeamMaxCount(int id, int count);
  // Delay and delay step of team id (the red team for 0).
  void setTeamDelay(int id, int delay, int step);
  // Sets the monster's team queue, appends it to all livings when alive and adds it to team id
  // (created when missing).
  void addMonster(logic::Monster* monster, int id);
  // Removes it from the team of its team queue and from all livings.
  void removeMonster(Living* living);
  // The first living with the id, or none.
  Living* getMonsterById(int id);
  // Member count of monster team id (0 when missing).
  int getTeamNumberCount(int id);
  // The red team, replaced by each monster team (in number order) with places whose delay is
  // strictly smaller; remembered and returned.
  GameTeam* getMinDelayTeam();

  GameTeam* getRedTeam() override { return m_redTeam; }
  engine::Array* getAllLivings() override { return m_allLivings; }
  Living* getCurrentPlayer() override { return m_currentPlayer; }
  // The teams by number.
  engine::Dictionary* getTeams() const { return m_teams; }

  // None, 0 or nothing for the monster battle.
  GameTeam* getBuleTeam() override { return nullptr; }
  Living* getPlayerById(int id) override;
  Living* getNearPlayer(const engine::Point& point);
  int getEnemyCount(Living* living) override;
  void nextPlayer() override {}
  void updateTeamInfo() override {}
  void addDelay() {}
  void nextTurn(bool flag) override;

 private:
  // Creates the lists and the red team (releasing earlier ones).
  void startTeams();
  bool ready(const char* operation) const;
  GameTeam* teamWithId(int id) const;

  GameTeam* m_redTeam = nullptr;
  engine::Dictionary* m_teams = nullptr;
  engine::Array* m_allLivings = nullptr;
  GameTeam* m_minDelayTeam = nullptr;  // one of the teams above
  Living* m_currentPlayer = nullptr;
};

}  // namespace zef
