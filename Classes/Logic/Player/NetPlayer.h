#pragma once

#include "Classes/Logic/Player/Player.h"
#include "engine/base/Ref.h"

namespace engine {
class Array;
}

namespace zef {

namespace logic {
namespace message {
class BaseMessage;
}
}  // namespace logic

// A fighter whose moves come from the game server. Its walks and falls are queued as MOVE and
// FALL messages and replayed one every 0.03 s through the game's current action, so that the
// scene animates the remote fighter at a steady pace; the start and the end of a replay are
// told to the scripts and posted as notifications ("PlayeAminationStart", "PlayeAminationOver").
//
// The node enters itself on construction, so its timer runs without a scene. The queue owns
// its entries; a message leaves the queue to the action that sends it, and messages still
// queued when the last holder of the queue goes are freed with it.
class NetPlayer : public Player {
 public:
  // A queue entry: one message, not freed by the entry.
  class QueneMoveMessage : public engine::Ref {
   public:
    static QueneMoveMessage* create(logic::message::BaseMessage* message);
    logic::message::BaseMessage* getMessage() const { return m_message; }

   private:
    logic::message::BaseMessage* m_message = nullptr;
  };

  static constexpr float kReplayInterval = 0.03f;

  NetPlayer();
  ~NetPlayer() override;
  // A new network player the caller owns (not autoreleased).
  static NetPlayer* create();

  void PlayerStartMove();
  void ScheduleMove(float dt);
  void moveToRight(bool right, int steps) override;
  void livingMove(int x, int y, float angle, int moveStep) override;
  void fallDown(int x, int y, float angle, int fallCount) override;
  // Asks the scripts to refresh the prop and reports the prop status (the array is not used).
  virtual void NetPlayerUserProps(int propsId, engine::Array* unused);

  // The queue is held with a reference: a new one is retained and the old one released (null
  // puts an empty queue in its place). Entries that are no queue entries are dropped unsent.
  engine::Array* getMoveQueue() const { return m_MoveQuene; }
  void setMoveQueue(engine::Array* queue);

  engine::Array* m_MoveQuene = nullptr;  // retained
  bool m_isRun = false;

 private:
  void enqueue(logic::message::BaseMessage* message);
};

}  // namespace zef
