#include "Classes/Logic/Message/MessageCenter.h"

#include "Classes/Logic/Message/BaseMessage.h"
#include "Classes/net/XClient.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

MessageCenter::MessageCenter() = default;

MessageCenter::~MessageCenter() { engine::log("~MessageCenter"); }

MessageCenter* MessageCenter::create() { return new MessageCenter(); }

bool MessageCenter::init() { return false; }

void MessageCenter::setGame(AbstractGame* game) { m_game = game; }

void MessageCenter::setPlayerManager(TeamManager* manager) { m_playerManager = manager; }

void MessageCenter::initMessageCenter(engine::Ref* target, SEL_MessageHandler member) {
  m_logicListener = target;
  m_logicListenerMember = member;
}

void MessageCenter::msgToClinet(message::BaseMessage* message) {
  // pushed without a reference of our own: the message belongs to the script side now
  net::XClient::sharedClient()->executeScriptHandler("game.message.fromlogic", message,
                                                     message::scriptTypeNameOf(message));
}

void MessageCenter::sendMessageFromClient(message::BaseMessage* message) {
  engine::log("I got a message>>>>>>>>>");
  const unsigned int id = message != nullptr ? message->getID() : 0;
  net::XClient::sharedClient()->executeScriptHandler(
      "game.message.fromui", message, message != nullptr ? message::scriptTypeNameOf(message) : nullptr);
  // a script may have deleted the message itself during the call: destroy it only once
  if (message != nullptr && message::BaseMessage::isAlive(message, id)) message->release();
}

}  // namespace logic
}  // namespace zef
