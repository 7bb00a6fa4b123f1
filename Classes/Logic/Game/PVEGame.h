#pragma once

#include "Classes/Logic/Game/AbstractGame.h"

namespace engine {
class Array;
}

namespace zef {

class PVETeamManager;

namespace logic {
class Map;
class MapManager;
}  // namespace logic

// A battle against monsters. The scripts decide its end; the team manager is kept for them.
class PVEGame : public AbstractGame {
 public:
  PVEGame();
  ~PVEGame() override;

  // Creates the two channels bound to the message center (maps is not used); true.
  bool initGame(logic::MapManager* maps);
  void startGame() override {}
  void exitGame() override {}
  void updateAllLivingInfo() override {}
  void killLving(Living* killer, Living* killed) override;
  // Always false.
  bool isGameOver() override { return false; }
  void setPlayerInfo() override {}
  void onNewRound(int round) override;
  // None.
  Living* getPlayerById(int id);
  engine::Array* getRedMembers() const { return m_redMembers; }

  logic::Map* m_map = nullptr;                // not owned
  PVETeamManager* m_teamManager = nullptr;    // not owned; the game does not use it

 private:
  engine::Array* m_redMembers = nullptr;
};

}  // namespace zef
