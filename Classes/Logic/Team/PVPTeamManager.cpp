#include "Classes/Logic/Team/PVPTeamManager.h"

#include "Classes/Logic/Living.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"

namespace zef {

namespace {

Living* livingAt(engine::Array* livings, unsigned int index) {
  return static_cast<Living*>(livings->objectAtIndex(index));
}

}  // namespace

PVPTeamManager::PVPTeamManager() = default;

PVPTeamManager::~PVPTeamManager() {
  engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
  ENGINE_SAFE_RELEASE_NULL(m_currentPlayer);
  ENGINE_SAFE_RELEASE_NULL(m_allLivings);
  ENGINE_SAFE_RELEASE_NULL(m_redTeam);
  ENGINE_SAFE_RELEASE_NULL(m_blueTeam);
}

bool PVPTeamManager::init() {
  if (m_allLivings != nullptr) return true;
  m_allLivings = new engine::Array();
  m_redTeam = new GameTeam();
  m_redTeam->init();
  m_redTeam->setTeamKind(GameTeam::Red_Team);
  m_blueTeam = new GameTeam();
  m_blueTeam->init();
  m_blueTeam->setTeamKind(GameTeam::Blue_Team);
  return true;
}

bool PVPTeamManager::ready(const char* operation) const {
  if (m_allLivings != nullptr) return true;
  engine::log("PVPTeamManager::%s: the manager is not initialised", operation);
  return false;
}

bool PVPTeamManager::leaveTeam(Living* living) {
  switch (living->getTeamNumber()) {
    case 0: m_redTeam->removeMember(living); return true;
    case 1: m_blueTeam->removeMember(living); return true;
    default: return false;
  }
}

void PVPTeamManager::addPlayer(Living* living, GameTeam::GameTeamKind kind) {
  if (living == nullptr || !ready("addPlayer")) return;
  m_allLivings->addObject(living);
  living->setTeamNumber(kind);
  switch (kind) {
    case GameTeam::Red_Team: m_redTeam->addPlayer(living); break;
    case GameTeam::Blue_Team: m_blueTeam->addPlayer(living); break;
    default: engine::log("GameTeamKind error!");
  }
}

void PVPTeamManager::removePlayer(Living* living) {
  if (living == nullptr || !ready("removePlayer")) return;
  living->retain();
  m_allLivings->removeObject(living);
  if (!leaveTeam(living)) engine::log("removePlayer error no GameTeamKind!");
  living->release();
}

void PVPTeamManager::removePlayerById(int id) {
  if (!ready("removePlayerById")) return;
  Living* living = getPlayerById(id);
  if (living == nullptr) {
    engine::log("not find the Id: %d", id);
    return;
  }
  removePlayer(living);
}

Living* PVPTeamManager::getPlayerById(int id) {
  const unsigned int n = m_allLivings != nullptr ? m_allLivings->count() : 0;
  for (unsigned int i = 0; i < n; ++i) {
    Living* living = livingAt(m_allLivings, i);
    if (living->getId() == id) return living;
  }
  return nullptr;
}

void PVPTeamManager::nextPlayer() {
  if (!ready("nextPlayer")) return;
  const unsigned int n = m_allLivings->count();
  if (n == 0) return;
  Living* pick = livingAt(m_allLivings, 0);
  for (unsigned int i = 1; i < n; ++i) {
    Living* living = livingAt(m_allLivings, i);
    if (living->getDelay() < pick->getDelay()) pick = living;
  }
  pick->retain();
  ENGINE_SAFE_RELEASE(m_currentPlayer);
  m_currentPlayer = pick;
  m_playedIds.push_back(pick->getId());
}

int PVPTeamManager::getEnemyCount(Living* living) {
  if (living == nullptr || !ready("getEnemyCount")) return -1;
  switch (living->getTeamNumber()) {
    case 0: return m_blueTeam->getMemberCount();
    case 1: return m_redTeam->getMemberCount();
    default:
      engine::log("Unkwon Team Error!");
      return -1;
  }
}

void PVPTeamManager::updateTeamInfo() {
  if (!ready("updateTeamInfo")) return;
  std::vector<Living*> dead;
  for (unsigned int i = 0; i < m_allLivings->count(); ++i) {
    Living* living = livingAt(m_allLivings, i);
    if (!living->m_isLiving) {
      living->retain();
      dead.push_back(living);
    }
  }
  for (Living* living : dead) {
    m_allLivings->removeObject(living);
    if (!leaveTeam(living)) engine::log("updateTeamInfo error!");
    living->release();
  }
}

Living* PVPTeamManager::findGameTeamMinBlood(Living* living, int which) {
  engine::Array* members = nullptr;
  if (which == 0 || which == 1) {
    GameTeam* team = which == 0 ? getFirendTeam(living) : getEnemyTeam(living);
    if (team != nullptr) members = team->getMembers();
  } else {
    members = m_allLivings;
  }
  const unsigned int n = members != nullptr ? members->count() : 0;
  Living* pick = nullptr;
  for (unsigned int i = 0; i < n; ++i) {
    Living* member = livingAt(members, i);
    if (pick == nullptr || member->getCurrentBlood() < pick->getCurrentBlood()) pick = member;
  }
  return pick;
}

bool PVPTeamManager::isNewRound() {
  if (!ready("isNewRound")) return false;
  const unsigned int n = m_allLivings->count();
  size_t matches = 0;
  for (unsigned int i = 0; i < n; ++i) {
    const int id = livingAt(m_allLivings, i)->getId();
    for (int played : m_playedIds) {
      if (played == id) ++matches;
    }
  }
  if (matches != n) return false;
  ++m_roundCount;
  return true;
}

void PVPTeamManager::MainThreadSleep(float seconds) {
  (void)seconds;
  net::XClient::sleep(10);
}

void PVPTeamManager::nextTurn(bool flag) { (void)flag; }

}  // namespace zef
