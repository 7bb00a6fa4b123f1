#include "Classes/Logic/Living.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/FighterPictures.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Message/ScriptLoan.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/LuaValue.h"

namespace zef {

namespace {

// Next energy key: a 32-bit mix of the previous one (deterministic; it only hides the value).
uint32_t nextEnergyKey(uint32_t key) {
  uint32_t z = key + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

// The channels fighters report to, with the number of fighters on each (any thread). Never
// destroyed: fighters may still go during the process' exit.
struct ActionUsers {
  std::mutex mutex;
  std::unordered_map<const logic::IAction*, int> count;
};
ActionUsers& actionUsers() {
  static ActionUsers* users = new ActionUsers();
  return *users;
}

void countActionUser(const logic::IAction* action, int change) {
  if (action == nullptr) return;
  ActionUsers& users = actionUsers();
  std::lock_guard<std::mutex> lock(users.mutex);
  int& count = users.count[action];
  count += change;
  if (count <= 0) users.count.erase(action);
}

}  // namespace

Living::Living() : m_energyKey(nextEnergyKey(getID())), m_energyMasked(m_energyKey) {}

Living::~Living() {
  ENGINE_SAFE_RELEASE_NULL(m_avatarHead);
  ENGINE_SAFE_RELEASE_NULL(m_avatarLeftTop);
  ENGINE_SAFE_RELEASE_NULL(m_avatarGaryHead);
  ENGINE_SAFE_RELEASE_NULL(m_curRunBomb);
  ENGINE_SAFE_RELEASE_NULL(m_bombInfo);
  if (m_moveHandler != 0) engine::LuaEngine::releaseHandler(m_moveHandler);
  countActionUser(m_action, -1);
}

void Living::setAction(logic::IAction* action) {
  if (action == m_action) return;
  countActionUser(action, 1);
  countActionUser(m_action, -1);
  m_action = action;
}

bool Living::isActionInUse(const logic::IAction* action) {
  if (action == nullptr) return false;
  ActionUsers& users = actionUsers();
  std::lock_guard<std::mutex> lock(users.mutex);
  return users.count.count(action) != 0;
}

void Living::setCurRunBomb(BombObject* shell) {
  if (shell == m_curRunBomb) return;
  ENGINE_SAFE_RETAIN(shell);
  ENGINE_SAFE_RELEASE(m_curRunBomb);
  m_curRunBomb = shell;
}

void Living::setBombInfo(BombInfo* kind) {
  if (kind == m_bombInfo) return;
  ENGINE_SAFE_RETAIN(kind);
  ENGINE_SAFE_RELEASE(m_bombInfo);
  m_bombInfo = kind;
}

void Living::holdPicture(engine::Node*& slot, engine::Node* picture) {
  if (picture == slot) return;
  ENGINE_SAFE_RETAIN(picture);
  ENGINE_SAFE_RELEASE(slot);
  slot = picture;
}

void Living::setAvatarHead(engine::Node* picture) { holdPicture(m_avatarHead, picture); }

void Living::setAvatarLeftTop(engine::Node* picture) { holdPicture(m_avatarLeftTop, picture); }

void Living::setAvatarGaryHead(engine::Node* picture) { holdPicture(m_avatarGaryHead, picture); }

void Living::setVecTridaicFireSeq(const std::vector<int>& sequence) {
  if (&sequence == &m_vecTridaicFireSeq) return;
  m_vecTridaicFireSeq = sequence;
}

Avatar* Living::createOwnerLivingAvatar(bool flip, engine::Array* items) {
  FighterPictures* pictures = FighterPictures::installed();
  if (pictures == nullptr) {
    engine::log("createOwnerLivingAvatar: no fighter pictures installed; living %d gets none", getId());
    return nullptr;
  }
  return pictures->createOwnerLivingAvatar(*this, flip, items);
}

void Living::createLivingAvatar(bool flip, engine::Array* items) {
  (void)flip;
  (void)items;
}

int Living::hurt(Living* target, int hurtNum) {
  (void)target;
  (void)hurtNum;
  return 100;
}

void Living::fall() {}

void Living::initLivingData() {}

void Living::livingMove(int x, int y, float angle, int moveStep) { move(x, y, angle, moveStep); }

void Living::reset() {}

int Living::addDamageList(int index, int playerId, int damage, int isPowerUp, bool isDie, int step,
                          int x, int y, int playerX, int playerY) {
  engine::log("addDamageList...%d,%d,%d,%d", index, playerId, damage, step);
  if (index == -1) {
    m_damageList.emplace_back();
    index = static_cast<int>(m_damageList.size()) - 1;
  } else if (index < 0 || static_cast<size_t>(index) >= m_damageList.size()) {
    engine::log("addDamageList: no damage group %d (the list has %zu); refused", index,
                m_damageList.size());
    return -1;
  }
  m_damageList[static_cast<size_t>(index)].push_back(DamageRecord{
      {"playerId", playerId},
      {"damage", damage},
      {"isPowerUp", isPowerUp},
      {"isDie", isDie ? 1 : 0},
      {"step", step},
      {"x", x},
      {"y", y},
      {"playerX", playerX},
      {"playerY", playerY},
  });
  return index;
}

logic::message::UpdatePlayerInfoMessage* Living::getPlayerInfo() {
  using logic::message::BaseMessage;
  auto* info = new logic::message::UpdatePlayerInfoMessage();
  info->m_MessageType = BaseMessage::UPDATE_PLAYER;
  info->m_MessageSenderID = getId();
  info->m_MaxHP = getMaxBlood();
  info->m_CurrentHP = getCurrentBlood();
  info->m_IsRight = getDirection();
  info->m_CurrentPower = getAnger();
  info->m_energy = getEnergy();
  info->m_maxEnergy = getMaxEnergy();
  info->m_Angle = m_angle;
  info->m_Point = engine::Point(x, y);
  info->m_armsMinAngle = getArmsMinAngle();
  info->m_armsMaxAngle = getArmsMaxAngle();
  info->m_attackDamage = getAtkDamage();
  setAtkDamage(0);

  engine::LuaValueDict query;
  query["id"] = engine::LuaValue::intValue(getId());
  query["dicInfo"] = engine::LuaValue::objectValue(info->getInfoDic(), "Dictionary");
  // the scripts may remove this fighter during the call: nothing of it is touched afterwards;
  // the record owns its dictionary, whatever the scripts release of it
  logic::ScriptLoan("game.updateLivingDicInfo")
      .lend(info->getInfoDic(), "information dictionary")
      .raise(query);
  return info;
}

void Living::updateTeamInfo() {
  net::XClient::sharedClient()->executeScriptHandler("game.updateTeamInfo",
                                                     engine::LuaValue::dictValue({}));
}

void Living::setEnergy(double energy) {
  const double whole = std::trunc(energy);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    engine::log("setEnergy: %g is no energy value; the energy stays %d", energy, getEnergy());
    return;
  }
  m_energyKey = nextEnergyKey(m_energyKey);
  m_energyMasked = static_cast<uint32_t>(static_cast<int>(whole)) ^ m_energyKey;
}

void Living::setMoveHandler(int handler) {
  if (handler == m_moveHandler) return;
  if (m_moveHandler != 0) engine::LuaEngine::releaseHandler(m_moveHandler);
  m_moveHandler = handler;
}

void Living::setFireAngleOffset(double minimum, double maximum) {
  m_fireAngleOffsetMin = std::trunc(minimum);
  m_fireAngleOffsetMax = std::trunc(maximum);
}

}  // namespace zef
