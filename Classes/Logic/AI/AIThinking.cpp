// The computer fighter's turn: facing, stepping away, the flying-prop plan, the searches and the
// walk to a firing position. Trial walks and flights are recorded between WillDeleteLine and
// DeleteLine and then undone.
#include <cmath>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "engine/log/Log.h"

namespace zef {

using logic::ai::AutoAim;

namespace {

// The differences are taken and squared in double, so large coordinates lose no precision before
// the root is cut back to float.
float distanceBetween(engine::Point a, engine::Point b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Presets the search outputs to the no-solution markers.
void clearResult(int& angle, float& power) {
  angle = AutoAim::kNoAngle;
  power = static_cast<float>(AutoAim::kNoPower);
}

// Both values must have left their markers. kNoPower is 2^32, which a float holds exactly, so
// comparing for equality is reliable here.
bool found(int angle, float power) {
  return angle != AutoAim::kNoAngle && power != static_cast<float>(AutoAim::kNoPower);
}

}  // namespace

// Tries its options from most to least preferred: the flying prop, a step away if this fighter was
// hit, a shot with a clear flight, a shot that ignores terrain, a walk to a better spot, and last
// a fallback shot. Each option reads m_ownPosition and m_targetPosition, so these must be
// refreshed after anything that moves the fighter.
void AIPlayer::thinking(Living* target) {
  if (m_game == nullptr || m_game->getTimeAction() == nullptr || m_aiClac == nullptr) {
    engine::log("AIPlayer::thinking: living %d has no game with a recorder or no aim solver; no turn", getId());
    return;
  }
  // the scripts are called throughout: the player, its game and the target stay alive
  FlightHold hold = holdForScripts();
  hold.add(target);
  AbstractGame* game = m_game;
  logic::TimeActionMessage* recorder = game->getTimeAction();

  // Counted down once per turn. flyShot sets it to 2, so the next turn sees 1 and AIUseFly
  // refuses, and the turn after sees 0 and may fly again. Going below zero does no harm, since the
  // test is for more than 0.
  m_flyCooldown -= 1;
  setCurRunBomb(nullptr);
  m_isUsedFly = false;
  const RandomSource& random = currentRandomSource();
  random.seed(static_cast<unsigned int>(random.now()));
  engine::log("AIPlayer thinking=%d", getTeamNumber());
  if (isOccurTheProbability(0.4f)) m_isTridaic = true;

  recorder->createMessage();
  setDelay(getDelay() + 200.0 + getFixedDelay());
  game->timeActionStart();
  if (target == nullptr) {
    // the flag stays raised and nothing is submitted
    game->isGameOver();
    return;
  }

  // These two snapshots must be taken before faceTheEnemy and AIUseFly, which compare them instead
  // of asking the target again.
  m_targetPosition = target->getPoint();
  m_ownPosition = getPoint();
  faceTheEnemy();

  int angle;
  float power;
  clearResult(angle, power);
  AIUseFly(angle, power, m_ownPosition.y <= kLowGround);
  if (found(angle, power)) {
    flyShot(angle, power);
    return;
  }

  std::vector<int>& attacked = recorder->getAttackedIds();
  // Only the first entry with this fighter's id is handled. Erasing it invalidates the iterator,
  // so the loop has to leave through the break below and must not go round again.
  for (auto it = attacked.begin(); it != attacked.end(); ++it) {
    if (*it != getId()) continue;
    attacked.erase(it);
    const float away = static_cast<float>(kStepAwayBase + kStepAwaySpread * uniformDraw());
    // Passing the own position as both start and target makes the distance count from where the
    // fighter stands. The last argument prefers right when the enemy is on the left, and left
    // otherwise.
    if (AIMoveMethods(m_ownPosition, m_ownPosition, away, m_ownPosition.x > m_targetPosition.x) ==
        AutoAim::kMoveFalse) {
      // A positive count lifts the distance condition in AIUseFly, so a fighter that cannot step
      // away may plan a flight even with the enemy far off. The cooldown still applies.
      m_moveAwayCount += 1;
      clearResult(angle, power);
      AIUseFly(angle, power, m_ownPosition.y <= kLowGround);
      if (found(angle, power)) {
        flyShot(angle, power);
        return;
      }
    } else {
      m_moveAwayCount = 0;
      m_ownPosition = getPoint();
    }
    break;
  }

  game->timeActionStart();
  faceTheEnemy();
  engine::log("menerty2............%d", getEnergy());

  clearResult(angle, power);
  // With path mode off, ground in the way ends the trial shell, so a solution found here has a
  // clear flight to the target.
  m_aiClac->findFitAngleAndPower(angle, power, m_ownPosition, m_targetPosition, m_angle, getDirection(), false);
  if (found(angle, power)) {
    if (isOccurTheProbability(0.5f)) m_attackTimes = 3;
    m_noSolutionCount = 0;
    m_lastAngle = angle;
    m_lastPower = static_cast<int>(power);
    fire(static_cast<float>(angle), power, 0, 0);
  } else {
    if (isOccurTheProbability(0.5f)) m_attackTimes = 3;
    if (searchPath(angle, power, m_ownPosition, m_targetPosition, getDirection())) {
      // Once this passes 2, AIUseFly no longer needs a near enemy. It goes back to 0 when the prop
      // is used.
      m_pathShotCount += 1;
      m_noSolutionCount = 0;
      m_lastAngle = angle;
      m_lastPower = static_cast<int>(power);
      fire(static_cast<float>(angle), power, 0, 0);
    } else {
      m_ownPosition = getPoint();
      clearResult(angle, power);
      FindShootPosByMove(angle, power, m_ownPosition, m_targetPosition);
      if (found(angle, power)) {
        m_lastAngle = angle;
        m_lastPower = static_cast<int>(power);
        fire(static_cast<float>(angle), power, 0, 0);
      } else {
        // Two such turns are enough to open AIUseFly, whose distance condition holds only while
        // the count is at most 1.
        m_noSolutionCount += 1;
        // 150 is 30 mirrored to the left side (180 - 30). The power is the one kept from the last
        // solved shot.
        m_lastAngle = getDirection() ? 30 : 150;
        fire(static_cast<float>(m_lastAngle), static_cast<float>(m_lastPower), 0, 0);
        engine::log("AIPlayer::thinking >>>>>>>没有找到合适的发射角和力度");
      }
    }
  }
  recorder->submit(this);
  recorder->updateFrame();
  game->timeActionOver();
}

// Fires with the prop and closes the turn itself, so thinking must return straight after calling
// it and not submit a second time.
void AIPlayer::flyShot(int angle, float power) {
  AbstractGame* game = m_game;
  logic::TimeActionMessage* recorder = game->getTimeAction();
  m_flyCooldown = 2;
  m_isUsedFly = true;
  m_pathShotCount = 0;
  fire(static_cast<float>(angle), power, 0, 3);
  recorder->submit(this);
  recorder->updateFrame();
  recorder->updatePlayerInfo(this);
  game->timeActionOver();
}

// Searches in path mode, where terrain does not stop the trial shell. The outputs are reset first,
// so a failed search leaves the markers and not an older solution.
bool AIPlayer::searchPath(int& angle, float& power, engine::Point position, engine::Point target, bool facing) {
  clearResult(angle, power);
  m_aiClac->findFitAngleAndPower(angle, power, position, target, m_angle, facing, true);
  return found(angle, power);
}

void AIPlayer::faceTheEnemy() {
  if (m_aiClac == nullptr) return;
  // the turns' walk reports (a fall's state query) call the scripts
  FlightHold hold = holdForScripts();
  const float enemyX = m_targetPosition.x;
  // A zero turn count forces a turn to the right on the first call, wherever the enemy is. With
  // the fighter at 500 and the enemy at 200, this block turns right and the next one turns left
  // again, leaving the count at 2.
  if ((enemyX > m_ownPosition.x && !getDirection()) || m_turnCount == 0) {
    m_turnCount += 1;
    setDirection(true);
    m_aiClac->moveToChangleAngle(m_angle, true);
    moveToRight(true, 0);
    m_ownPosition = getPoint();
  }
  if (enemyX < m_ownPosition.x && getDirection()) {
    m_turnCount += 1;
    setDirection(false);
    m_aiClac->moveToChangleAngle(m_angle, false);
    moveToRight(false, 0);
    m_ownPosition = getPoint();
  }
}

// The solver plans the walk on its private position first and may choose the direction opposite to
// the one asked for. The fighter then walks it in moves of 3. The result is the plan's answer and
// does not tell where the walk ended, so callers read getPoint() afterwards.
int AIPlayer::AIMoveMethods(engine::Point from, engine::Point target, float distance, bool right) {
  if (m_map == nullptr || m_aiClac == nullptr) {
    engine::log("AIPlayer::AIMoveMethods: living %d has no map or aim solver; no walk", getId());
    return AutoAim::kMoveFalse;
  }
  const int width = m_map->getBound().width;
  // No walk is planned within 15 units of either side: on a map 1000 wide, x must lie between 15
  // and 985.
  if (target.x <= 15.0f || target.x >= static_cast<float>(width - 15)) return AutoAim::kMoveFalse;
  const int planned = m_aiClac->moveToFitDistance(from, target, distance, right);
  if (planned == AutoAim::kMoveFalse) return AutoAim::kMoveFalse;
  const bool walkRight = planned == AutoAim::kMoveRightTrue;
  // Taken before the loop because walking may spend energy. It bounds the loop even if a move
  // costs nothing.
  const int walks = getEnergy();
  for (int i = 0; i < walks && getEnergy() > 0 && distanceBetween(getPoint(), target) <= distance; ++i) {
    const engine::Point before = getPoint();
    moveToRight(walkRight, 3);
    if (getPoint() == before) {
      // the same spot walks the same way again: no use spending the remaining walks
      engine::log("AIPlayer::AIMoveMethods: living %d is stuck at %.0f,%.0f", getId(), before.x, before.y);
      break;
    }
  }
  return planned;
}

void AIPlayer::AIUseFly(int& angle, float& power, bool low) {
  if (m_flyCooldown > 0) return;
  // One reason is enough to go on: a near enemy, two turns without a solution, three path shots,
  // low ground or a failed step away.
  if (distanceBetween(m_ownPosition, m_targetPosition) > kFlyPlanDistance && m_noSolutionCount <= 1 &&
      m_pathShotCount <= 2 && !low && m_moveAwayCount <= 0) {
    return;
  }
  if (m_game == nullptr || m_game->getTimeAction() == nullptr || m_aiClac == nullptr) return;
  AbstractGame* game = m_game;
  logic::TimeActionMessage* recorder = game->getTimeAction();
  m_noSolutionCount = 0;
  m_moveAwayCount = 0;
  const float bodyAngle = m_angle;
  static const int kOffsets[] = {1, 5, 9, 13, 17};
  // The first pass tries the current facing and the second the opposite one. Each pass flips the
  // facing at its end, so two fruitless passes leave it as it was.
  for (int pass = 0; pass < 2; ++pass) {
    for (int offset : kOffsets) {
      game->timeActionStart();
      recorder->WillDeleteLine();
      if (AIMoveMethods(m_ownPosition, m_ownPosition, static_cast<float>(offset), getDirection()) ==
          AutoAim::kMoveFalse) {
        recorder->DeleteLine();
        setXY(m_ownPosition.x, m_ownPosition.y);
        break;
      }
      const float walkedAngle = m_angle;
      // Working on copies keeps the caller's markers intact until a trial succeeds.
      int flightAngle = angle;
      float flightPower = power;
      m_aiClac->clacOneFly(this, flightAngle, flightPower, getPoint(), m_targetPosition, m_angle, getDirection(),
                           true);
      recorder->DeleteLine();
      setXY(m_ownPosition.x, m_ownPosition.y);
      if (found(flightAngle, flightPower)) {
        // walked again, this time for the record
        AIMoveMethods(m_ownPosition, m_ownPosition, static_cast<float>(offset), getDirection());
        // The flight was planned with this angle, and both the trial and the repeated walk may
        // have changed it.
        m_angle = walkedAngle;
        m_ownPosition = getPoint();
        angle = flightAngle;
        power = flightPower;
        return;
      }
      m_angle = bodyAngle;
    }
    setDirection(!getDirection());
  }
}

// Walks in moves of 2, first the way the fighter faces and then the other way, and searches in
// path mode after each move. The first spot with a solution is kept, and position follows the
// walk.
void AIPlayer::FindShootPosByMove(int& angle, float& power, engine::Point& position, engine::Point target) {
  if (m_map == nullptr || m_game == nullptr || m_game->getTimeAction() == nullptr || m_aiClac == nullptr) {
    engine::log("AIPlayer::FindShootPosByMove: living %d has no map, game or aim solver; no walk", getId());
    return;
  }
  logic::TimeActionMessage* recorder = m_game->getTimeAction();
  const int energy = getEnergy();
  const engine::Point start = getPoint();
  const bool facing = getDirection();
  const auto undo = [&] {
    recorder->DeleteLine();
    setEnergy(energy);
    setXY(start.x, start.y);
  };

  recorder->WillDeleteLine();
  for (int walk = 1; walk <= kPositionWalks; ++walk) {
    moveToRight(facing, 2);
    // The last move of this walk is undone without a search, so at most kPositionWalks - 1 spots
    // are tried. A trial walk may also kill the fighter, hence the living flag is raised again.
    if (!m_isLiving || walk == kPositionWalks || m_map->isPlayerOutMap(getPoint())) {
      m_isLiving = true;
      undo();
      break;
    }
    position = getPoint();
    if (searchPath(angle, power, position, target, facing)) return;  // the walk stays recorded
  }

  const bool other = !facing;
  recorder->WillDeleteLine();
  for (int walk = 1; walk <= kPositionWalks; ++walk) {
    setDirection(other);
    moveToRight(other, 2);
    if (!m_isLiving || m_map->isPlayerOutMap(getPoint())) {
      undo();
      m_isLiving = true;
      recorder->DeleteLine();
      moveToRight(other, 0);
      return;
    }
    position = getPoint();
    // The fighter walks backwards in effect: it turns to move, then faces the original way again,
    // because the shot is searched for that side.
    setDirection(facing);
    if (searchPath(angle, power, position, target, facing)) {
      moveToRight(facing, 0);
      return;
    }
  }
  // Reached when no spot on the second walk gave a shot. The fighter stays where that walk ended
  // and the outputs hold the markers, so thinking falls back to its last power.
  moveToRight(facing, 0);
}

}  // namespace zef
