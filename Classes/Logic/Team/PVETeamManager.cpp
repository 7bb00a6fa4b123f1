#include "Classes/Logic/Team/PVETeamManager.h"

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Monster.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/log/Log.h"

namespace zef {

namespace {

// More monster teams than a battle can field: initWithCount stops there.
constexpr int kMaxMonsterTeams = 1000;

Living* livingAt(engine::Array* livings, unsigned int index) {
  return static_cast<Living*>(livings->objectAtIndex(index));
}

GameTeam* newTeam() {
  auto* team = new GameTeam();
  team->init();
  return team;
}

}  // namespace

PVETeamManager::PVETeamManager() = default;

PVETeamManager::~PVETeamManager() {
  ENGINE_SAFE_RELEASE_NULL(m_currentPlayer);
  ENGINE_SAFE_RELEASE_NULL(m_allLivings);
  ENGINE_SAFE_RELEASE_NULL(m_teams);
  ENGINE_SAFE_RELEASE_NULL(m_redTeam);
}

void PVETeamManager::startTeams() {
  m_minDelayTeam = nullptr;
  ENGINE_SAFE_RELEASE_NULL(m_currentPlayer);
  ENGINE_SAFE_RELEASE(m_allLivings);
  ENGINE_SAFE_RELEASE(m_teams);
  ENGINE_SAFE_RELEASE(m_redTeam);
  m_allLivings = new engine::Array();
  m_teams = new engine::Dictionary();
  m_redTeam = newTeam();
  m_redTeam->setTeamKind(GameTeam::Red_Team);
}

bool PVETeamManager::init() {
  startTeams();
  for (int id = 1; id <= 3; ++id) {
    GameTeam* team = newTeam();
    m_teams->setObject(team, id);
    team->release();
  }
  return true;
}

bool PVETeamManager::initWithCount(int count) {
  startTeams();
  if (count > kMaxMonsterTeams) {
    engine::log("PVETeamManager::initWithCount: %d monster teams asked, %d made", count,
                kMaxMonsterTeams);
    count = kMaxMonsterTeams;
  }
  for (int id = 1; id <= count; ++id) {
    GameTeam* team = newTeam();
    team->setTeamKind(GameTeam::Blue_Team);
    team->setTeamNumber(id);
    m_teams->setObject(team, id);
    team->release();
  }
  return true;
}

bool PVETeamManager::ready(const char* operation) const {
  if (m_allLivings != nullptr) return true;
  engine::log("PVETeamManager::%s: the manager is not initialised", operation);
  return false;
}

GameTeam* PVETeamManager::teamWithId(int id) const {
  return m_teams != nullptr ? static_cast<GameTeam*>(m_teams->objectForKey(id)) : nullptr;
}

void PVETeamManager::setPlayerTeamCount(int count) {
  if (ready("setPlayerTeamCount")) m_redTeam->setMaxMemberCount(count);
}

void PVETeamManager::addPlayer(Living* living, GameTeam::GameTeamKind kind) {
  (void)kind;
  if (living == nullptr || !ready("addPlayer")) return;
  m_redTeam->addPlayer(living);
  m_allLivings->addObject(living);
  living->retain();
  ENGINE_SAFE_RELEASE(m_currentPlayer);
  m_currentPlayer = living;
}

void PVETeamManager::removePlayer(Living* living) {
  if (living == nullptr || !ready("removePlayer")) return;
  living->retain();
  m_allLivings->removeObject(living);
  switch (living->getTeamNumber()) {
    case 0: m_redTeam->removeMember(living); break;
    case 1: break;
    default: engine::log("removePlayer error no TeamKind!");
  }
  living->release();
}

void PVETeamManager::removePlayerById(int id) {
  if (!ready("removePlayerById")) return;
  Living* living = getMonsterById(id);
  if (living == nullptr) {
    engine::log("not find the Id: %d", id);
    return;
  }
  removePlayer(living);
}

GameTeam* PVETeamManager::addTeamById(int id) {
  if (!ready("addTeamById")) return nullptr;
  GameTeam* team = teamWithId(id);
  if (team != nullptr) return team;
  team = newTeam();
  team->setTeamNumber(id);
  m_teams->setObject(team, id);
  team->release();
  return team;
}

void PVETeamManager::setTeamMaxCount(int id, int count) {
  if (id == 0) return;
  if (GameTeam* team = teamWithId(id)) team->setMaxMemberCount(count);
}

void PVETeamManager::setTeamDelay(int id, int delay, int step) {
  GameTeam* team = id == 0 ? m_redTeam : teamWithId(id);
  if (team == nullptr) return;
  team->setDelay(delay);
  team->setDelayStep(step);
}

void PVETeamManager::addMonster(logic::Monster* monster, int id) {
  if (monster == nullptr || !ready("addMonster")) return;
  monster->setTeamQuene(id);
  if (monster->m_isLiving) m_allLivings->addObject(monster);
  addTeamById(id)->addPlayer(monster);
}

void PVETeamManager::removeMonster(Living* living) {
  if (living == nullptr || !ready("removeMonster")) return;
  living->retain();
  if (GameTeam* team = teamWithId(living->getTeamQuene())) team->removeMember(living);
  m_allLivings->removeObject(living);
  living->release();
}

Living* PVETeamManager::getMonsterById(int id) {
  const unsigned int n = m_allLivings != nullptr ? m_allLivings->count() : 0;
  for (unsigned int i = 0; i < n; ++i) {
    Living* living = livingAt(m_allLivings, i);
    if (living->getId() == id) return living;
  }
  return nullptr;
}

int PVETeamManager::getTeamNumberCount(int id) {
  GameTeam* team = teamWithId(id);
  return team != nullptr ? team->getMemberCount() : 0;
}

GameTeam* PVETeamManager::getMinDelayTeam() {
  if (!ready("getMinDelayTeam")) return nullptr;
  GameTeam* pick = m_redTeam;
  for (int id : m_teams->intKeys()) {
    GameTeam* team = teamWithId(id);
    if (team == nullptr || team->getMaxMemberCount() <= 0) continue;
    if (team->getDelay() < pick->getDelay()) pick = team;
  }
  m_minDelayTeam = pick;
  return pick;
}

Living* PVETeamManager::getPlayerById(int id) {
  (void)id;
  return nullptr;
}

Living* PVETeamManager::getNearPlayer(const engine::Point& point) {
  (void)point;
  return nullptr;
}

int PVETeamManager::getEnemyCount(Living* living) {
  (void)living;
  return 0;
}

void PVETeamManager::nextTurn(bool flag) { (void)flag; }

}  // namespace zef
