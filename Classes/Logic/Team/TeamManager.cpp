#include "Classes/Logic/Team/TeamManager.h"

#include "Classes/Logic/Living.h"

namespace zef {

TeamManager::~TeamManager() = default;

void TeamManager::onNewRound() {
  if (m_roundTarget != nullptr && m_roundSelector != nullptr) {
    (m_roundTarget->*m_roundSelector)(m_roundCount);
  }
}

void TeamManager::setOnNewRoundListener(engine::Ref* target, SEL_NewRound selector) {
  m_roundTarget = target;
  m_roundSelector = selector;
}

GameTeam* TeamManager::getFirendTeam(Living* living) {
  if (living == nullptr) return nullptr;
  switch (living->getTeamNumber()) {
    case 1: return getBuleTeam();
    case 0: return getRedTeam();
    default: return nullptr;
  }
}

GameTeam* TeamManager::getEnemyTeam(Living* living) {
  if (living == nullptr) return nullptr;
  switch (living->getTeamNumber()) {
    case 1: return getRedTeam();
    case 0: return getBuleTeam();
    default: return nullptr;
  }
}

}  // namespace zef
