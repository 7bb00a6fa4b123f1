/*
 * Keeps the running game and one registered center in static pointers, and replaces or reuses the
 * center by game type. RegisterMessage adds no reference for its caller.
 */
#include "Classes/Logic/Game/GameManager.h"

#include "Classes/Logic/Message/MessageCenter.h"

namespace zef {

AbstractGame* GameManager::m_runningGame = nullptr;
logic::MessageCenter* GameManager::s_registeredCenter = nullptr;

// The center is static, so destroying any instance drops it for the whole process.
GameManager::~GameManager() { ENGINE_SAFE_RELEASE_NULL(s_registeredCenter); }

// Gives up one reference; a game retained elsewhere lives on.
void GameManager::purgeGame() { ENGINE_SAFE_RELEASE_NULL(m_runningGame); }

logic::MessageCenter* GameManager::RegisterMessage(engine::Ref* target,
                                                   logic::SEL_MessageHandler selector,
                                                   AbstractGame::GameType type) {
  switch (type) {
    case 1:
    case 20:
    case 21: {
      logic::MessageCenter* center = logic::MessageCenter::create();
      center->initMessageCenter(target, selector);
      ENGINE_SAFE_RELEASE(s_registeredCenter);
      s_registeredCenter = center;
      break;
    }
    case 2:
      // Type 2 keeps the same object, so center pointers handed out earlier stay valid.
      if (s_registeredCenter == nullptr) s_registeredCenter = logic::MessageCenter::create();
      s_registeredCenter->initMessageCenter(target, selector);
      break;
    default:
      break;
  }
  return s_registeredCenter;
}

AbstractGame* GameManager::CreateGame(logic::MapManager* maps, AbstractGame::GameType type) {
  (void)maps;
  (void)type;
  return nullptr;
}

}  // namespace zef
