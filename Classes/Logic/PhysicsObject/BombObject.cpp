/*
 * Implements the flight of a shell: forces, integration, collision and the end states. A kind
 * supplies mass and factors, updateForceFactor turns them and the game's air, gravity and wind
 * into forces, and setForceAngle gives the launch speed, so they are needed in that order. From
 * then on computeNextPoint yields the next position and moveTo walks the segment to it, testing
 * fighters, terrain and map edge at closely spaced points. The outcome is left in m_state and
 * m_isLiving, which bomb and outSide act on. The matrix and geometry helpers at both ends of the
 * file serve the detection points and the start offsets.
 */
#include "Classes/Logic/PhysicsObject/BombObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

namespace zef {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Points beyond this distance from the origin are not flown to (2^30: a hit box moved there
// still has its edges in 32 bits).
constexpr double kCoordinateLimit = 1073741824.0;

// The detection points of the segment from -> to, handed one by one to visit, which returns
// false to stop. from and to must be usable points and step at least 1.
// The length of the segment from -> to along its longer axis (usable points).
int64_t segmentLength(const engine::Point& from, const engine::Point& to) {
  // Fractions are dropped, so from 10.0 to 13.9 the span is 3. The 64-bit type holds the
  // difference of two points at opposite ends of the usable range.
  const int64_t spanX = std::llabs(static_cast<int64_t>(to.x - from.x));
  const int64_t spanY = std::llabs(static_cast<int64_t>(to.y - from.y));
  return std::max(spanX, spanY);
}

// At least as many as the detection points forEachDetectionPoint visits for a segment of that
// length (its walk from the truncated lower end may take one more, and two end points follow).
int64_t detectionPointBound(int64_t length, int step) { return length / step + 4; }

// Walks the longer axis in strides and interpolates the other one; equal spans go along y. From
// (0,0) to (10,4) at step 4 it visits (0,0), (4,1) and (8,3), then, as 10 is no multiple of 4, the
// target (10,4) and the start (0,0) again.
template <class Visit>
void forEachDetectionPoint(const engine::Point& from, const engine::Point& to, int step, Visit visit) {
  const int64_t spanX = std::llabs(static_cast<int64_t>(to.x - from.x));
  const int64_t spanY = std::llabs(static_cast<int64_t>(to.y - from.y));
  const bool alongX = spanX > spanY;
  const int64_t length = alongX ? spanX : spanY;
  const int x1 = static_cast<int>(from.x);
  const int x2 = static_cast<int>(to.x);
  const int y1 = static_cast<int>(from.y);
  const int y2 = static_cast<int>(to.y);
  const float a = alongX ? from.x : from.y;
  const float b = alongX ? to.x : to.y;
  const bool increasing = b >= a;
  const int64_t lo = static_cast<int64_t>(std::min(a, b));
  const int64_t hi = static_cast<int64_t>(std::max(a, b));
  auto pointAt = [&](int64_t t) {
    return alongX ? BombObject::getNextPointByX(x1, x2, y1, y2, static_cast<int>(t))
                  : BombObject::getNextPointByY(x1, x2, y1, y2, static_cast<int>(t));
  };
  // Both branches begin at the end where from lies, so the first obstacle reported is the one the
  // shell meets first. Walking a leftward or downward segment from its low end would stop the
  // shell at the far side.
  if (increasing) {
    for (int64_t t = lo; t <= hi; t += step) {
      if (!visit(pointAt(t))) return;
    }
  } else {
    for (int64_t t = hi; t >= lo; t -= step) {
      if (!visit(pointAt(t))) return;
    }
  }
  if (length % step != 0) {
    if (!visit(to)) return;
    visit(from);
  }
}

// y1 + ((t - t1) x (v2 - v1)) / (t2 - t1), truncating toward zero, without overflow.
float interpolate(int t1, int t2, int v1, int v2, int t) {
  // Each difference of two ints can need 33 bits, so their product may not fit in 64. The caller
  // must rule out t1 == t2, which would divide by zero. With t from 0 to 10, v from 20 to 13 and t
  // = 5, the quotient -35 / 10 is cut to -3 and the result is 17.
  const __int128 product = static_cast<__int128>(static_cast<int64_t>(t) - t1) * (static_cast<int64_t>(v2) - v1);
  const __int128 quotient = product / (static_cast<int64_t>(t2) - t1);
  return static_cast<float>(static_cast<__int128>(v1) + quotient);
}

}  // namespace

// ---- matrices ---------------------------------------------------------------------------------

tagMatrix33& unitMatrix(tagMatrix33& m) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) m.m[row][column] = row == column ? 1.0 : 0.0;
  }
  return m;
}

void zeroMatrix(tagMatrix33& m) {
  for (auto& row : m.m) {
    for (double& value : row) value = 0.0;
  }
}

// Laid out for points written as rows and multiplied from the left: (1,0) becomes (cos a, sin a),
// so a positive angle in radians turns counterclockwise where y points up.
tagMatrix33 getAngleMatrix(double a) {
  tagMatrix33 m;
  const double c = std::cos(a);
  const double s = std::sin(a);
  m.m[0][0] = c;
  m.m[0][1] = s;
  m.m[1][0] = -s;
  m.m[1][1] = c;
  m.m[2][2] = 1.0;
  return m;
}

// With row points the left factor takes effect first, so swapping the arguments changes the
// result.
tagMatrix33 matMul(const tagMatrix33& a, const tagMatrix33& b) {
  tagMatrix33 product;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += a.m[row][k] * b.m[k][column];
      product.m[row][column] = sum;
    }
  }
  return product;
}

// ---- the shell --------------------------------------------------------------------------------

BombObject::BombObject() = default;

BombObject::~BombObject() = default;

BombInfo BombObject::getBombInfo() const {
  if (m_bombInfo == nullptr) return BombInfo();
  return BombInfo(*m_bombInfo);
}

// Overwrites the object the shell points to, so others using the same kind see the change. The
// mass and factors the shell took over earlier are not refreshed; only the pointer form reads
// them.
void BombObject::setBombInfo(BombInfo kind) {
  if (m_bombInfo == nullptr) {
    engine::log("BombObject::setBombInfo: the shell has no kind to overwrite");
    return;
  }
  *m_bombInfo = kind;
}

// The forces are not recomputed here, so updateForceFactor has to follow for the new values to
// count. Null removes the kind but keeps the earlier mass and factors, and readyToFly then refuses
// the flight.
void BombObject::setBombInfo(BombInfo* kind) {
  m_bombInfo = kind;
  if (kind == nullptr) return;
  m_gravityFactor = kind->getGravityFactor();
  m_airFactor = kind->getAirFactor();
  m_windFactor = kind->getWindFactor();
  const double mass = kind->getMass();
  // The mass is a divisor in every acceleration; zero or a non-finite value would spread
  // infinities or NaN into the position.
  if (mass != 0.0 && std::isfinite(mass)) {
    m_mass = mass;
  } else {
    engine::log("BombObject::setBombInfo: kind %d has mass %f, the shell keeps mass %f",
                kind->getBombResourceId(), mass, m_mass);
  }
}

// The integrator has its own position in doubles, and computeNextPoint continues from that one.
// Setting only the base position would let the next step jump back to the old path.
void BombObject::setXY(double newX, double newY) {
  m_eulerX.position = newX;
  m_eulerY.position = newY;
  Physics::setXY(static_cast<float>(newX), static_cast<float>(newY));
}

void BombObject::setSpeedXY(double speedX, double speedY) {
  m_eulerX.speed = speedX;
  m_eulerY.speed = speedY;
}

// Gravity is multiplied by the mass and divided by it again, so all shells fall alike for a given
// factor: gravity 100 and factor 2 give an acceleration of 200 at any mass. Wind and air act less
// on heavier shells. Drag is missing from the accelerations here because computeNextPoint sets
// them anew before using them.
void BombObject::updateForceFactor(double air, double gravity, double wind) {
  m_windForce = wind * m_windFactor;
  m_gravityForce = m_mass * gravity * m_gravityFactor;
  m_airResistance = m_airFactor * air;
  m_eulerX.acceleration = m_windForce / m_mass;
  m_eulerY.acceleration = m_gravityForce / m_mass;
}

void BombObject::updateForceFactor() {
  if (m_game == nullptr) {
    engine::log("BombObject::updateForceFactor: the shell has no game");
    return;
  }
  updateForceFactor(m_game->m_air, m_game->m_gravity, m_game->m_wind);
}

// The force is used directly as the starting speed, without regard to mass. The angle is in
// degrees: force 100 at 60 degrees gives a speed of about (50, 86.6).
void BombObject::setForceAngle(double force, double angle) {
  const double t = angle / 180.0 * kPi;
  m_eulerX.speed = force * std::cos(t);
  m_eulerY.speed = force * std::sin(t);
  m_angleOfFire = angle;
  m_force = force;
}

engine::Point BombObject::computeNextPoint(double time) {
  (void)time;  // the step is always kStepTime
  // Without air the acceleration is force / mass: the same doubles (0 x speed is 0 for every
  // finite speed), computed off the speed's dependency chain.
  if (m_airResistance == 0.0) {
    m_eulerX.acceleration = m_windForce / m_mass;
    m_eulerY.acceleration = m_gravityForce / m_mass;
  } else {
    m_eulerX.acceleration = (m_windForce - m_airResistance * m_eulerX.speed) / m_mass;
    m_eulerY.acceleration = (m_gravityForce - m_airResistance * m_eulerY.speed) / m_mass;
  }
  // The speed is advanced first and the position then uses the new speed; the other order would
  // give a different trajectory. Only the returned point is cut to whole numbers while the
  // integrator keeps its fractions: positions 12.4, 12.8 and 13.2 come out as 12, 12 and 13, so a
  // slow shell does not get stuck.
  m_eulerX.speed += m_eulerX.acceleration * kStepTime;
  m_eulerX.position += m_eulerX.speed * kStepTime;
  m_eulerY.speed += m_eulerY.acceleration * kStepTime;
  m_eulerY.position += m_eulerY.speed * kStepTime;
  return engine::Point(static_cast<float>(std::trunc(m_eulerX.position)),
                       static_cast<float>(std::trunc(m_eulerY.position)));
}

// Has to hold before a coordinate is cast to int, which is undefined for NaN or values out of
// range. The limit itself is already refused.
bool BombObject::isUsablePoint(double px, double py) {
  return std::isfinite(px) && std::isfinite(py) && std::fabs(px) < kCoordinateLimit &&
         std::fabs(py) < kCoordinateLimit;
}

bool BombObject::isStepBeyondTheMap(const logic::Map* map, engine::Point from, engine::Point to, const char* who) {
  if (map == nullptr) return false;
  const Rectangle bounds = map->getBound();
  const double width = bounds.width;
  const double height = bounds.height;
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  // Squares are compared to spare the root, and a step exactly as long as the diagonal still
  // passes. On a map of 1000 x 600 the diagonal is about 1166, so a step of 1200 ends the flight
  // instead of being walked point by point.
  if (dx * dx + dy * dy <= width * width + height * height) return false;
  engine::log("%s: the step from (%f,%f) to (%f,%f) is longer than the map's diagonal, the shell leaves the map",
              who, from.x, from.y, to.x, to.y);
  return true;
}

// Done once per step so that the detection points need not repeat the casts. Dead fighters stay in
// the list and are skipped in collideWith; null entries and other objects fail the cast and drop
// out.
void BombObject::collectFighters(engine::Array* fighters, std::vector<Living*>& out) {
  out.clear();
  if (fighters == nullptr) return;
  for (unsigned int i = 0; i < fighters->count(); ++i) {
    auto* living = dynamic_cast<Living*>(fighters->objectAtIndex(i));
    // a fighter whose position is not usable cannot be placed, so it is never hit
    if (living != nullptr && isUsablePoint(living->x, living->y)) out.push_back(living);
  }
}

void BombObject::collideWith(const Rectangle& box, const std::vector<Living*>& fighters) {
  for (Living* living : fighters) {
    if (!living->m_isLiving) continue;
    const int lx = static_cast<int>(living->x);
    const int ly = static_cast<int>(living->y);
    // The rectangles are relative, so they are moved to the fighter's position cut to whole
    // numbers: a body of (-10, 0, 20, 20) on a fighter at (100.9, 50.2) is tested at (90, 50).
    // Touching either box is enough.
    Rectangle body(living->m_rect.x + lx, living->m_rect.y + ly, living->m_rect.width, living->m_rect.height);
    Rectangle bombBox(living->m_rectBomb.x + lx, living->m_rectBomb.y + ly, living->m_rectBomb.width,
                      living->m_rectBomb.height);
    if ((body.intersectsRect(box) || bombBox.intersectsRect(box)) && m_isLiving) {
      // Only marks the shell as exploding. Damage is left to bomb, and the first fighter hit ends
      // the search.
      m_isLiving = false;
      m_state = Bomb_Bomb;
      return;
    }
  }
}

void BombObject::collidedObjects(Rectangle box, engine::Array* fighters) {
  if (fighters == nullptr || fighters->count() == 0) return;
  std::vector<Living*> living;
  collectFighters(fighters, living);
  collideWith(box, living);
}

void BombObject::moveTo(double targetX, double targetY, engine::Array* fighters) {
  if (targetX == static_cast<double>(x) && targetY == static_cast<double>(y)) return;
  // Without a map the state is left untouched, so the shell still counts as living after this
  // return.
  if (m_map == nullptr) {
    engine::log("BombObject::moveTo: the shell has no map");
    return;
  }
  if (!isUsablePoint(x, y) || !isUsablePoint(targetX, targetY)) {
    engine::log("BombObject::moveTo: (%f,%f) to (%f,%f) is out of range, the shell leaves the map", x, y,
                targetX, targetY);
    m_state = Bomb_Outside;
    m_isLiving = false;
    return;
  }
  const engine::Point target(static_cast<float>(targetX), static_cast<float>(targetY));
  if (isStepBeyondTheMap(m_map, getPoint(), target, "BombObject::moveTo")) {
    m_state = Bomb_Outside;
    m_isLiving = false;
    return;
  }
  std::vector<Living*> living;
  collectFighters(fighters, living);
  bool stopped = false;
  forEachDetectionPoint(getPoint(), target, kDetectionStep, [&](const engine::Point& p) {
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    const Rectangle box(m_rectBomb.x + px, m_rectBomb.y + py, m_rectBomb.width, m_rectBomb.height);
    // Fighters come first; a hit clears m_isLiving, which the next condition picks up, so hits on
    // fighters and on terrain end the same way. The edge is tested last, so a box that touches
    // terrain outside the map counts as an explosion.
    collideWith(box, living);
    if (!m_map->isRectangleEmpty(box) || !m_isLiving) {
      m_state = Bomb_Bomb;
      m_isLiving = false;
      // The shell stops at the detection point and not at the target, so the explosion is centred
      // where contact was found.
      placeAt(p.x, p.y);
      engine::log("BombObject::MoveTO>>>>>>Point(%f,%f)", p.x, p.y);
      stopped = true;
      return false;
    }
    if (m_map->isOutMap(px, py)) {
      m_state = Bomb_Outside;
      m_isLiving = false;
      placeAt(p.x, p.y);
      stopped = true;
      return false;
    }
    m_state = Bomb_Move;
    return true;
  });
  if (!stopped) placeAt(target.x, target.y);
}

void BombObject::setBombState(BombState state) {
  // the scripts asked for the fighters may drop the shell, its game or its map
  FlightHold hold{this, m_game, m_map};
  engine::Array* fighters = new engine::Array();
  net::XClient::sharedClient()->executeScriptHandler("game.getLivingList", fighters, "Array");
  // State and living flag are set before outSide or bomb is called, so overrides already see a
  // shell whose flight is over.
  switch (state) {
    case Bomb_Outside:
      m_state = Bomb_Outside;
      m_isLiving = false;
      outSide();
      break;
    case Bomb_Move:
      m_state = Bomb_Move;
      break;
    case Bomb_Bomb:
      m_state = Bomb_Bomb;
      m_isLiving = false;
      bomb(fighters);
      break;
    default:
      engine::log("God konws what it is!");
      break;
  }
  // Balances the new above; whatever bomb wants to keep from the list it must hold itself.
  fighters->release();
}

// The recorder gets the angle stored by setForceAngle, so the launch values have to be set before
// this call.
void BombObject::prepare() {
  logic::TimeActionMessage* timeline = recorder();
  if (timeline == nullptr) {
    engine::log("BombObject::prepare: the shell has no game recorder");
    return;
  }
  timeline->createBomb(m_bombInfo, this, static_cast<float>(m_angleOfFire));
}

logic::TimeActionMessage* BombObject::recorder() const {
  return m_game != nullptr ? m_game->getTimeAction() : nullptr;
}

bool BombObject::readyToFly(const char* who) const {
  // The order of the tests matters: the game is checked before its recorder is asked for. The
  // first thing missing is the one named in the log.
  const char* missing = m_map == nullptr                  ? "map"
                        : m_game == nullptr               ? "game"
                        : m_game->getTimeAction() == nullptr ? "game recorder"
                        : m_bombInfo == nullptr           ? "kind"
                                                          : nullptr;
  if (missing == nullptr) return true;
  engine::log("%s::startMoving: the shell has no %s, no flight", who, missing);
  return false;
}

Living* BombObject::getOwner() const { return m_owner.get(); }

void BombObject::setOwner(Living* owner) { m_owner.reset(owner); }

// Returns 0 without an owner, which callers cannot tell apart from an owner in team 0.
int BombObject::ownerTeam() const {
  Living* const owner = getOwner();
  return owner != nullptr ? owner->getTeamNumber() : 0;
}

// Reads the step count from the owner's damage list, where the shell's id is the index of its
// group and only the first entry of the group is consulted. 0 stands for no count: offline, no
// owner, an id outside the list, an empty group or no such entry.
int BombObject::serverStepCount() const {
  Living* const owner = getOwner();
  if (!AppHelper::sharedAppHelper()->m_isOnlineGame || owner == nullptr) return 0;
  const Living::DamageList& list = owner->getDamageList();
  if (m_id < 0 || static_cast<size_t>(m_id) >= list.size()) return 0;
  const Living::DamageGroup& group = list[static_cast<size_t>(m_id)];
  if (group.empty()) return 0;
  auto step = group.front().find("step");
  return step != group.front().end() ? step->second : 0;
}

// Goes further than the refusals in moveTo, which only set the state: outSide is called here as
// well.
void BombObject::endOutside(const char* who, const char* reason) {
  engine::log("%s: %s at (%f,%f), the shell leaves the map", who, reason, x, y);
  m_state = Bomb_Outside;
  m_isLiving = false;
  outSide();
}

// ---- geometry ---------------------------------------------------------------------------------

engine::Point BombObject::getNextPointByX(int x1, int x2, int y1, int y2, int x) {
  // A vertical segment has no slope to interpolate along and would divide by zero, so y1 is used
  // for every x. getNextPointByY does the same for level segments.
  if (x2 == x1) return engine::Point(static_cast<float>(x), static_cast<float>(y1));
  return engine::Point(static_cast<float>(x), interpolate(x1, x2, y1, y2, x));
}

engine::Point BombObject::getNextPointByY(int x1, int x2, int y1, int y2, int y) {
  if (y2 == y1) return engine::Point(static_cast<float>(x1), static_cast<float>(y));
  return engine::Point(interpolate(y1, y2, x1, x2, y), static_cast<float>(y));
}

// Points are appended without clearing the list first, and a refusal leaves it as it was.
void BombObject::getNeedDetectionPos(std::vector<engine::Point>& list, engine::Point from, engine::Point to,
                                     int step) {
  if (step < 1) {
    engine::log("BombObject::getNeedDetectionPos: step %d is below 1, no points", step);
    return;
  }
  if (!isUsablePoint(from.x, from.y) || !isUsablePoint(to.x, to.y)) {
    engine::log("BombObject::getNeedDetectionPos: (%f,%f) to (%f,%f) is out of range, no points", from.x, from.y,
                to.x, to.y);
    return;
  }
  // The upper bound is worked out before anything is stored, so an oversized request costs no
  // memory. A length of 100 at step 4 counts as 100 / 4 + 4 = 29.
  const int64_t count = detectionPointBound(segmentLength(from, to), step);
  if (count > kMaxDetectionPoints) {
    engine::log("BombObject::getNeedDetectionPos: (%f,%f) to (%f,%f) at step %d makes up to %lld points, "
                "more than %d; no points",
                from.x, from.y, to.x, to.y, step, static_cast<long long>(count), kMaxDetectionPoints);
    return;
  }
  forEachDetectionPoint(from, to, step, [&](const engine::Point& p) {
    list.push_back(p);
    return true;
  });
}

engine::Point BombObject::getStartRunningOffsetPos(double angle) {
  // The angle is measured from the upward axis: 0 gives the offset (0, 30) and 90 gives (30, 0).
  // Rounding is downward, not toward zero, so negative parts grow in size.
  const double t = (90.0 - angle) / 180.0 * kPi;
  return engine::Point(static_cast<float>(std::floor(30.0 * std::cos(t))),
                       static_cast<float>(std::floor(30.0 * std::sin(t))));
}

engine::Point BombObject::getPlayerStartRunningOffsetPos(bool facingRight, double angle) {
  tagMatrix33 translation;
  unitMatrix(translation);
  translation.m[2][0] = facingRight ? 30.0 : -30.0;
  translation.m[2][1] = 35.0;
  // The offset sits in the bottom row and is turned by the negated angle, clockwise for positive
  // values. Facing right, (30, 35) stays as it is at 0 degrees and becomes (35, -30) at 90.
  const tagMatrix33 turned = matMul(translation, getAngleMatrix(-angle / 180.0 * kPi));
  // Narrowing to float before truncating absorbs tiny errors of the double arithmetic; a value
  // just short of -30 would otherwise be cut to -29.
  return engine::Point(std::trunc(static_cast<float>(turned.m[2][0])), std::trunc(static_cast<float>(turned.m[2][1])));
}

}  // namespace zef
