#include "Classes/Logic/Team/GameTeam.h"

#include <cmath>

#include "Classes/Logic/Living.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

namespace zef {

GameTeam::GameTeam() = default;

GameTeam::~GameTeam() { ENGINE_SAFE_RELEASE_NULL(m_members); }

GameTeam* GameTeam::create() { return engine::createAutoreleased<GameTeam>(); }

bool GameTeam::init() {
  if (m_members == nullptr) {
    m_members = new engine::Array();
  }
  return true;
}

void GameTeam::countMembers() {
  m_memberCount = m_members != nullptr ? static_cast<int>(m_members->count()) : 0;
}

void GameTeam::addPlayer(Living* living) {
  if (living == nullptr || m_members == nullptr) {
    engine::log("GameTeam::addPlayer: %s", living == nullptr ? "no living" : "team not initialised");
    return;
  }
  m_members->addObject(living);
  countMembers();
}

void GameTeam::removeMember(Living* living) {
  if (living == nullptr || m_members == nullptr) return;
  m_members->removeObject(living);
  countMembers();
}

int GameTeam::getLivingCount() const {
  int count = 0;
  const unsigned int n = m_members != nullptr ? m_members->count() : 0;
  for (unsigned int i = 0; i < n; ++i) {
    auto* living = static_cast<Living*>(m_members->objectAtIndex(i));
    if (living->m_isLiving) ++count;
  }
  return count;
}

Living* GameTeam::getMinDelayPlayer() const {
  const unsigned int n = m_members != nullptr ? m_members->count() : 0;
  if (n == 0) return nullptr;
  auto* pick = static_cast<Living*>(m_members->objectAtIndex(0));
  // truncated as a double: the same as a whole number for every delay an int holds, and
  // defined for the others
  double minimum = std::trunc(pick->getDelay());
  for (unsigned int i = 1; i < n; ++i) {
    auto* living = static_cast<Living*>(m_members->objectAtIndex(i));
    if (living->getDelay() < minimum) {
      pick = living;
      minimum = std::trunc(living->getDelay());
    }
  }
  return pick;
}

}  // namespace zef
