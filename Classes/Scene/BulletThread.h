#pragma once

#include <list>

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
  virtual ::GameMap* getGameMap() { return m_GameMap; }
  virtual void setGameMap(::GameMap* layer) { m_GameMap = layer; }
  virtual int getBulletID() { return m_BulletID; }
  virtual void setBulletID(int id) { m_BulletID = id; }

 private:
  BulletThread() = default;
  // Dispatches the held messages at once and pauses for the speech.
  void speechPause(logic::message::BaseMessage* speech);

  MessageQueue MessageList;
  MessageQueue m_heldMessages;
  ::GameMap* m_GameMap = nullptr;
  int m_BulletID = 0;
  bool m_isHitTarget = false;
  bool m_started = false;
  bool m_speaking = false;
};

}  // namespace ue
}  // namespace zef
