#pragma once

#include <list>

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
// layer when the timeline is played out. Pooled by the layer; free while NpcId is -1.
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
  virtual void setTimeMessage(logic::message::TimeLineMessage* line) { TimeMessage = line; }
  virtual ::GameMap* getGameMap() { return m_GameMap; }
  virtual void setGameMap(::GameMap* layer) { m_GameMap = layer; }
  virtual int getNpcId() { return NpcId; }
  virtual void setNpcId(int id) { NpcId = id; }
  virtual int getMsgId() { return MsgId; }
  virtual void setMsgId(int id) { MsgId = id; }

 private:
  NpcMessageAnalysis() = default;
  // Tells the layer once that this timeline is played out.
  void reportEnd();
  void record(logic::message::BaseMessage* message);

  std::list<logic::message::BaseMessage*> m_playedMessages;
  logic::message::TimeLineMessage* TimeMessage = nullptr;
  ::GameMap* m_GameMap = nullptr;
  int NpcId = -1;
  int MsgId = -1;
  int m_waitState = 0;
  bool m_isFinished = false;
  bool m_counting = false;
};

}  // namespace ue
}  // namespace zef
