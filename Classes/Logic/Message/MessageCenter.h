#pragma once

#include "Classes/Logic/Message/GameLogicProtocol.h"

namespace zef {

class AbstractGame;
class TeamManager;

namespace logic {

// The hub between the battle logic, the scripts and the scene: messages of the logic go to the
// scripts as "game.message.fromlogic"; the scene's messages come in through
// sendMessageFromClient and go to the scripts as "game.message.fromui". The stored listener,
// game and team manager are for the objects that hold the center; it reads none of them.
class MessageCenter : public GameLogicProtocol {
 public:
  MessageCenter();
  ~MessageCenter() override;

  // A new center with everything null: reference count 1, not autoreleased.
  static MessageCenter* create();

  bool init() override;
  // Raises "game.message.fromui" with the message, then destroys it (when the scripts did not
  // already destroy it during the call).
  void sendMessageFromClient(message::BaseMessage* message) override;

  virtual void setGame(AbstractGame* game);
  virtual void setPlayerManager(TeamManager* manager);
  virtual void initMessageCenter(engine::Ref* target, SEL_MessageHandler member);
  // Raises "game.message.fromlogic" with the message; the message passes to the script side.
  virtual void msgToClinet(message::BaseMessage* message);

  AbstractGame* getGame() const { return m_game; }
  TeamManager* getPlayerManager() const { return m_playerManager; }

 private:
  engine::Ref* m_logicListener = nullptr;
  SEL_MessageHandler m_logicListenerMember = nullptr;
  TeamManager* m_playerManager = nullptr;  // not owned
  AbstractGame* m_game = nullptr;          // not owned
};

}  // namespace logic
}  // namespace zef
