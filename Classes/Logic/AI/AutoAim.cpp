/*
 * Finds shots and moves by trying them out: a search launches a trial shell, follows it step by
 * step through clacRoute and moveTo, and uses the verdict of short, hit or too far to halve the
 * power range. The angles come from the gunsight range, which is rebuilt from the facing and body
 * angle at the start of a search over angles. Walks are planned on the solver's private position,
 * which the map updates through livingMove and fallDown. The flying-prop plan differs in that it
 * really moves the flier and uses the game's recorder, so its caller has to put the flier back.
 * The weapon, map and game must be set before a shot can be searched.
 */
#include "Classes/Logic/AI/AutoAim.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/CPropsFlyObject.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/Logic/Rectangle.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace zef {
namespace logic {
namespace ai {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kStepArgument = 0.04f;
// Both boxes are centred on their points, so a shell hits when it comes within about 18 units of
// the target on both axes (15 + 3).
constexpr int kTargetBox = 30;
constexpr int kProbeBox = 6;
constexpr int kAimLinePoints = 50;
constexpr float kAimLineSpacing = 30.0f;

// A uniform draw in [0, 1] from the process-wide random source.
double uniform() { return static_cast<double>(currentRandomSource().next() & 0x7FFF) / 32767.0; }

// A number cut to an integer as script numbers are converted (truncated, the low 32 bits kept,
// NaN and infinities 0): points and angles reach the solver from the scripts.
int whole(float value) { return engine::LuaEngine::toInteger(value); }

// Gunsight ends beyond this many degrees are no angles.
constexpr float kGunsightLimit = 1.0e6f;
// The angles a search tries span at most a full turn: any beyond it repeat one already tried.
constexpr int kFullTurn = 360;

// The box is centred on the point: (100, 50) with size 30 gives the corner (85, 35).
Rectangle boxAround(engine::Point p, int size) {
  // the corner stays in range (size is small)
  const int x = std::max(whole(p.x), INT_MIN + size);
  const int y = std::max(whole(p.y), INT_MIN + size);
  return Rectangle(x - size / 2, y - size / 2, size, size);
}

float distance(engine::Point a, engine::Point b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

AutoAim::AutoAim()
    : m_flyShell(new CPropsFlyObject()),
      m_flyKind(new BombInfo(3)),
      m_trialShell(new SimpleBomb()),
      m_aimLine(engine::Array::createWithCapacity(kAimLinePoints)) {
  m_aimLine->retain();
}

AutoAim::~AutoAim() {
  m_flyShell->release();
  m_trialShell->release();
  m_flyKind->release();
  ENGINE_SAFE_RELEASE_NULL(m_weapon);
  m_aimLine->release();
}

// A map walk gives its outcome through this report and fallDown, not to the caller directly.
// moveToFitDistance therefore reads m_position after each move.
void AutoAim::livingMove(int x, int y, float angle, int steps) {
  (void)steps;
  m_position = engine::Point(static_cast<float>(x), static_cast<float>(y));
  m_bodyAngle = angle;
}

void AutoAim::fallDown(int x, int y, float angle, int count) {
  (void)count;
  m_position = engine::Point(static_cast<float>(x), static_cast<float>(y));
  m_bodyAngle = angle;
}

void AutoAim::setWeaponInfo(BombInfo* weapon) {
  if (weapon != m_weapon) {
    // The new kind is retained before the old one is released, so it survives even if the old one
    // held its last reference. A kind set twice is not counted twice.
    ENGINE_SAFE_RETAIN(weapon);
    ENGINE_SAFE_RELEASE(m_weapon);
    m_weapon = weapon;
  }
  if (weapon != nullptr) m_trialShell->setBombInfo(weapon);
}

// The walk planners register again before they move, so that the reports reach this solver even if
// the map was given another receiver in between.
void AutoAim::setMap(Map* map) {
  m_map = map;
  if (map != nullptr) map->setMoveEvent(this);
}

void AutoAim::setAngle(float minAngle, float maxAngle, float bodyAngle, bool facingRight) {
  (void)minAngle;
  (void)maxAngle;
  (void)bodyAngle;
  m_facing = facingRight;
}

// Range angles run opposite to shot angles, which are 360 minus them. With body angle 0 and the
// default 15 and 45, facing right gives 345 and 315, thus shots from 15 to 45 degrees. Facing left
// gives 195 and 225, thus shots from 165 to 135. Facing right, the low end is usually the larger
// number, so readers must sort the two.
void AutoAim::setGunsightRange() {
  const float b = m_bodyAngle;
  if (m_facing) {
    m_gunsightLow = b - m_startAngle + 360.0f;
    m_gunsightHigh = b - m_endAngle + 360.0f;
  } else {
    m_gunsightLow = b + 180.0f + m_startAngle;
    m_gunsightHigh = b + 180.0f + m_endAngle;
  }
}

bool AutoAim::gunsightDegrees(int& first, int& last, const char* who) const {
  const float low = std::min(m_gunsightLow, m_gunsightHigh);
  const float high = std::max(m_gunsightLow, m_gunsightHigh);
  // Written as a negated comparison so that a NaN in low or high fails it too. It must come before
  // the casts below, since converting a float outside the int range is undefined.
  if (!(std::fabs(low) <= kGunsightLimit && std::fabs(high) <= kGunsightLimit)) {
    engine::log("AutoAim::%s: the gunsight range %f to %f is no range of angles; nothing searched", who,
                static_cast<double>(m_gunsightLow), static_cast<double>(m_gunsightHigh));
    return false;
  }
  first = static_cast<int>(low);
  last = static_cast<int>(high);
  if (last - first > kFullTurn) {
    engine::log("AutoAim::%s: the gunsight range %d to %d is wider than a full turn; %d to %d searched", who, first,
                last, first, first + kFullTurn);
    last = first + kFullTurn;
  }
  return true;
}

// launchTrial and moveTo use these pointers without testing them, so searches have to pass this
// check first.
bool AutoAim::readyToSearch(const char* who) const {
  if (m_weapon != nullptr && m_map != nullptr && m_game != nullptr) return true;
  engine::log("AutoAim::%s: the solver has no %s; the outputs stay as they are", who,
              m_weapon == nullptr ? "weapon" : (m_map == nullptr ? "map" : "game"));
  return false;
}

engine::Point AutoAim::muzzleOffset(bool facing) const {
  // The point (-1, -1) stands for no override. Any other value replaces the computed muzzle for
  // all facings and body angles until it is set again.
  if (m_offsetOverride != engine::Point(-1.0f, -1.0f)) return m_offsetOverride;
  return BombObject::getPlayerStartRunningOffsetPos(facing, m_bodyAngle);
}

// One shell serves all trials, so its kind, map, place and forces are set anew for each launch.
// Power 50 becomes a launch force of 1000.
void AutoAim::launchTrial(engine::Point start, float power, float angle) {
  m_trialShell->setBombInfo(m_weapon);
  m_trialShell->setMap(m_map);
  m_trialShell->setXY(start.x, start.y);
  m_trialShell->updateForceFactor(m_game->m_air, m_game->m_gravity, m_game->m_wind);
  m_trialShell->setForceAngle(static_cast<double>(power) * 20.0, angle);
}

// Flies one trial shell to its end and returns the first verdict of moveTo that is not 2. A
// returned 2 gives no hint whether more or less power would help, so the searches drop the angle
// on it.
int AutoAim::clacRoute(float power, float angle, engine::Point from, engine::Point target, bool facing,
                       bool pathMode) {
  if (!readyToSearch("clacRoute")) return 2;
  const engine::Point offset = muzzleOffset(facing);
  launchTrial(from + offset, power, angle);
  engine::Point current = m_trialShell->getPoint();
  if (!BombObject::isUsablePoint(current.x, current.y) ||
      m_map->isOutMap(static_cast<int>(current.x), static_cast<int>(current.y))) {
    return 2;
  }
  for (int step = 0; step < BombObject::kMaxFlightSteps; ++step) {
    const engine::Point next = m_trialShell->computeNextPoint(kStepArgument);
    // An unusable point counts as too far, which makes the search try less power.
    if (!BombObject::isUsablePoint(next.x, next.y)) return 1;
    const int result = moveTo(current, next, target, pathMode);
    current = next;
    if (result != 2) return result;
  }
  engine::log("AutoAim::clacRoute: the trial flight reached %d steps; this angle is given up",
              BombObject::kMaxFlightSteps);
  return 2;
}

int AutoAim::moveTo(engine::Point from, engine::Point to, engine::Point target, bool pathMode) {
  // A step that truncates to zero on both axes is passed over untested, such as one of (0.6,
  // -0.9).
  if (whole(to.x - from.x) == 0 && whole(to.y - from.y) == 0) return 2;
  if (BombObject::isStepBeyondTheMap(m_map, from, to, "AutoAim::moveTo")) return 1;
  std::vector<engine::Point> points;
  // Points along the step are tested as well as its end, so a fast shell cannot jump over the
  // target box.
  BombObject::getNeedDetectionPos(points, from, to, BombObject::kDetectionStep);
  const Rectangle targetBox = boxAround(target, kTargetBox);
  const bool endOut = m_map->isOutMap(whole(to.x), whole(to.y));
  for (const engine::Point& p : points) {
    const Rectangle probe = boxAround(p, kProbeBox);
    // The target is tested before the terrain, so a shell touching both the target and the ground
    // beneath it counts as a hit.
    if (probe.intersectsRect(targetBox) || targetBox.intersectsRect(probe)) return 0;
    if (pathMode) continue;
    if (!m_map->isRectangleEmpty(probe)) {
      // The step's end decides between short and far. Facing right with the target at x 500,
      // ground met on a step ending at 430 gives -1 and asks for more power, while one ending at
      // 560 gives 1.
      if (m_facing) return to.x <= target.x ? -1 : 1;
      return to.x >= target.x ? -1 : 1;
    }
    if (endOut) return 1;
  }
  if (!pathMode) return 2;
  // The sign tells on which side of the flight line the target lies. Facing right, a step from (0,
  // 0) to (10, -5) with the target at (100, 0) has the cross product 500, so r is -1: the shell is
  // dropping below the target and falls short. A rising step to (10, 10) gives -1000, and the
  // flight goes on.
  const int r = getVectorPositionalRelationship(from, to, target);
  if ((m_facing && r == -1) || (!m_facing && r == 1)) return -1;
  if (endOut) return 1;
  return 2;
}

// Walks the gunsight range from its lower end and halves the power range for each angle, stopping
// at the first hit. This relies on more power carrying the shell farther.
void AutoAim::findFitAngleAndPower(int& angle, float& power, engine::Point from, engine::Point target,
                                   float bodyAngle, bool facingRight, bool pathMode) {
  m_facing = facingRight;
  m_bodyAngle = bodyAngle;
  setGunsightRange();
  if (!readyToSearch("findFitAngleAndPower")) return;
  int first = 0;
  int last = 0;
  if (!gunsightDegrees(first, last, "findFitAngleAndPower")) return;
  for (int a = first; a <= last;) {
    const float shot = static_cast<float>(360 - a);
    float low = 0.0f;
    float high = 100.0f;
    // The first try is 50, then the range becomes 0 to 49 or 51 to 100. Moving the bounds by a
    // further 1 ends the search after at most six flights per angle.
    while (low <= high) {
      const float mid = (low + high) * 0.5f;
      const int result = clacRoute(mid, shot, from, target, m_facing, pathMode);
      if (result == 0) {
        engine::log("AutoAim::findFitAngleAndPower>>>> power = %f,angle = %d", mid, 360 - a);
        angle = 360 - a;
        power = mid;
        return;
      }
      if (result == 1) {
        high = mid - 1.0f;
      } else if (result == -1) {
        low = mid + 1.0f;
      } else {
        break;
      }
    }
    // The step is mostly 3 or 4 degrees and reaches 5 only when the draw is exactly 1. Repeated
    // searches thus need not try the same angles.
    a += static_cast<int>(3.0 + 2.0 * uniform());
  }
}

void AutoAim::findFitAngleAndPower(engine::Point offset, int& angle, float& power, engine::Point from,
                                   engine::Point target, float bodyAngle, bool facingRight, bool pathMode) {
  m_offsetOverride = offset;
  findFitAngleAndPower(angle, power, from, target, bodyAngle, facingRight, pathMode);
}

// Works in two stages: it looks for a power at the fixed angle, then fills points with the line to
// draw. If no power fits, power keeps the value the caller passed in, and that value decides which
// line is drawn.
void AutoAim::findFitPowerWithAngle(float angle, float& power, std::vector<engine::Point>& points, engine::Point from,
                                    engine::Point target, float bodyAngle, bool facingRight, bool straightOnly) {
  m_facing = facingRight;
  m_bodyAngle = bodyAngle;
  const int a = whole(360.0f - angle);
  if (straightOnly) {
    power = -1.0f;
  } else if (readyToSearch("findFitPowerWithAngle")) {
    // The facing follows the shot: 91 to 269 degrees point left, the remaining slanted angles
    // right. Straight up (90) and straight down (270) keep the facing given. moveTo needs this to
    // tell short from far.
    if (m_facing && a >= 91 && a <= 269) m_facing = false;
    else if (!m_facing && ((a >= 1 && a <= 89) || (a >= 271 && a <= 359))) m_facing = true;
    float low = 0.0f;
    float high = 100.0f;
    // The bounds move to the middle itself here, so they may never cross and the width limit ends
    // the loop. Halving 100 down to 0.001 takes at most 17 flights.
    while (low < high && high - low > 0.001f) {
      const float mid = (low + high) * 0.5f;
      const int result = clacRoute(mid, static_cast<float>(a), from, target, m_facing, true);
      if (result == 0) {
        engine::log("AutoAim::findFitPowerWithAngle>>>> fireAngle = %d,power = %f", a, mid);
        power = mid;
        break;
      }
      if (result == 1) {
        high = mid;
      } else if (result == -1) {
        low = mid;
      } else {
        break;
      }
    }
  }

  const engine::Point muzzle = from + BombObject::getPlayerStartRunningOffsetPos(facingRight, m_bodyAngle);
  points.clear();
  points.push_back(muzzle);
  // A power of -1 selects the straight line, whether straightOnly set it or the caller passed it
  // in and the search found nothing.
  if (power == -1.0f) {
    for (int i = 1; i <= kAimLinePoints; ++i) {
      const float step = kAimLineSpacing * static_cast<float>(i);
      // The tangent is unusable for a vertical line, so 90 and 270 degrees step along y alone.
      if (a == 90) {
        points.emplace_back(muzzle.x, muzzle.y + step);
      } else if (a == 270) {
        points.emplace_back(muzzle.x, muzzle.y - step);
      } else {
        const double radians = a * kPi / 180.0;
        points.emplace_back(static_cast<float>(muzzle.x + step * std::cos(radians)),
                            static_cast<float>(muzzle.y + step * std::cos(radians) * std::tan(radians)));
      }
    }
    return;
  }
  if (m_weapon == nullptr || m_map == nullptr || m_game == nullptr) return;
  // The shot is flown once more to collect its points, as the search kept only the power. The step
  // that hits, falls short or leaves the map ends the line and is not added.
  launchTrial(muzzle, power, static_cast<float>(a));
  engine::Point current = m_trialShell->getPoint();
  for (int step = 0; step < BombObject::kMaxFlightSteps; ++step) {
    const engine::Point next = m_trialShell->computeNextPoint(kStepArgument);
    if (!BombObject::isUsablePoint(next.x, next.y)) return;
    if (moveTo(current, next, target, true) != 2) return;
    points.push_back(next);
    current = next;
  }
  engine::log("AutoAim::findFitPowerWithAngle: the aim line reached %d steps", BombObject::kMaxFlightSteps);
}

engine::Array* AutoAim::findFitPowerWithAngleByLua(float angle, float& power, engine::Point from,
                                                   engine::Point target, float bodyAngle, bool facingRight) {
  std::vector<engine::Point> points;
  findFitPowerWithAngle(angle, power, points, from, target, bodyAngle, facingRight, false);
  m_aimLine->removeAllObjects();
  for (const engine::Point& p : points) m_aimLine->addObject(engine::String::createWithFormat("%f,%f", p.x, p.y));
  return m_aimLine;
}

// Walks the private position from the start, first in the asked direction and then in the other,
// until it is at least the wanted distance from target. The answer names the direction that
// worked, which may not be the one asked for.
int AutoAim::moveToFitDistance(engine::Point from, engine::Point target, float wanted, bool facingRight) {
  if (m_map == nullptr) {
    engine::log("AutoAim::moveToFitDistance: the solver has no map");
    return kMoveFalse;
  }
  m_map->setMoveEvent(this);
  int direction = facingRight ? 1 : -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    m_position = from;
    int budget = kWalkBudget;
    bool endedByDistance = true;
    while (distance(m_position, target) <= wanted) {
      budget -= 3;
      const engine::Point before = m_position;
      m_map->move(whole(m_position.x), whole(m_position.y), direction, 3);
      const bool stuck = std::fabs(m_position.x - before.x) <= 0.0001f && std::fabs(m_position.y - before.y) <= 0.0001f;
      // The budget allows 67 moves of 3 per direction: 200 - 201 is -1. A walk also ends when a
      // move changes nothing or leaves the map.
      if (stuck || budget <= -1 || m_map->isPlayerOutMap(m_position)) {
        endedByDistance = false;
        break;
      }
    }
    // the first walk is judged by where it ended, however it stopped (its last step may reach
    // the distance as the budget runs out); the second only when it ended by the distance
    const bool judged = attempt == 0 || endedByDistance;
    // The budget test demands at least one move. A start already farther away than wanted never
    // enters the loop, keeps the full 200 in both attempts and ends in kMoveFalse.
    if (judged && distance(m_position, target) >= wanted && budget <= kWalkBudget - 1 &&
        !m_map->isPlayerOutMap(m_position)) {
      return direction == -1 ? kMoveLeftTrue : kMoveRightTrue;
    }
    direction = -direction;
  }
  return kMoveFalse;
}

// The angle argument has no effect. The solver's body angle changes only through what the map
// reports for this one-step move from its private position.
void AutoAim::moveToChangleAngle(float angle, bool right) {
  (void)angle;
  if (m_map == nullptr) {
    engine::log("AutoAim::moveToChangleAngle: the solver has no map");
    return;
  }
  m_map->setMoveEvent(this);
  m_map->move(whole(m_position.x), whole(m_position.y), right ? 1 : 0, 1);
}

// Flies the prop with the real flier over a coarse grid of angles and powers until a landing is
// far enough from both points. The flier is left where the last trial put it, and the outputs
// change only on success.
void AutoAim::clacOneFly(Player* flier, int& angle, float& power, engine::Point from, engine::Point target,
                         float bodyAngle, bool facingRight, bool flag) {
  (void)flag;
  if (flier == nullptr || m_map == nullptr || m_game == nullptr || m_game->getTimeAction() == nullptr) {
    engine::log("AutoAim::clacOneFly: a flier, a map and a game with its recorder are needed; nothing planned");
    return;
  }
  // the trial flights call the scripts, which may drop the flier, the game or the map
  FlightHold hold{flier, m_game, m_map};
  m_map->setMoveEvent(this);
  m_facing = facingRight;
  m_bodyAngle = bodyAngle;
  setGunsightRange();
  const engine::Point offset = BombObject::getPlayerStartRunningOffsetPos(m_facing, m_bodyAngle);
  m_flyShell->setOwner(flier);
  m_flyShell->setGame(m_game);
  m_flyShell->setBombInfo(m_flyKind);
  m_flyShell->setMap(m_map);
  TimeActionMessage* recorder = m_game->getTimeAction();

  int first = 0;
  int last = 0;
  if (!gunsightDegrees(first, last, "clacOneFly")) return;
  // the range's upper end as it was given (its fraction counts), within a full turn of the first
  const float high = std::min(std::max(m_gunsightLow, m_gunsightHigh), static_cast<float>(first + kFullTurn));
  for (int a = first + static_cast<int>(10.0 * uniform()); a <= high; a += static_cast<int>(3.0 + 2.0 * uniform())) {
    // Powers start between 5 and 30 and grow by 10 to 15, so an angle costs at most ten flights.
    for (int p = static_cast<int>(5.0 + 25.0 * uniform()); p < 100; p += static_cast<int>(10.0 + 5.0 * uniform())) {
      m_flyShell->setXY(from.x + offset.x, from.y + offset.y);
      m_flyShell->updateForceFactor(m_game->m_air, m_game->m_gravity, m_game->m_wind);
      // An earlier trial may have killed the flier or left its recording behind, so both are reset
      // before each launch.
      flier->m_isLiving = true;
      recorder->DeleteLine();
      m_game->timeActionStart();
      m_flyShell->setForceAngle(p * 20.0, 360.0 - a);
      m_flyShell->prepare();
      m_flyShell->startMoving();

      // The flight has moved the flier by now, so its own position is the landing point.
      const engine::Point landing = flier->getPoint();
      m_position = landing;
      if (!flier->m_isLiving) {
        flier->m_isLiving = true;
        continue;
      }
      // A landing off the map gives up the angle, since the powers still to come are higher. A
      // deadly landing above only skips to the next power.
      if (m_map->isPlayerOutMap(landing)) break;
      // With the start at (1000, 100) and the target at (800, 100), a landing at (1350, 100) is
      // accepted: it is 550 from the target and 350 from the start. One at (1250, 100) is too
      // close to the start.
      if (m_flyShell->getIsBomb() && distance(landing, target) > 300.0f && distance(landing, from) > 300.0f &&
          landing.y >= 60.0f) {
        angle = 360 - a;
        power = static_cast<float>(p);
        m_game->timeActionOver();
        return;
      }
      m_game->timeActionOver();
    }
  }
}

void AutoAim::clacOneFly(AIPlayer* flier, int& angle, float& power, engine::Point from, engine::Point target,
                         float bodyAngle, bool facingRight, bool flag) {
  // The cast picks the Player overload; without it this method would call itself without end.
  clacOneFly(static_cast<Player*>(flier), angle, power, from, target, bodyAngle, facingRight, flag);
}

// Measures the direction from p2 to p1 in degrees from 0 to 360 and compares it with one limit:
// high when facing right, low when facing left. Passing that limit gives -1, otherwise 1.
int AutoAim::clacAngle(float low, float high, engine::Point p1, engine::Point p2, bool facingRight) {
  const double dx = static_cast<double>(p1.x) - p2.x;
  const double dy = static_cast<double>(p1.y) - p2.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Equal points have no direction, and dividing by the zero length would give NaN.
  if (length == 0.0) return 1;
  double direction = std::acos(dx / length) * 180.0 / kPi;
  // The arc cosine covers only 0 to 180, so a p1 below p2 is mirrored: (10, -10) seen from (0, 0)
  // gives 45 and becomes 315.
  if (p1.y < p2.y) direction = 360.0 - direction;
  if (facingRight) return direction > high ? -1 : 1;
  return direction < low ? -1 : 1;
}

// With a at (0, 0), b at (10, 0) and c at (5, 5) the cross product is 50 and the result -1. With c
// at (5, -5) it is -50 and the result 1. The result is 0 when c lies on the line or a equals b.
int AutoAim::getVectorPositionalRelationship(engine::Point a, engine::Point b, engine::Point c) {
  const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
  if (cross > 0) return -1;
  if (cross < 0) return 1;
  return 0;
}

}  // namespace ai
}  // namespace logic
}  // namespace zef
