/*
 * Runs a shell's whole flight inside one call of startMoving, adding 0.04 s and one recorder frame
 * per step. With a server step count above zero the shell is just placed along the computed path
 * until serverEnd finishes it; otherwise moveTo tests the way and the loop reads the outcome from
 * m_isLiving and m_state. A hit ends in bomb, which passes the shell to the scripts, and leaving
 * the map ends in outSide. bombMoveFrame flies the shell for a step count alone.
 */
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {

SimpleBomb::SimpleBomb() = default;

SimpleBomb::~SimpleBomb() = default;

void SimpleBomb::setBombInfo(BombInfo* kind) { BombObject::setBombInfo(kind); }

engine::Array* SimpleBomb::askFighters(bool otherListInTeamBattles) {
  // The array comes back with its creation reference, so startMoving releases it both when a step
  // flies on and when it ends the flight. Online games and game types other than 21 get the
  // general list even when the flag is true.
  auto* fighters = new engine::Array();
  AppHelper* app = AppHelper::sharedAppHelper();
  net::XClient* channel = net::XClient::sharedClient();
  if (otherListInTeamBattles && !app->m_isOnlineGame && app->m_gameType == 21) {
    engine::LuaValueDict query;
    query["list"] = engine::LuaValue::objectValue(fighters, "Array");
    query["myTeam"] = engine::LuaValue::intValue(ownerTeam());
    channel->executeScriptHandler("game.getOtherLivingList", engine::LuaValue::dictValue(query));
  } else {
    channel->executeScriptHandler("game.getLivingList", fighters, "Array");
  }
  return fighters;
}

void SimpleBomb::serverEnd() {
  if (hasBombPoint()) {
    placeAt(m_bombPoint.x, m_bombPoint.y);
    debugprint("server bombBomb = (%f,%f)", m_bombPoint.x, m_bombPoint.y);
  }
  bomb(nullptr);
}

void SimpleBomb::startMoving() {
  if (!readyToFly("SimpleBomb")) return;
  // The scripts called during the flight may release the shell, its owner, the game or the map, so
  // all four are held until the method returns.
  FlightHold hold{this, getOwner(), m_game, m_map};
  logic::TimeActionMessage* timeline = recorder();
  const int serverSteps = serverStepCount();
  int counter = 1;
  for (int step = 0;; ++step) {
    if (step >= kMaxFlightSteps) {
      if (serverSteps > 0) {
        engine::log("SimpleBomb: the server flight reached %d steps, it ends at the server's point", step);
        serverEnd();
      } else {
        endOutside("SimpleBomb", "the flight reached the step bound");
      }
      return;
    }
    m_flightTime += 0.04f;
    timeline->updateFrame();
    const engine::Point p = computeNextPoint(m_flightTime);
    debugprint("bombMove = (%f,%f)", x, y);
    if (!isUsablePoint(p.x, p.y)) {
      endOutside("SimpleBomb", "the next point is out of range");
      return;
    }
    if (serverSteps > 0) {
      // The counter starts at 1 and goes up before the test: a server count of 3 gives one
      // recorded move and the end on the second step, while counts of 1 and 2 end on the first.
      counter += 1;
      if (counter >= serverSteps) {
        serverEnd();
        return;
      }
      placeAt(p.x, p.y);
      timeline->bombMove(this);
      continue;
    }
    engine::Array* fighters = askFighters(true);
    moveTo(p.x, p.y, fighters);
    if (m_isLiving) {
      timeline->bombMove(this);
      fighters->release();
      continue;
    }
    if (m_state == Bomb_Outside) {
      outSide();
    } else if (m_state == Bomb_Bomb) {
      debugprint("bombBomb = (%f,%f)", x, y);
      if (hasBombPoint()) {
        placeAt(m_bombPoint.x, m_bombPoint.y);
        debugprint("server bombBomb = (%f,%f)", m_bombPoint.x, m_bombPoint.y);
      }
      bomb(fighters);
    }
    fighters->release();
    return;
  }
}

void SimpleBomb::bomb(engine::Array* fighters) {
  (void)fighters;  // not passed on
  engine::log("BOMB-----------------------");
  engine::LuaValueDict value;
  value["bomb.object"] = engine::LuaValue::objectValue(this, kScriptTypeName);
  net::XClient::sharedClient()->executeScriptHandler("SimpleBomb.bomb", engine::LuaValue::dictValue(value));
}

void SimpleBomb::outSide() {
  engine::log("OUTSIDE------------");
  if (logic::TimeActionMessage* timeline = recorder()) timeline->bombOutSide(this);
}

int SimpleBomb::bombMoveFrame() {
  if (m_map == nullptr) {
    engine::log("SimpleBomb::bombMoveFrame: the shell has no map");
    return 0;
  }
  int count = 1;
  // m_flightTime stays as it is here, but moveTo really moves the shell, so a shell used for
  // counting needs its set-up again before a real flight. The count starts at 1: an explosion on
  // the third step returns 4.
  for (int step = 0; step < kMaxFlightSteps; ++step) {
    count += 1;
    const engine::Point p = computeNextPoint(m_flightTime);
    if (!isUsablePoint(p.x, p.y)) {
      engine::log("SimpleBomb::bombMoveFrame: the next point is out of range, counted as out of the map");
      return 0;
    }
    moveTo(p.x, p.y, nullptr);
    if (m_state == Bomb_Outside) return 0;
    if (m_state == Bomb_Bomb) return count;
  }
  engine::log("SimpleBomb::bombMoveFrame: the flight reached %d steps, counted as out of the map", kMaxFlightSteps);
  return 0;
}

}  // namespace zef
