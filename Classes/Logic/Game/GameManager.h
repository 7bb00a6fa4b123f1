#pragma once

#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Message/GameLogicProtocol.h"

namespace zef {

namespace logic {
class MapManager;
class MessageCenter;
}  // namespace logic

// A process-wide registry of the running game and of a registered message center (native
// only). The registry holds one reference to the registered center.
class GameManager {
 public:
  GameManager() = default;
  // Releases and forgets the registered center.
  ~GameManager();

  // Deletes the running game, when there is one, and forgets it.
  static void purgeGame();
  // Types 1, 20 and 21: a new center initialised with the target and selector replaces the
  // registered one (which is released). Type 2: the registered one (created when there is none)
  // is initialised again. Any other type: the registered one, unchanged (maybe none).
  static logic::MessageCenter* RegisterMessage(engine::Ref* target,
                                               logic::SEL_MessageHandler selector,
                                               AbstractGame::GameType type);
  // None.
  static AbstractGame* CreateGame(logic::MapManager* maps, AbstractGame::GameType type);

  static AbstractGame* m_runningGame;

 private:
  static logic::MessageCenter* s_registeredCenter;
};

}  // namespace zef
