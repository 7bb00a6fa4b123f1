/*
 * Simulates a carried flight in one call and writes it as a list of messages instead of playing
 * it. For each frame the inherited integrator gives the next point, moveTo walks there testing the
 * terrain, and the fighter is put at the resulting position and recorded. Once the carrier stops,
 * the map works out the fall and one step of walking and reports them back to this same object,
 * which turns them into messages too. The fighter, timeline and frame stored at the start are what
 * those reports rely on, so they must stay set until the map calls are over.
 */
#include "Classes/Logic/PhysicsObject/Blowfly.h"

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MoveMessages.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Message/TimeLineMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

using message::BaseMessage;

// The physical values are set here directly because this class ignores the kinds a shell normally
// takes them from. With mass 10 and air resistance 2, a speed of 100 is braked by 2 x 100 / 10 =
// 20 per unit of time.
Blowfly::Blowfly() {
  m_mass = 10.0;
  m_airResistance = 2.0;
  m_windForce = 0.0;
  setRectBomb(10.0f, 10.0f, 1, 1);
  m_state = Bomb_Move;
  m_isLiving = true;
}

Blowfly::~Blowfly() = default;

Blowfly* Blowfly::create() { return engine::createAutoreleased<Blowfly>(); }

bool Blowfly::init() { return BombObject::init(); }

void Blowfly::startMove(Living* fighter, int frame, message::TimeLineMessage* timeline) {
  if (fighter == nullptr || timeline == nullptr || m_map == nullptr) {
    engine::log("Blowfly::startMove: no %s, no flight", fighter == nullptr ? "fighter" : timeline == nullptr ? "timeline" : "map");
    return;
  }
  // A fall report asks the scripts for the fighter's state, and they may drop any of these objects
  // while the flight still uses them.
  FlightHold hold{this, fighter, timeline, m_map};
  Map* map = m_map;
  m_living = fighter;
  m_timeline = timeline;
  m_frame = frame;
  // Each pass is one frame. In the pass that ends the flight the loop is left before the fighter
  // is moved, so the fall below starts from the fighter's last recorded position, not from inside
  // the terrain the carrier ran into.
  for (int step = 0;; ++step) {
    if (step >= kMaxFlightSteps) {
      engine::log("Blowfly: the flight reached %d steps, the carrier lands where it is", step);
      break;
    }
    m_frame += 1;
    m_flightTime += 0.04f;
    const engine::Point p = computeNextPoint(m_flightTime);
    if (!isUsablePoint(p.x, p.y)) {
      engine::log("Blowfly: the next point is out of range, the carrier lands where it is");
      break;
    }
    moveTo(p.x, p.y);
    if (!m_isLiving) break;
    placeAt(x, static_cast<float>(liftedY(static_cast<int>(x), static_cast<int>(y))));
    fighter->setXY(x, y);
    appendMove();
  }
  // The position is cast to int for the map, which is only defined for points in range. Both map
  // calls report back through fallDown and livingMove while they run, so m_living and m_timeline
  // must still be set here.
  if (isUsablePoint(fighter->x, fighter->y)) {
    map->mapFallDown(this, static_cast<int>(fighter->x), static_cast<int>(fighter->y), fighter->getDirection(), 0);
    map->mapMoveWithAngle(this, fighter, 1);
  } else {
    engine::log("Blowfly: the fighter stands nowhere, it neither falls nor walks");
  }
  // Appended however the flight ended, with the frame reached last. Started at frame 100 and
  // landing in the fifth pass, the moves carry 101 to 104, and the fall, the walk and this stop
  // carry 105.
  auto* stop = new BaseMessage();
  stop->m_MessageType = BaseMessage::STOP;
  stop->m_MessageSenderID = fighter->getId();
  stop->m_TimesTamp = m_frame;
  timeline->m_MessageList.push_back(stop);
  m_living = nullptr;
  m_timeline = nullptr;
}

// Staying on the same point is no step and leaves the state as it is. Otherwise the carrier ends
// up either alive at the target or no longer living, which is the sign for startMove to leave its
// loop.
void Blowfly::moveTo(double targetX, double targetY) {
  if (targetX == static_cast<double>(x) && targetY == static_cast<double>(y)) return;
  if (m_map == nullptr || !isUsablePoint(x, y) || !isUsablePoint(targetX, targetY)) {
    engine::log("Blowfly::moveTo: no map or a point out of range, the flight ends");
    m_state = Bomb_Outside;
    m_isLiving = false;
    return;
  }
  const engine::Point target(static_cast<float>(targetX), static_cast<float>(targetY));
  if (isStepBeyondTheMap(m_map, getPoint(), target, "Blowfly::moveTo")) {
    m_state = Bomb_Outside;
    m_isLiving = false;
    return;
  }
  // The box is tested at points along the way and not just at the target, so a fast step does not
  // jump over thin terrain.
  std::vector<engine::Point> points;
  getNeedDetectionPos(points, getPoint(), target, kDetectionStep);
  for (const engine::Point& p : points) {
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    const Rectangle box(m_rectBomb.x + px, m_rectBomb.y + py, m_rectBomb.width, m_rectBomb.height);
    if (!m_map->isRectangleEmpty(box) || !m_isLiving) {
      m_state = Bomb_Bomb;
      m_isLiving = false;
      // Unlike BombObject::moveTo, the carrier is put at the target of the step and not at the
      // point of contact. The fighter is not affected, as startMove leaves its loop before copying
      // this position.
      placeAt(static_cast<float>(targetX), static_cast<float>(targetY));
      engine::log("BombObject::MoveTO>>>>>>Point(%f,%f)", targetX, targetY);
      return;
    }
    if (m_map->isOutMap(px, py)) {
      m_state = Bomb_Outside;
      m_isLiving = false;
      placeAt(static_cast<float>(targetX), static_cast<float>(targetY));
      return;
    }
    m_state = Bomb_Move;
  }
  placeAt(static_cast<float>(targetX), static_cast<float>(targetY));
}

// Larger y is higher up. If a column is solid up to y 57, a point at y 55 is lifted to 58; a point
// already in the open, or a carrier without a map, keeps its y.
int Blowfly::liftedY(int px, int py) const {
  // ends at the latest above the top of the map, where every point is empty
  while (m_map != nullptr && !m_map->isEmpty(px, py)) py += 1;
  return py;
}

void Blowfly::appendMove() {
  auto* move = new message::MoveMessage();
  move->m_MessageType = BaseMessage::MOVE;
  move->m_MessageSenderID = m_living->getId();
  move->m_TimesTamp = m_frame;
  move->m_NewPoint = m_living->getPoint();
  move->m_Angle = m_living->m_angle;
  move->m_IsRight = m_living->getDirection();
  move->m_moveStep = 1;
  m_timeline->m_MessageList.push_back(move);
}

void Blowfly::report(int px, int py, float angle, bool fall) {
  if (m_living == nullptr || m_timeline == nullptr) {
    engine::log("Blowfly: a terrain report outside a carried flight is not recorded");
    return;
  }
  // The fighter is updated before any message is built, because the messages copy their point,
  // angle and direction from it.
  const int landY = liftedY(px, py);
  m_living->setXY(static_cast<float>(px), static_cast<float>(landY));
  m_living->m_angle = angle;
  if (!fall) {
    appendMove();
    return;
  }
  auto* message = new message::FallMessage();
  message->m_MessageType = BaseMessage::FALL;
  message->m_MessageSenderID = m_living->getId();
  message->m_TimesTamp = m_frame;
  message->m_NewPoint = m_living->getPoint();
  message->m_Angle = m_living->m_angle;
  message->m_IsRight = m_living->getDirection();
  message->m_moveStep = 1;
  message->m_isDead = !m_living->m_isLiving;
  message->m_keepTime = 0;
  // the scripts are asked for the state report; the flight holds the fighter and the timeline
  message->m_msg = m_living->getPlayerInfo();
  m_timeline->m_MessageList.push_back(message);
}

void Blowfly::livingMove(int px, int py, float angle, int moveStep) {
  (void)moveStep;
  report(px, py, angle, false);
}

void Blowfly::fallDown(int px, int py, float angle, int count) {
  (void)count;
  report(px, py, angle, true);
}

}  // namespace logic
}  // namespace zef
