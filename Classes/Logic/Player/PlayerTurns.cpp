// Damage, anger, blood, walking, falling, turns, state reports and avatars of the human fighter.
#include <algorithm>
#include <cmath>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/FighterPictures.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/Player/Player.h"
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

bool onlineGame() { return AppHelper::sharedAppHelper()->m_isOnlineGame; }

void sendToScripts(const char* event, const engine::LuaValueDict& value) {
  net::XClient::sharedClient()->executeScriptHandler(event, engine::LuaValue::dictValue(value));
}

}  // namespace

int Player::hurt(Living* target, int hurtNum) {
  // the damage as script numbers are converted (truncated, the low 32 bits, NaN and infinities 0)
  if (onlineGame()) return engine::LuaEngine::toInteger(getBamage());
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["hurtLivingId"] = engine::LuaValue::intValue(target != nullptr ? target->getId() : -1);
  query["hurtNum"] = engine::LuaValue::intValue(hurtNum);
  return net::XClient::sharedClient()->executeScriptHandler("game.get.standalone.hurt",
                                                            engine::LuaValue::dictValue(query));
}

bool Player::takeDamage(int damage) {
  const bool online = onlineGame();
  const auto angerRule = [this, damage]() {
    if (getMaxBlood() == 0) {
      engine::log("Player::takeDamage: living %d has MaxBlood 0; no anger", getId());
      return;
    }
    const double gained = getMaxAnger() * (2.0 * std::max(damage, 0) / getMaxBlood());
    const double total = std::trunc(static_cast<double>(getAnger()) + gained);
    setAnger(static_cast<int>(std::min(2147483647.0, std::max(-2147483648.0, total))));
  };
  if (getCurrentBlood() > damage) {
    // a negative damage heals: the sum is taken in 64 bits, then capped at the maximum
    const long long left = static_cast<long long>(getCurrentBlood()) - damage;
    setCurrentBlood(static_cast<int>(std::min<long long>(getMaxBlood(), left)));
    if (!online) angerRule();
    return false;
  }
  setCurrentBlood(0);
  if (!online) {
    angerRule();
    // the scripts may remove this fighter: nothing of it is touched afterwards
    net::XClient::sharedClient()->executeScriptHandler("game.ondeath", this, "zef::Player");
  }
  return true;
}

void Player::addBlood(int n) {
  engine::log("addBlood");
  const long long sum = static_cast<long long>(getCurrentBlood()) + n;
  setCurrentBlood(static_cast<int>(std::min<long long>(getMaxBlood(), sum)));
}

void Player::reduceBlood(int n) {
  if (getCurrentBlood() > n) {
    setCurrentBlood(getCurrentBlood() - n);
  } else {
    setCurrentBlood(0);
    die();
  }
}

void Player::die() { m_isLiving = false; }

void Player::addAnger(int n) {
  const long long sum = static_cast<long long>(getAnger()) + n;
  setAnger(static_cast<int>(std::min<long long>(getMaxAnger(), std::max<long long>(0, sum))));
}

void Player::followGround(float a) {
  if (getDirection()) {
    m_shootAngle = m_aimAngle - a;
    m_shootMinAngle = static_cast<float>(getArmsMinAngle()) - a;
    m_shootMaxAngle = static_cast<float>(getArmsMaxAngle()) - a;
  } else {
    m_shootAngle = 180.0f - a - m_aimAngle;
    m_shootMinAngle = 180.0f - a - static_cast<float>(getArmsMinAngle());
    m_shootMaxAngle = 180.0f - a - static_cast<float>(getArmsMaxAngle());
  }
}

FlightHold Player::holdForScripts() { return FlightHold{this, m_game, m_map, getCurRunBomb()}; }

logic::IAction* Player::takeGameAction() {
  if (m_game == nullptr) {
    engine::log("Player: living %d has no game; nothing is reported", getId());
    return nullptr;
  }
  setAction(m_game->getAction());
  return getAction();
}

void Player::move(int newX, int newY, float angle, int moveStep) {
  engine::log("moveStep = %d......", moveStep);
  if (getEnergy() <= 0) return;
  FlightHold hold = holdForScripts();
  setEnergy(std::max(0, getEnergy() - moveStep));
  if (!getIsMoveNeedAp()) setEnergy(getMaxEnergy());
  checkThePropsStatus();
  const float beforeX = x;
  const float beforeY = y;
  m_angle = angle;
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  followGround(angle);
  if (logic::IAction* action = takeGameAction()) action->livingMove(this);
  if (getMoveHandler() != 0) {
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua->pushFloat(beforeX);
    lua->pushFloat(beforeY);
    lua->pushFloat(x);
    lua->pushFloat(y);
    lua->executeFunctionByHandler(getMoveHandler(), 4);
  }
}

void Player::fallDown(int newX, int newY, float angle, int fallCount) {
  FlightHold hold = holdForScripts();
  if (getEnergy() > 0) setEnergy(getEnergy() - 1);
  if (!getIsMoveNeedAp()) setEnergy(getMaxEnergy());
  checkThePropsStatus();
  m_angle = angle;
  setXY(static_cast<float>(newX), static_cast<float>(newY));

  landAtServerPoint();
  logic::IAction* action = takeGameAction();
  if (!onlineGame() && y <= 0.0f) {
    die();
    updateTeamInfo();
  }
  if (action == nullptr || m_game == nullptr) return;
  if (m_game->getStartTimeAction()) {
    if (m_game->getTimeAction() != nullptr) m_game->getTimeAction()->updateFrame();
    action->fallDown(this, fallCount, getCurRunBomb());
  } else {
    action->fallDown(this, fallCount, nullptr);
  }
}

void Player::landAtServerPoint() {
  BombObject* shell = getCurRunBomb();
  if (shell == nullptr) return;
  Living* const shooter = shell->getOwner();
  if (shooter == nullptr) {
    if (shell->ownerGone()) {
      engine::log("Player::landAtServerPoint: the shooter of shell %d is gone; living %d lands where it fell",
                  shell->getId(), getId());
    }
    return;
  }
  const DamageList& list = shooter->getDamageList();
  const int group = shell->getId();
  if (group < 0 || static_cast<size_t>(group) >= list.size()) return;
  for (const DamageRecord& record : list[static_cast<size_t>(group)]) {
    auto id = record.find("playerId");
    if (id == record.end() || id->second != getId()) continue;
    auto recordX = record.find("playerX");
    auto recordY = record.find("playerY");
    if (recordX == record.end() || recordY == record.end()) return;
    setXY(static_cast<float>(recordX->second), static_cast<float>(recordY->second));
    if (m_aiClac != nullptr) m_aiClac->setPosition(getPoint());
    return;
  }
}

void Player::moveToRight(bool right, int steps) {
  setDirection(right);
  if (getEnergy() > 0) {
    if (m_map == nullptr) {
      engine::log("Player::moveToRight: living %d has no map; no walk", getId());
      return;
    }
    m_map->moveWithAngle(this, std::min(steps, getEnergy()));
    return;
  }
  if (logic::IAction* action = takeGameAction()) action->livingMove(this);
}

void Player::pass() {
  if (onlineGame()) return;
  addAnger(20);
  setDelay(getDelay() + getFixedDelay() + 100.0);
}

void Player::reset() {
  FlightHold hold{this};
  resetEnergy();
  m_vecHasUseProps->clear();
  m_vecCannotUseProps->clear();
  engine::LuaValueDict status;
  status["livingId"] = engine::LuaValue::intValue(getId());
  status["type"] = engine::LuaValue::intValue(1);
  sendToScripts("game.set.playerEffectStatus", status);
  engine::LuaValueDict props;
  props["livingId"] = engine::LuaValue::intValue(getId());
  props["propsId"] = engine::LuaValue::intValue(-1);
  sendToScripts("game.effectManager.getMessageFromUI", props);
  setArmsMinAngle(static_cast<int>(m_baseElevation.x));
  setArmsMaxAngle(static_cast<int>(m_baseElevation.y));
  setCurRunBomb(nullptr);
}

void Player::UpdatePlayerInfo() {
  if (m_game == nullptr || m_game->getAction() == nullptr) {
    engine::log("Player::UpdatePlayerInfo: living %d has no game; nothing is reported", getId());
    return;
  }
  FlightHold hold{this, m_game};
  logic::message::UpdatePlayerInfoMessage* info = getPlayerInfo();
  if (m_game->getAction() == nullptr) {
    info->release();
    return;
  }
  m_game->getAction()->sendMsg(info);
}

void Player::createLivingAvatar(bool flip, engine::Array* items, int hideFlags) {
  (void)flip;
  FlightHold hold{this, items};  // the pictures ask the scripts
  FighterPictures* pictures = FighterPictures::installed();
  if (pictures == nullptr) {
    engine::log("createLivingAvatar: no fighter pictures installed; living %d gets none", getId());
    return;
  }
  pictures->createLivingAvatar(*this, items, hideFlags);
}

void Player::createLivingAvatar2(bool flip, int playerIndex, int extra) {
  (void)flip;
  (void)extra;
  FighterPictures* pictures = FighterPictures::installed();
  if (pictures == nullptr) {
    engine::log("createLivingAvatar2: no fighter pictures installed; living %d gets none", getId());
    return;
  }
  pictures->createLivingAvatar2(*this, playerIndex);
}

}  // namespace zef
