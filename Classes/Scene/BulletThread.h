#pragma once

#include <list>

#include "engine/base/WeakHandle.h"
#include "engine/scene/Node.h"

class GameMap;

namespace zef {
namespace logic {
namespace message {
class BaseMessage;
}
}  // namespace logic
namespace ue {

// The player of one shell within a replayed shot (or one monster shell): it hands the shell's
// messages to the battle layer one time stamp every 0.03 s once started, and pauses where a
// monster speaks. It never owns the messages. A child of the layer it serves.
class BulletThread : public engine::Node {
 public:
  using MessageQueue = std::list<logic::message::BaseMessage*>;

  // A new player, autoreleased.
  static BulletThread* create();
  static BulletThread* create(int bulletId);
  ~BulletThread() override;

  // Appends the message; an ATTACK marks the shell as a hit; ATTACK_NPC, NPC_UPDATEINFO and
  // NPC_SAY_DELAY are also held back for a speech pause.
  void addMessage(logic::message::BaseMessage* message);
  bool isHitTarget() const { return m_isHitTarget; }
  // Starts (or restarts) the 0.03 s step.
  void play();
  // Cancels a pending resume and the step.
  void stop();
  // Stops the step and resumes after delay seconds.
  void stop2(float delay);
  void resune(float dt);
  void run(float dt);
  // The BOMB_MOVE track points, the last message's first.
  std::list<engine::Point> getAllBombPoint() const;
  // True once play() has run and until the list is played out.
  bool isStarted() const { return m_started; }
  // True while paused for a monster's speech.
  bool isSpeaking() const { return m_speaking; }
  // True while the message is still to be played (in the list).
  bool holds(const logic::message::BaseMessage* message) const;

  virtual MessageQueue getMessageList() { return MessageList; }
  virtual void setMessageList(MessageQueue list) { MessageList = std::move(list); }
  // Null once the layer set here has been destroyed.
  virtual ::GameMap* getGameMap();
  virtual void setGameMap(::GameMap* layer);
  virtual int getBulletID() { return m_BulletID; }
  virtual void setBulletID(int id) { m_BulletID = id; }

 private:
  BulletThread() = default;
  // Dispatches the held messages at once and pauses for the speech's delay.
  void speechPause(float delay);
  // Hands the message to the layer, held across the call; false when the layer went meanwhile
  // (the player has then stopped and forgotten its lists).
  bool dispatch(logic::message::BaseMessage* message);
  // The layer is gone: its messages with it. Stops and empties both lists.
  void leaveLayer();

  MessageQueue MessageList;
  MessageQueue m_heldMessages;
  engine::WeakHandle<::GameMap> m_GameMap;
  int m_BulletID = 0;
  bool m_isHitTarget = false;
  bool m_started = false;
  bool m_speaking = false;
};

}  // namespace ue
}  // namespace zef
