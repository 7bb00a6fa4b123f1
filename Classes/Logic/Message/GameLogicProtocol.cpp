#include "Classes/Logic/Message/GameLogicProtocol.h"

namespace zef {
namespace logic {

GameLogicProtocol::GameLogicProtocol() = default;

GameLogicProtocol::~GameLogicProtocol() = default;

void GameLogicProtocol::setUEMessageListener(engine::Ref* target, SEL_MessageHandler member) {
  m_uiListener = target;
  m_uiListenerMember = member;
}

}  // namespace logic
}  // namespace zef
