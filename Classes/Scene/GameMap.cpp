#include "Classes/Scene/GameMap.h"

#include "Classes/Logic/Message/GameLogicProtocol.h"
#include "Classes/Logic/Message/Messages.h"
#include "engine/events/NotificationCenter.h"
#include "engine/log/Log.h"

using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;

GameMap::GameMap() = default;

GameMap::~GameMap() { deleteMessage(); }

GameMap* GameMap::create() { return engine::createAutoreleased<GameMap>(); }

void GameMap::keep(BaseMessage* message) {
  if (message == nullptr) return;
  for (const KeptMessage& kept : m_keptMessages) {
    if (kept.message == message && BaseMessage::isAlive(message, kept.id)) return;
  }
  m_keptMessages.push_back({message, message->getID()});
}

void GameMap::addMessage(BaseMessage* message, bool flag) {
  (void)flag;
  if (message == nullptr) return;
  switch (message->m_MessageType) {
    case BaseMessage::TIMELINE:
    case BaseMessage::AI_TIMELINE:
    case BaseMessage::NPC_TIMELINE: {
      auto* line = dynamic_cast<TimeLineMessage*>(message);
      if (line == nullptr) {
        engine::log("GameMap::addMessage: a line type without a line, kept as a message");
        break;
      }
      m_currentTimeLine = line;
      m_currentTimeLineId = line->getID();
      keep(line);
      keepLineEntries(line);
      return;
    }
    default:
      break;
  }
  keep(message);
}

void GameMap::keepLineEntries(TimeLineMessage* line) {
  for (BaseMessage* entry : line->m_MessageList) {
    // an entry the scripts destroyed meanwhile is not read
    if (!BaseMessage::isAlive(entry)) continue;
    keep(entry);
    // a fall carries the living's state report made for it
    auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(entry);
    if (fall != nullptr && BaseMessage::isAlive(fall->m_msg)) keep(fall->m_msg);
  }
}

void GameMap::deleteMessage() {
  // reports recorded into the line after it was handed over (the closing report of a turn)
  // belong to the replayed line too
  if (m_currentTimeLine != nullptr && BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) {
    keepLineEntries(m_currentTimeLine);
  }
  std::vector<KeptMessage> kept;
  kept.swap(m_keptMessages);
  m_currentTimeLine = nullptr;
  for (const KeptMessage& entry : kept) {
    if (BaseMessage::isAlive(entry.message, entry.id)) entry.message->release();
  }
}

void GameMap::passToken(float delay) {
  deleteMessage();
  engine::NotificationCenter::getInstance()->postNotification("kNotiBattleTimeLineAnalysisEnd");
  auto* token = new zef::logic::message::TokenMessage();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  token->m_IsPass = delay < 0;
  token->m_isControl = false;
  token->m_isNpc = false;
  if (m_protocol != nullptr) {
    m_protocol->sendMessageFromClient(token);  // consumes the token
  } else {
    engine::log("GameMap::passToken: no logic protocol, the token is dropped");
    token->release();
  }
  engine::log("TOKEN_PASS~");
}
