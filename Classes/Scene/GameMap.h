#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace zef {
namespace logic {
class GameLogicProtocol;
namespace message {
class BaseMessage;
class TimeLineMessage;
}  // namespace message
}  // namespace logic
}  // namespace zef

// The battle layer: the scripts hand it every battle message; it holds a turn's line and
// messages until the turn token passes, then destroys them and sends the token to the logic.
class GameMap : public engine::Layer {
 public:
  GameMap();
  ~GameMap() override;

  // A new layer, autoreleased.
  static GameMap* create();

  // The single entry for a battle message (flag: reserved for the players). A line (TIMELINE,
  // AI_TIMELINE, NPC_TIMELINE) becomes the current line and is kept with its messages; any
  // other message is kept alone. A message handed over twice is kept once.
  void addMessage(zef::logic::message::BaseMessage* message, bool flag);
  // Ends a replayed turn: destroys every kept message, posts "kNotiBattleTimeLineAnalysisEnd",
  // and sends a TOKEN_PASS token (m_IsPass = delay < 0) through the logic protocol.
  void passToken(float delay);
  // Destroys every kept message once, the entries the current line holds by now among them (a
  // message destroyed elsewhere meanwhile is skipped).
  void deleteMessage();

  void setGameLogicProtocol(zef::logic::GameLogicProtocol* protocol) { m_protocol = protocol; }
  zef::logic::GameLogicProtocol* getGameLogicProtocol() const { return m_protocol; }
  zef::logic::message::TimeLineMessage* getCurrentTimeLine() const { return m_currentTimeLine; }
  unsigned int getKeptMessageCount() const { return static_cast<unsigned int>(m_keptMessages.size()); }

 private:
  void keep(zef::logic::message::BaseMessage* message);
  // Keeps every entry of the line (and the state report of each fall).
  void keepLineEntries(zef::logic::message::TimeLineMessage* line);

  struct KeptMessage {
    zef::logic::message::BaseMessage* message;
    unsigned int id;  // engine id when kept: tells a destroyed message from a new one
  };

  zef::logic::GameLogicProtocol* m_protocol = nullptr;  // not owned
  zef::logic::message::TimeLineMessage* m_currentTimeLine = nullptr;
  unsigned int m_currentTimeLineId = 0;  // engine id of the current line when it came
  std::vector<KeptMessage> m_keptMessages;
};
