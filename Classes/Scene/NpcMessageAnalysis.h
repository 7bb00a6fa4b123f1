#pragma once

#include <list>

#include "engine/base/WeakHandle.h"
#include "engine/scene/Node.h"

class GameMap;

namespace zef {
namespace logic {
namespace message {
class BaseMessage;
class TimeLineMessage;
}  // namespace message
}  // namespace logic
namespace ue {

// The player of one monster's sub-timeline within a monster turn: it hands the messages to the
// battle layer one time stamp every 0.03 s, halts until the monster reports its action done
// (npcActionComplete, the monster node's listener) or for a prescribed pause, and tells the
// layer when the timeline is played out. Pooled by the layer; free while NpcId is -1. When the
// layer goes during a dispatch (the scripts dropped it), the player forgets its timeline and
// its played messages (the layer freed them) and stops.
class NpcMessageAnalysis : public engine::Node {
 public:
  // A new player, autoreleased.
  static NpcMessageAnalysis* create();
  ~NpcMessageAnalysis() override;

  void play();
  void stop();
  void stop2(float delay);
  void resune(float dt);
  void reset();
  void run(float dt);
  // Frees the played messages the layer does not keep (each once) and frees the player.
  void deleteList();
  // The monster's report: passes a message to the layer's reaction, then goes on.
  void npcActionComplete(const char* action, logic::message::BaseMessage* message);

  int getWaitState() const { return m_waitState; }
  bool isFinished() const { return m_isFinished; }
  // True once started (play) and until its end is reported.
  bool isCounting() const { return m_counting; }
  void setCounting(bool counting) { m_counting = counting; }
  const std::list<logic::message::BaseMessage*>& getPlayedMessages() const { return m_playedMessages; }

  virtual logic::message::TimeLineMessage* getTimeMessage() { return TimeMessage; }
  virtual void setTimeMessage(logic::message::TimeLineMessage* line);
  // Null once the layer set here has been destroyed.
  virtual ::GameMap* getGameMap();
  virtual void setGameMap(::GameMap* layer);
  virtual int getNpcId() { return NpcId; }
  virtual void setNpcId(int id) { NpcId = id; }
  virtual int getMsgId() { return MsgId; }
  virtual void setMsgId(int id) { MsgId = id; }

 private:
  NpcMessageAnalysis() = default;
  // Tells the layer once that this timeline is played out.
  void reportEnd();
  void record(logic::message::BaseMessage* message);
  // Hands the message to the layer, held across the call; false when the layer went meanwhile
  // (the player has then stopped and forgotten its messages).
  bool dispatch(::GameMap* layer, logic::message::BaseMessage* message);
  // The layer is gone: its messages with it. Stops and forgets the timeline and the records.
  void leaveLayer();
  // The sub-timeline while it lives; a timeline the scripts deleted is dropped (logged).
  logic::message::TimeLineMessage* liveTimeMessage();

  std::list<logic::message::BaseMessage*> m_playedMessages;
  logic::message::TimeLineMessage* TimeMessage = nullptr;
  unsigned int m_timeMessageId = 0;  // engine id of TimeMessage when it was set
  engine::WeakHandle<::GameMap> m_GameMap;
  int NpcId = -1;
  int MsgId = -1;
  int m_waitState = 0;
  bool m_isFinished = false;
  bool m_counting = false;
};

}  // namespace ue
}  // namespace zef
