// Firing of the human fighter: the shot sequence, the choice of shell class, the launch of one
// shell, the three-way volleys and the trial flight that orders a volley.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/CGuideBomb.h"
#include "Classes/Logic/PhysicsObject/CPropsFlyObject.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {

namespace {

// The answer under key as an engine string; null (with a log) when missing or of another type.
const engine::String* statusValue(const engine::Dictionary* status, const char* key) {
  if (status->keyType() != engine::Dictionary::KeyType::String) {
    engine::log("game.get.playerEffectStatus: no \"%s\" in the answer, read as 0", key);
    return nullptr;
  }
  engine::Ref* value = status->objectForKey(std::string(key));
  auto* text = dynamic_cast<engine::String*>(value);
  if (text == nullptr) {
    engine::log("game.get.playerEffectStatus: \"%s\" is %s, read as 0", key,
                value == nullptr ? "missing" : "not a string");
  }
  return text;
}

int statusInt(const engine::Dictionary* status, const char* key) {
  const engine::String* text = statusValue(status, key);
  return text != nullptr ? text->intValue() : 0;
}

bool statusBool(const engine::Dictionary* status, const char* key) {
  const engine::String* text = statusValue(status, key);
  return text != nullptr && text->boolValue();
}

// Whether the key is present and true, without a log for an absent key.
bool statusFlag(const engine::Dictionary* status, const char* key) {
  if (status->keyType() != engine::Dictionary::KeyType::String) return false;
  if (status->objectForKey(std::string(key)) == nullptr) return false;
  return statusBool(status, key);
}

bool onlineGame() { return AppHelper::sharedAppHelper()->m_isOnlineGame; }

}  // namespace

engine::Dictionary* Player::queryEffectStatus() {
  auto* status = new engine::Dictionary();
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["dic"] = engine::LuaValue::objectValue(status, "Dictionary");
  net::XClient::sharedClient()->executeScriptHandler("game.get.playerEffectStatus",
                                                     engine::LuaValue::dictValue(query));
  return status;
}

Player::FireType Player::getBombFireType() {
  FlightHold hold{this};
  engine::Dictionary* status = queryEffectStatus();
  FireType type = Fire_Bomb_Com;
  if (statusFlag(status, "getIsGuide")) {
    type = Fire_Bomb_Guide;
  } else if (statusFlag(status, "getIsShootFrozen")) {
    type = Fire_Bomb_Ice;
  } else if (statusFlag(status, "getIShootFly")) {
    type = Fire_Bomb_Fly;
  }
  status->release();
  return type;
}

BombInfo* Player::getCurrentUserBombInfo() {
  // autoreleased: the kind the scripts append stays alive until the end of the frame
  engine::Array* answer = engine::Array::createWithCapacity(1);
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["array"] = engine::LuaValue::objectValue(answer, "Array");
  net::XClient::sharedClient()->executeScriptHandler("player.get.currentUserBombInfo",
                                                     engine::LuaValue::dictValue(query));
  if (answer->count() == 0) return nullptr;
  return dynamic_cast<BombInfo*>(answer->objectAtIndex(0));
}

void Player::beginShot(float& angle, const std::vector<engine::Point>* points) {
  if (!onlineGame()) {
    const double r = static_cast<double>(currentRandomSource().next() & 0x7FFF) / 32767.0;
    angle += static_cast<float>(getFireAngleOffsetMin() + r * (getFireAngleOffsetMax() - getFireAngleOffsetMin()));
  }
  engine::LuaValueDict change;
  change["livingId"] = engine::LuaValue::intValue(getId());
  change["type"] = engine::LuaValue::intValue(2);
  const bool turnsLeft = getDirection() && angle > 90.0f && angle < 270.0f;
  const bool turnsRight = !getDirection() && (angle < 90.0f || angle > 270.0f);
  if (turnsRight) change["value"] = engine::LuaValue::booleanValue(true);
  if (turnsLeft || turnsRight) {
    net::XClient::sharedClient()->executeScriptHandler("game.set.playerEffectStatus",
                                                       engine::LuaValue::dictValue(change));
  }
  m_vecBombPoint.clear();
  if (points != nullptr && !points->empty()) {
    m_vecBombPoint = *points;
  } else if (!m_firePoints.empty()) {
    m_vecBombPoint = m_firePoints;
  }
}

void Player::useUniqueSkill(engine::Dictionary* status, int value) {
  if (!statusBool(status, "getIsUniqueSkill")) return;
  logic::TimeActionMessage* recorder = m_game != nullptr ? m_game->getTimeAction() : nullptr;
  if (recorder == nullptr) return;
  recorder->addUniqueSkillMsg(getId(), value);
  recorder->updateFrame();
  setAnger(0);
}

void Player::fire(float angle, float force, int skill, int extra) {
  (void)extra;
  if (m_game == nullptr || m_game->getTimeAction() == nullptr) {
    engine::log("Player::fire: living %d has no game with a timeline recorder; no shot", getId());
    return;
  }
  FlightHold hold = holdForScripts();
  AbstractGame* game = m_game;
  logic::TimeActionMessage* recorder = game->getTimeAction();
  beginShot(angle, nullptr);
  engine::Dictionary* status = queryEffectStatus();
  setDelay(getDelay() + getFixedDelay() + 200.0);
  recorder->createMessage();
  game->timeActionStart();
  useUniqueSkill(status, skill);
  fireShells(angle, force, status);
  status->release();
  updateTeamInfo();
  recorder->submit(this);
  game->timeActionOver();
}

void Player::fire2(float angle, float force, std::vector<engine::Point>* points, int extra) {
  (void)extra;
  if (m_game == nullptr || m_game->getTimeAction() == nullptr) {
    engine::log("Player::fire2: living %d has no game with a timeline recorder; no shot", getId());
    return;
  }
  FlightHold hold = holdForScripts();
  beginShot(angle, points);
  engine::Dictionary* status = queryEffectStatus();
  setDelay(getDelay() + getFixedDelay() + 200.0);
  useUniqueSkill(status, 0);
  fireShells(angle, force, status);
  status->release();
  updateTeamInfo();
}

void Player::fireShells(float angle, float force, engine::Dictionary* status) {
  int times = statusInt(status, "getAtkTimes");
  bool bifurcate = statusBool(status, "getIsBifurcate");
  const bool fly = statusBool(status, "getIShootFly");
  const FireType fireType = getBombFireType();
  logic::TimeActionMessage* recorder = m_game != nullptr ? m_game->getTimeAction() : nullptr;
  if (recorder == nullptr) {
    engine::log("Player: living %d lost its game during the shot; no shells", getId());
    return;
  }
  if (fly) {
    times = 1;
    bifurcate = false;
  }
  int counter = 0;
  if (!bifurcate) {
    for (int i = 0; i < times; ++i) {
      createOneBomb(0, counter, force, angle, fireType);
      counter += 1;
    }
    recorder->MergeBombBurstsWithFrame();
  } else {
    for (int i = 0; i < times; ++i) CreateTridaicBomb(0, counter, force, angle, 1, fireType);
    recorder->MergeBombBurstsAndTriadicWithFrame();
  }
}

void Player::createOneBomb(int bombId, int index, float force, float angle, FireType fireType) {
  if (!m_isLiving) return;
  FlightHold hold = holdForScripts();
  BombObject* shell = nullptr;
  engine::Array* targets = nullptr;
  if (bombId == 3 || fireType == Fire_Bomb_Fly) {
    shell = new CPropsFlyObject();
    shell->setBombInfo(m_bombFlyInfo);
  } else if (fireType == Fire_Bomb_Ice) {
    shell = new SimpleBomb();
    shell->setBombInfo(m_bombIceInfo);
  } else {
    BombInfo* kind = nullptr;
    if (fireType == Fire_Bomb_Guide) {
      targets = engine::Array::create();
      targets->retain();
      engine::LuaValueDict query;
      query["type"] = engine::LuaValue::intValue(0);
      query["kind"] = engine::LuaValue::intValue(getTeamNumber());
      query["list"] = engine::LuaValue::objectValue(targets, "Array");
      net::XClient::sharedClient()->executeScriptHandler("game.getLivingByOwnerKind",
                                                         engine::LuaValue::dictValue(query));
    }
    kind = getCurrentUserBombInfo();
    if (kind == nullptr) {
      engine::log("Player::createOneBomb: living %d has no shell kind for shell %d; skipped", getId(), index);
      if (targets != nullptr) targets->release();
      return;
    }
    if (fireType == Fire_Bomb_Guide) {
      std::vector<Living*> found;
      for (unsigned int i = 0; i < targets->count(); ++i) {
        if (auto* living = dynamic_cast<Living*>(targets->objectAtIndex(i))) found.push_back(living);
      }
      if (found.size() > 1) std::stable_sort(found.begin(), found.end(), cmpByLivingId);
      auto* guided = new CGuideBomb();
      for (Living* living : found) guided->addTarget(living);
      shell = guided;
    } else {
      shell = new SimpleBomb();
    }
    shell->setBombInfo(kind);
  }
  if (index >= 0 && static_cast<size_t>(index) < m_vecBombPoint.size()) {
    shell->setBombPoint(m_vecBombPoint[static_cast<size_t>(index)]);
  }
  shell->setOwner(this);
  shell->setGame(m_game);
  shell->setId(index);
  shell->setMap(m_map);
  shell->setTeamManager(m_teamManager);
  const engine::Point offset = BombObject::getPlayerStartRunningOffsetPos(getDirection(), m_angle);
  shell->setXY(x + offset.x, y + offset.y);
  if (m_game != nullptr) {
    shell->updateForceFactor(m_game->m_air, m_game->m_gravity, m_game->m_wind);
  }
  shell->setForceAngle(static_cast<double>(force) * 20.0, angle);
  shell->prepare();
  shell->startMoving();
  updateTeamInfo();
  shell->release();
  if (targets != nullptr) targets->release();
}

void Player::CreateTridaicBomb(int unused, int& counter, float force, float angle, int mode, FireType fireType) {
  const double f = force;
  const double a = angle;
  const bool right = getDirection();
  const double down5 = right ? a - 5.0 : a + 5.0;
  const double up5 = right ? a + 5.0 : a - 5.0;
  auto shot = [](double shotForce, double shotAngle) {
    return std::map<std::string, float>{{"force", static_cast<float>(shotForce)}, {"angle", static_cast<float>(shotAngle)}};
  };
  if (mode == 0) {
    CreateTridaicBomb(unused, counter, {shot(f * 0.9 * 0.9, a - 10.0), shot(f * 0.9, a - 5.0), shot(f, a)}, fireType);
  } else if (mode == 1 && onlineGame()) {
    const std::vector<int> sequence = getVecTridaicFireSeq();
    for (int i = 0; i < 3; ++i) {
      if (counter < 0 || static_cast<size_t>(counter) >= sequence.size()) return;
      const int code = sequence[static_cast<size_t>(counter)];
      const int group = (code % 300) / 10;
      const int index = counter;
      counter += 1;
      if (group == 1) {
        createOneBomb(0, index, static_cast<float>(f * 0.9), static_cast<float>(down5), fireType);
      } else if (group == 2) {
        createOneBomb(0, index, force, angle, fireType);
      } else {
        createOneBomb(0, index, static_cast<float>(f * 1.1), static_cast<float>(up5), fireType);
      }
    }
  } else if (mode == 1) {
    CreateTridaicBomb(unused, counter, {shot(f * 0.9, down5), shot(f, a), shot(f * 1.1, up5)}, fireType);
  } else {
    CreateTridaicBomb(unused, counter, {shot(f, a), shot(f * 1.1, a + 5.0), shot(f * 1.1 * 1.1, a + 10.0)}, fireType);
  }
}

void Player::CreateTridaicBomb(int unused, int& counter, const std::vector<std::map<std::string, float>>& shells,
                               FireType fireType) {
  (void)unused;
  struct Shot {
    float force;
    float angle;
    int frames;
  };
  std::vector<Shot> shots;
  for (const auto& entry : shells) {
    auto forceIt = entry.find("force");
    auto angleIt = entry.find("angle");
    if (forceIt == entry.end() || angleIt == entry.end()) {
      engine::log("Player::CreateTridaicBomb: a shell without \"force\" or \"angle\" is skipped");
      continue;
    }
    shots.push_back({forceIt->second, angleIt->second, adjustBombFrame(forceIt->second, angleIt->second)});
  }
  std::stable_sort(shots.begin(), shots.end(), [](const Shot& l, const Shot& r) { return l.frames < r.frames; });
  for (const Shot& s : shots) {
    createOneBomb(0, counter, s.force, s.angle, fireType);
    counter += 1;
  }
}

int Player::adjustBombFrame(float force, float angle) {
  if (m_bombInfo == nullptr || m_map == nullptr) {
    engine::log("Player::adjustBombFrame: living %d has no weapon kind or map; 0 frames", getId());
    return 0;
  }
  auto* trial = new SimpleBomb();
  trial->setBombInfo(m_bombInfo);
  trial->setOwner(this);
  trial->setGame(m_game);
  trial->setId(0);
  trial->setMap(m_map);
  trial->setTeamManager(m_teamManager);
  const engine::Point offset = BombObject::getPlayerStartRunningOffsetPos(getDirection(), m_angle);
  trial->setXY(x + offset.x, y + offset.y);
  if (m_game != nullptr) trial->updateForceFactor(m_game->m_air, m_game->m_gravity, m_game->m_wind);
  trial->setForceAngle(static_cast<double>(force) * 20.0, angle);
  const int frames = trial->bombMoveFrame();
  trial->release();
  return frames;
}

}  // namespace zef
