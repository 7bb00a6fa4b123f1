/*
 * Flies a shell fired by a computer-controlled fighter and deals its damage. startMoving
 * integrates and records the steps until the server's count, a collision, the map's edge or the
 * time limit ends them; explodeAt then moves the shell to a handed-over bomb point and calls bomb.
 * In a stand-alone game bomb picks the fighters in range and makeDamage computes each hit; online
 * it reads the hits from the shooter's damage list and makeNetDamage passes them on. Both ways
 * meet in applyDamage, which takes the blood and records the outcome.
 */
#include "Classes/Logic/PhysicsObject/NPCBomb.h"

#include <cmath>
#include <vector>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/Monster/MonsterRandom.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

namespace {

bool onlineGame() { return AppHelper::sharedAppHelper()->m_isOnlineGame; }

// A missing key reads as 0, so a record without "isDie" leaves its fighter living.
int recordValue(const Living::DamageRecord& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() ? it->second : 0;
}

// The integer part of a damage value; values beyond 32 bits (or not numbers) give 0, with a log.
int wholeDamage(double value) {
  // Written as a negated comparison so that NaN, which compares false with everything, is caught
  // too. Converting such a value to int would be undefined behaviour.
  if (!(std::fabs(value) < 2147483648.0)) {
    engine::log("NPCBomb: damage %f is no 32-bit value; no damage", value);
    return 0;
  }
  return static_cast<int>(value);
}

}  // namespace

NPCBomb::NPCBomb() = default;

NPCBomb::~NPCBomb() { ENGINE_SAFE_RELEASE_NULL(m_collisionArr); }

// Keeps the pointer and nothing else: unlike the base method it does not take mass, gravity, air
// or wind factors from the kind, so those stay as set on the shell.
void NPCBomb::setBombInfo(BombInfo* kind) { m_bombInfo = kind; }

void NPCBomb::setCollisionArr(engine::Array* livings) {
  if (livings == m_collisionArr) return;
  // Retaining before releasing keeps the new array alive even if the old one held the last
  // reference to it.
  ENGINE_SAFE_RETAIN(livings);
  ENGINE_SAFE_RELEASE(m_collisionArr);
  m_collisionArr = livings;
}

void NPCBomb::setNetDamage(Living* target, int damage, bool critical, bool flag) {
  m_netTarget = target;
  m_netDamage = damage;
  m_netCritical = critical;
  m_netFlag = flag;
}

// Makes the shell ready for another flight. Position and speed in the Euler state go back to 0, so
// the launch values must be set after this call. The forces, the bomb point and the kind are kept.
void NPCBomb::reset() {
  m_state = Bomb_Move;
  m_isLiving = true;
  m_eulerX = EulerVector();
  m_eulerY = EulerVector();
  m_flightTime = 0.0f;
}

void NPCBomb::firePrepare(int n) {
  TimeActionMessage* timeline = recorder();
  if (timeline == nullptr) {
    engine::log("NPCBomb::firePrepare: the shell has no game recorder");
    return;
  }
  timeline->createNPCBomb(m_bombInfo, this, static_cast<float>(m_angleOfFire), n);
}

void NPCBomb::outSide() {
  engine::log("OUTSIDE------------");
  if (TimeActionMessage* timeline = recorder()) timeline->bombOutSide(this);
}

// Without a bomb point the shell explodes where it is. The position has to be settled before bomb,
// which measures the distances to the fighters from it.
void NPCBomb::explodeAt(engine::Array* livings) {
  if (hasBombPoint()) {
    placeAt(m_bombPoint.x, m_bombPoint.y);
    engine::log("server bombBomb = (%f,%f)", m_bombPoint.x, m_bombPoint.y);
  }
  bomb(livings);
}

void NPCBomb::startMoving() {
  if (!readyToFly("NPCBomb")) return;
  FlightHold hold{this, getOwner(), m_game, m_map};
  TimeActionMessage* timeline = recorder();
  engine::log("bombResourceId = %d,(x=%f,y=%f),fireStart=(%f,%f),air_resistance = %f,gravity = %f,"
              "√à¬£√©√Ç√§√µ=%f,wind_factor = %f,air_factor = %f,gravity_factor = %f",
              m_bombInfo->getBombResourceId(), x, y, m_eulerX.position, m_eulerY.position, m_game->m_air,
              m_game->m_gravity, m_game->m_wind, m_windFactor, m_airFactor, m_gravityFactor);
  const int serverSteps = serverStepCount();
  int counter = 1;
  int steps = 0;
  // The time is a member and is not cleared here, so a second flight without reset has only the
  // remaining time. A flight that runs out of time calls neither bomb nor outSide.
  while (m_flightTime < kFlightSeconds) {
    ++steps;
    m_flightTime += kFlightStep;
    timeline->updateFrame();
    // The argument has no effect on the integration, which steps by 0.05; m_flightTime serves only
    // to end the loop.
    const engine::Point next = computeNextPoint(m_flightTime);
    engine::log("bombMove = (%f,%f)", x, y);
    if (serverSteps > 0) {
      counter += 1;
      // The counter starts at 1, so a server count of 5 explodes the shell in the 4th pass, after
      // 3 recorded moves.
      if (counter >= serverSteps) {
        explodeAt(nullptr);
        return;
      }
      placeAt(next.x, next.y);
      timeline->bombMove(this);
      continue;
    }
    // The script fills this array in place. It is asked for again in each step, so fighters that
    // moved or died since the last one are seen as they are now.
    auto* livings = new engine::Array();
    engine::LuaValueDict query;
    query["list"] = engine::LuaValue::objectValue(livings, "Array");
    query["myTeam"] = engine::LuaValue::intValue(ownerTeam());
    net::XClient::sharedClient()->executeScriptHandler("game.getOtherLivingList", engine::LuaValue::dictValue(query));
    query.clear();
    moveTo(next.x, next.y, livings);
    if (m_isLiving) {
      timeline->bombMove(this);
      livings->release();
      continue;
    }
    if (m_state == Bomb_Outside) {
      outSide();
    } else if (m_state == Bomb_Bomb) {
      engine::log("bombBomb = (%f,%f)", x, y);
      explodeAt(livings);
    }
    // If bomb stored the array through setCollisionArr, that reference keeps it alive after this
    // release.
    livings->release();
    return;
  }
  engine::log("NPCBomb: the flight of shell %d ended after %d steps (%f s) without a hit", m_id, steps, m_flightTime);
}

// The explosion is recorded before any damage, and also when the shooter is gone. The shell,
// shooter and game are held here as well, so the method does not depend on startMoving having done
// it.
void NPCBomb::bomb(engine::Array* livings) {
  Living* const shooter = getOwner();
  FlightHold hold{this, shooter, m_game};
  engine::log("BOMB-----------------------");
  if (TimeActionMessage* timeline = recorder()) timeline->npcBombBomb(this);
  if (shooter == nullptr) {
    engine::log("NPCBomb::bomb: the shell has no shooter; no damage");
    return;
  }
  if (!onlineGame()) {
    setCollisionArr(livings);
    if (m_collisionArr == nullptr) return;
    // the damage calls the scripts, which may change the list or release fighters
    FlightHold fighters{};
    std::vector<Living*> inRange;
    const double radius = m_bombInfo != nullptr ? m_bombInfo->getHurtRadius() : 0.0;
    for (unsigned int i = 0; i < m_collisionArr->count(); ++i) {
      auto* fighter = dynamic_cast<Living*>(m_collisionArr->objectAtIndex(i));
      // The shooter is on its own team, so this also keeps it out of its own stand-alone
      // explosion.
      if (fighter == nullptr || fighter->getTeamNumber() == shooter->getTeamNumber()) continue;
      // The offsets lose their fractions before the distance is taken: 3.9 and -4.2 become 3 and
      // -4, a distance of 5. The comparison is strict, so a radius of 5 misses that fighter, and a
      // radius of 0 hits nobody.
      const double h = std::trunc(static_cast<double>(fighter->x) - x);
      const double v = std::trunc(static_cast<double>(fighter->y) - y);
      const double d = std::sqrt(h * h + v * v);
      if (d < radius) {
        fighters.add(fighter);
        inRange.push_back(fighter);
      }
    }
    for (Living* fighter : inRange) makeDamage(fighter);
    return;
  }
  // online: the shooter's damage group for this shell (copied: the scripts may change the list)
  const Living::DamageList& list = shooter->getDamageList();
  // The shell's id is its index in the damage list; an id without a group deals no damage.
  if (m_id < 0 || static_cast<size_t>(m_id) >= list.size()) return;
  const Living::DamageGroup group = list[static_cast<size_t>(m_id)];
  for (const Living::DamageRecord& record : group) {
    auto* found = new engine::Array();
    engine::LuaValueDict query;
    query["id"] = engine::LuaValue::intValue(recordValue(record, "playerId"));
    query["list"] = engine::LuaValue::objectValue(found, "Array");
    net::XClient::sharedClient()->executeScriptHandler("game.getLivingById", engine::LuaValue::dictValue(query));
    query.clear();
    auto* fighter = found->count() > 0 ? dynamic_cast<Living*>(found->objectAtIndex(0)) : nullptr;
    if (fighter != nullptr) {
      fighter->setNetCrit(recordValue(record, "isPowerUp"));
      fighter->setNetHurt(recordValue(record, "damage"));
      // Set before makeNetDamage, because applyDamage reads this flag to decide whether the
      // fighter died.
      fighter->m_isLiving = recordValue(record, "isDie") == 0;
      makeNetDamage(fighter);  // the array holds the fighter meanwhile
    }
    found->release();
  }
}

// Acts for the kind with resource id 1 alone. The target is used unchecked, so callers test it for
// null first.
void NPCBomb::setEffectStatus(Living* target) {
  if (m_bombInfo != nullptr && m_bombInfo->getBombResourceId() == 1) {
    engine::LuaValueDict status;
    status["livingId"] = engine::LuaValue::intValue(target->getId());
    status["type"] = engine::LuaValue::intValue(5);
    status["value"] = engine::LuaValue::intValue(2);
    net::XClient::sharedClient()->executeScriptHandler("game.set.playerEffectStatus",
                                                       engine::LuaValue::dictValue(status));
  }
}

void NPCBomb::makeDamage(Living* target) {
  Living* const shooter = getOwner();
  if (target == nullptr || shooter == nullptr || recorder() == nullptr) {
    engine::log("NPCBomb::makeDamage: the shell has no %s; no damage",
                target == nullptr ? "target" : shooter == nullptr ? "shooter" : "game recorder");
    return;
  }
  FlightHold hold{this, shooter, target, m_game};
  setEffectStatus(target);
  const int base = shooter->hurt(target, 1);
  // The fraction is dropped here and again after the critical factor: a base of 101 at rate 0.5
  // gives 50.5, so 50, and a critical hit then gives 75.
  int damage = wholeDamage(static_cast<double>(base) * m_damageRate);
  // The chance grows with the shooter's lead in luck plus agility: 1200 against 400 gives 800 /
  // 8000 = 0.1, and a draw of at most 0.1 is critical.
  const double p =
      ((shooter->getLucky() + shooter->getAgility()) - (target->getLucky() + target->getAgility())) / 8000.0;
  const bool critical = monsterUniform() <= p;
  if (critical) damage = wholeDamage(damage * 1.5);
  recorder()->makeDamage(target, damage, critical, nullptr);
  applyDamage(shooter, target, damage, false);
}

// Neither damage nor critical hit is computed here; both are read from the target, where bomb
// stored them from the server's record.
void NPCBomb::makeNetDamage(Living* target) {
  Living* const shooter = getOwner();
  if (target == nullptr || shooter == nullptr || recorder() == nullptr) {
    engine::log("NPCBomb::makeNetDamage: the shell has no %s; no damage",
                target == nullptr ? "target" : shooter == nullptr ? "shooter" : "game recorder");
    return;
  }
  FlightHold hold{this, shooter, target, m_game};
  setEffectStatus(target);
  const int damage = target->getNetHurt();
  recorder()->makeDamage(target, damage, target->getNetCrit() != 0, nullptr);
  applyDamage(shooter, target, damage, true);
}

void NPCBomb::applyDamage(Living* shooter, Living* target, int damage, bool byFlag) {
  // a shooter never kills itself; the damage recorded stays as it was
  if (target->getId() == shooter->getId() && shooter->getCurrentBlood() <= damage) {
    // With 50 blood left and a damage of 80 the shooter takes 49 and keeps 1.
    damage = shooter->getCurrentBlood() - 1;
  }
  bool killed = target->takeDamage(damage);
  // Online the server's verdict replaces the result of takeDamage, so both sides agree on who
  // died.
  if (byFlag) killed = !target->m_isLiving;
  TimeActionMessage* timeline = recorder();
  if (timeline == nullptr) return;
  if (killed) {
    auto* monster = dynamic_cast<Monster*>(target);
    // Both tests must hold for the monster records. Another fighter that dies gets die and then
    // the player update, and one that survives gets the player update alone, monsters included.
    if (monster != nullptr && target->getKind() == Living::Enemy_Npc) {
      timeline->npcDeath(monster);
      timeline->updateNpcInfo(monster);
      return;
    }
    timeline->die(target->getId());
  }
  timeline->updatePlayerInfo(target);
}

}  // namespace logic
}  // namespace zef
