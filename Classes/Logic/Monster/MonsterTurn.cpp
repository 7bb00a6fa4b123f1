// The monster's turn, its walk and fall reports, damage taken and damage dealt.
#include <cmath>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Message/TimeLineMessage.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/Monster/Attack.h"
#include "Classes/Logic/Monster/MonsterRandom.h"
#include "Classes/Logic/Monster/Move.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/net/XClient.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace logic {

namespace {

bool onlineGame() { return AppHelper::sharedAppHelper()->m_isOnlineGame; }

// current / maximum as an integer division; 0 for a maximum of 0.
long long bloodRatio(const Living* living) {
  // Whole-number division drops the fraction: 999 of 1000 gives 0, 1000 of 1000 gives 1, and 2500
  // of 1000 after healing gives 2.
  const long long maximum = living->getMaxBlood();
  if (maximum == 0) return 0;
  return static_cast<long long>(living->getCurrentBlood()) / maximum;
}

}  // namespace

// A null action and an action of another type both give null, which the callers take as nothing to
// record.
TimeActionMessage* Monster::recorder() const { return dynamic_cast<TimeActionMessage*>(getAction()); }

// Runs one turn in a fixed order: open the timeline, fall, walk, stop, attack. A missing part is
// logged and skipped, so a monster without a recorder still falls and walks.
message::TimeLineMessage* Monster::thinking(Living* target) {
  FlightHold hold{this, target, m_moveAction, m_attackAction, m_game, m_map};
  TimeActionMessage* timeline = recorder();
  if (timeline == nullptr) {
    engine::log("Monster::thinking: monster %d reports to no timeline recorder; nothing is recorded", getId());
  } else {
    timeline->createMessageWithType(message::BaseMessage::NPC_TIMELINE);
  }
  // Falling comes first so that the direction and distance below are worked out from where the
  // monster lands.
  if (getCanFall()) fall();

  if (target == nullptr) {
    engine::log("Monster::thinking: monster %d has no target; no walk and no attack", getId());
  } else {
    if (m_attackAction != nullptr) m_attackAction->setAimPlayer(target);
    if (m_moveAction == nullptr) {
      engine::log("Monster::thinking: monster %d has no move action; no walk", getId());
    } else {
      // A draw of 0 gives the maximum and larger draws move toward the minimum: with 100 and 40, u
      // = 0.5 gives a budget of 70 steps. This replaces whatever the last walk left in moveDis.
      const double u = monsterUniform();
      m_moveAction->moveDis =
          static_cast<int>(m_moveMaxDis + (static_cast<double>(m_moveMinDis) - m_moveMaxDis) * u);
      m_moveAction->direction = target->getX() > getX();
      m_moveAction->aimPos = target->getPoint();
      m_moveAction->doSomething();
    }
  }
  stop();

  // The recorder is looked up afresh, since the walk can run script handlers and map code in
  // between.
  timeline = recorder();
  message::TimeLineMessage* turn = timeline != nullptr ? timeline->getMessage() : nullptr;
  if (target == nullptr || !target->m_isLiving) return turn;
  if (turn == nullptr) {
    engine::log("Monster::thinking: monster %d has no timeline to hold an attack; no attack", getId());
  } else if (m_attackAction == nullptr) {
    engine::log("Monster::thinking: monster %d has no attack action; no attack", getId());
  } else if (message::TimeLineMessage* attack = m_attackAction->doSomething()) {
    // The attack's line is nested in the turn's line, so the caller receives both through one
    // message.
    turn->add(attack);
  }
  m_moveCount = 0;
  return turn;
}

// Has to run before setXY(), because x and y must still hold the old position when they are
// pushed.
int Monster::tellMoveHandler(int newX, int newY) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushFloat(x);
  lua->pushFloat(y);
  lua->pushFloat(newX);
  lua->pushFloat(newY);
  return lua->executeFunctionByHandler(getMoveHandler(), 4);
}

void Monster::move(int newX, int newY, float angle, int moveStep) {
  (void)angle;
  (void)moveStep;
  FlightHold hold{this, m_game};
  // A player-controlled monster reports straight to the game's action and skips both the script
  // handler and the step interval.
  if (getIsControlPlayer()) {
    setXY(static_cast<float>(newX), static_cast<float>(newY));
    if (m_game != nullptr && m_game->getAction() != nullptr) m_game->getAction()->livingMove(this);
    return;
  }
  // Handler 0 means none is set. An answer of 0 from a set handler leaves position and timeline
  // untouched.
  if (getMoveHandler() != 0 && tellMoveHandler(newX, newY) == 0) return;  // refused
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  // moveToRight() has already counted this step, so with an interval of 3 the first and second
  // steps only change the position and the third is recorded.
  if (m_moveCount % m_moveRecordInterval != 0) return;
  if (TimeActionMessage* timeline = recorder()) {
    timeline->npcMove(this);
    timeline->updateFrame();
  }
}

void Monster::fallDown(int newX, int newY, float angle, int fallCount) {
  (void)angle;
  if (!getCanFall()) return;
  // Shifts below one unit on both axes are dropped: with x unchanged, a fall from y 200 to 201
  // counts, one from 200.5 to 201 does not.
  if (std::fabs(newX - x) < 1.0f && std::fabs(newY - y) < 1.0f) return;
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  if (getIsControlPlayer()) {
    if (m_game != nullptr && m_game->getAction() != nullptr) m_game->getAction()->livingMove(this);
    return;
  }
  if (TimeActionMessage* timeline = recorder()) timeline->npcFallDown(this, fallCount);
}

void Monster::moveTo(int newX, int newY) {
  FlightHold hold{this};
  // Unlike in move(), the answer is ignored: the handler is told of the move but cannot refuse it.
  if (getMoveHandler() != 0) tellMoveHandler(newX, newY);
  setXY(static_cast<float>(newX), static_cast<float>(newY));
}

void Monster::moveToRight(bool right, int steps) {
  setDirection(right);
  ++m_moveCount;
  if (m_map == nullptr) {
    engine::log("Monster::moveToRight: monster %d has no map; no walk", getId());
    return;
  }
  FlightHold hold{this, m_map};
  m_map->moveWithAngle(this, steps);
}

void Monster::changeDir(bool right) {
  setDirection(right);
  if (TimeActionMessage* timeline = recorder()) timeline->npcChangeDir(this);
}

void Monster::stop() {
  if (getIsControlPlayer()) {
    if (m_game != nullptr && m_game->getAction() != nullptr) m_game->getAction()->stopMove(this);
    return;
  }
  if (TimeActionMessage* timeline = recorder()) timeline->npcStop(this);
}

void Monster::fall() {
  if (m_map == nullptr) {
    engine::log("Monster::fall: monster %d has no map; no fall", getId());
    return;
  }
  FlightHold hold{this, m_map};
  m_map->fallDown(this);
}

bool Monster::takeDamage(int damage) {
  // With 100 blood, damage 30 leaves 70, damage -20 leaves 120, and damage of 100 or more goes on
  // to the death branch.
  if (damage < 0 || damage < getCurrentBlood()) {
    // below 0 heals, without a cap
    setCurrentBlood(static_cast<int>(static_cast<long long>(getCurrentBlood()) - damage));
    return false;
  }
  setCurrentBlood(0);
  // Online, the death is told only through the return value: m_isLiving stays as it was and no
  // script handler is called.
  if (!onlineGame()) {
    m_isLiving = false;
    // the scripts may remove this monster: nothing of it is touched afterwards
    net::XClient::sharedClient()->executeScriptHandler("game.ondeath", this, kScriptTypeName);
  }
  return true;
}

int Monster::hurt(Living* target, int value) {
  if (target == nullptr) {
    engine::log("Monster::hurt: monster %d has no target; no damage", getId());
    return 0;
  }
  if (onlineGame()) {
    // Attack and guard are each weighted by 0.9 plus a fifth of their side's whole-number blood
    // ratio. With attack 100 at half blood and guard 20 at full blood, that is 100 x 0.9 - 20 x
    // 1.1 = 68.
    const double b = getBamage();
    const double g = target->getGuard();
    const double r1 = static_cast<double>(bloodRatio(this));
    const double r2 = static_cast<double>(bloodRatio(target));
    float d = static_cast<float>(b * (r1 / 5.0 + 0.9) - g * (r2 / 5.0 + 0.9));
    // At least a quarter of the attack value gets through, so a strong guard cannot bring an
    // attack of 100 below 25.
    if (d < b * 0.25) d = static_cast<float>(b * 0.25);
    // The negated test also catches NaN, which fails every ordered comparison; converting NaN or a
    // value beyond the int range would be undefined.
    if (!(std::fabs(d) < 2147483520.0f)) {
      engine::log("Monster::hurt: damage %f of monster %d is no 32-bit value; no damage", d, getId());
      return 0;
    }
    return static_cast<int>(d);
  }
  // Stand-alone, the incoming value goes to the scripts and their answer is returned unchanged;
  // the online formula does not use it.
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["hurtLivingId"] = engine::LuaValue::intValue(target->getId());
  query["hurtNum"] = engine::LuaValue::intValue(value);
  return net::XClient::sharedClient()->executeScriptHandler("game.get.standalone.hurt",
                                                            engine::LuaValue::dictValue(query));
}

}  // namespace logic
}  // namespace zef
