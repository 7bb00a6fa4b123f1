/*
 * Supplies a battle whose hooks do nothing: beyond the inherited channels, it only owns an array
 * of red members, created and released with the game.
 */
#include "Classes/Logic/Game/PVEGame.h"

#include "engine/base/Array.h"

namespace zef {

PVEGame::PVEGame() : m_redMembers(new engine::Array()) {}

PVEGame::~PVEGame() { ENGINE_SAFE_RELEASE_NULL(m_redMembers); }

bool PVEGame::initGame(logic::MapManager* maps) {
  (void)maps;
  return initChannels();
}

void PVEGame::killLving(Living* killer, Living* killed) {
  (void)killer;
  (void)killed;
}

void PVEGame::onNewRound(int round) { (void)round; }

Living* PVEGame::getPlayerById(int id) {
  (void)id;
  return nullptr;
}

}  // namespace zef
