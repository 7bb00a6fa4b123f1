#pragma once

#include <memory>

#include "Classes/Logic/Message/IAction.h"

namespace engine {
class Array;
}

namespace zef {
namespace logic {

class Monster;
class MessageCenter;

// The immediate sender: turns each reported event into one message and sends it at once
// through the message center (the message then belongs to the script side). Shell flights and
// monster turns are reported only through the timeline recorder.
class ActionMessage : public IAction {
 public:
  explicit ActionMessage(MessageCenter* center);
  ~ActionMessage() override;

  void addBoold(int livingId, int value) override;
  void makeDamage(int livingId, int value, bool critical, BombObject* shell) override;
  void createBomb(BombInfo* kind, BombObject* shell, float angle) override;
  void bombMove(BombObject* shell) override;
  message::BombInfoMessage* bombBomb(BombObject* shell) override;
  void bombOutSide(BombObject* shell) override;
  void fallDown(Living* living, int value, BombObject* shell) override;
  void die(int livingId) override;
  void livingMove(Living* living) override;
  void sendMsg(message::BaseMessage* message) override;
  void turnBegin(int livingId, bool control) override;
  void stopMove(Living* living) override;
  void gameOverMsg(message::BaseMessage* message) override;
  void updatePlayerInfo(Living* living) override;
  void UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) override;
  // The FALL message of fallDown (angle 0, no player info), not sent: the caller owns it.
  message::FallMessage* fallDownAndGameOver(Living* living, int value) override;

  virtual void addNPC(Monster* monster);
  virtual void npcMove();
  virtual void npcSay();
  virtual void npcAttack();

  void copyOver(bool win);
  void showCopyInfo(engine::Array* win, engine::Array* lose);
  void updateCopyInfo(engine::Array* list);

  MessageCenter* getMessageCenter() const { return m_center; }
  // Delivers through another center from now on.
  void setMessageCenter(MessageCenter* center) { m_center = center; }

 private:
  void send(message::BaseMessage* message);
  // After a script call (the player-info query) that made the message: true when the scripts
  // deleted the sender during it (with the game that owns it); the message is then dropped,
  // with a log.
  static bool goneDuringQuery(const std::weak_ptr<const bool>& life, message::BaseMessage* message,
                              const char* operation);

  MessageCenter* m_center;  // not owned
  // Lives as long as the sender: the scripts may delete it (dropping its game) inside the
  // player-info query, and the operations that raise it check a weak copy afterwards.
  std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};

}  // namespace logic
}  // namespace zef
