#pragma once

#include "engine/base/Ref.h"

namespace zef {
namespace logic {

namespace message {
class BaseMessage;
}

// A member operation of an engine object that takes a battle message.
using SEL_MessageHandler = void (engine::Ref::*)(message::BaseMessage*);

// How the battle scene reaches the battle logic: it sends its turn token with
// sendMessageFromClient, which consumes the message.
class GameLogicProtocol : public engine::Ref {
 public:
  GameLogicProtocol();
  ~GameLogicProtocol() override;

  // Takes the message over: it is gone when the call returns.
  virtual void sendMessageFromClient(message::BaseMessage* message) = 0;
  // Stores the UI message listener (the target is not retained).
  virtual void setUEMessageListener(engine::Ref* target, SEL_MessageHandler member);
  virtual bool init() = 0;

 protected:
  engine::Ref* m_uiListener = nullptr;
  SEL_MessageHandler m_uiListenerMember = nullptr;
};

}  // namespace logic
}  // namespace zef
