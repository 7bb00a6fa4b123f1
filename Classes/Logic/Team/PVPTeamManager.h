#pragma once

#include <vector>

#include "Classes/Logic/Team/TeamManager.h"
#include "engine/base/Ref.h"

namespace zef {

// The teams of a player-against-player battle: red (kind 0) and blue (kind 1), all livings in
// order of adding, and the least-delay turn order.
//
// Ownership: the teams and the lists retain their livings; the current player is retained while
// it is current. init() must run before the other operations (they log and do nothing before).
class PVPTeamManager : public TeamManager, public engine::Ref {
 public:
  PVPTeamManager();
  // Unschedules whatever the scheduler holds for this manager.
  ~PVPTeamManager() override;

  bool init() override;
  // Appends to all livings, sets the living's team number to kind and adds it to that team;
  // another kind logs "GameTeamKind error!" (the living stays in all livings only).
  void addPlayer(Living* living, GameTeam::GameTeamKind kind) override;
  // Removes it from all livings and from the team of its team number.
  void removePlayer(Living* living) override;
  // The first living with the id; "not find the Id: %d" when none.
  void removePlayerById(int id) override;
  // The living of least delay (the earliest added among equals) becomes the current player and
  // its id is appended to the played ids.
  void nextPlayer() override;
  // The other team's member count; -1 with "Unkwon Team Error!" for another team number.
  int getEnemyCount(Living* living) override;
  // Removes every dead living from all livings and from its team.
  void updateTeamInfo() override;
  Living* getCurrentPlayer() override { return m_currentPlayer; }
  engine::Array* getAllLivings() override { return m_allLivings; }
  // The first living with the id, or none.
  Living* getPlayerById(int id) override;
  GameTeam* getRedTeam() override { return m_redTeam; }
  GameTeam* getBuleTeam() override { return m_blueTeam; }
  void nextTurn(bool flag) override;

  Living* findGameTeamWithId(int id) { return getPlayerById(id); }
  // The member of least current blood (the earlier among equals) of the living's friend team
  // (which 0), its enemy team (1) or all livings (any other value); none for an empty or absent
  // team.
  Living* findGameTeamMinBlood(Living* living, int which);
  // True, and one more round, when as many (living, played id) pairs match as there are
  // livings. The played ids are never cleared.
  bool isNewRound();
  // The network client's pause of 10 ms, whatever the argument.
  void MainThreadSleep(float seconds);

 private:
  bool ready(const char* operation) const;
  // Removes the living from the team of its team number; false for another number.
  bool leaveTeam(Living* living);

  GameTeam* m_redTeam = nullptr;
  GameTeam* m_blueTeam = nullptr;
  Living* m_currentPlayer = nullptr;
  engine::Array* m_allLivings = nullptr;
  std::vector<int> m_playedIds;
};

}  // namespace zef
