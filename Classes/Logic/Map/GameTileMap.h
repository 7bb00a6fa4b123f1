#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "Classes/Logic/Map/MoveEvent.h"
#include "Classes/Logic/Map/Tile.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/Rectangle.h"
#include "engine/base/Point.h"
#include "engine/base/Ref.h"

namespace engine {
class Dictionary;
}

namespace zef {

class BombInfo;

namespace logic {

// What the scripts fill in to describe a map's layers; the native code does not read it.
class MapInfo {
 public:
  std::string m_layer1;
  bool m_layer1Digable = false;
  std::string m_layer2;
  bool m_layer2Digable = false;
};

// The battle terrain: layer "fore" (dug by craters) and layer "dead" (never dug), point,
// rectangle and edge tests, digging, and the walk that moves a fighter along the ground.
// Map space: x to the right from 0, y upward from 0 at the bottom; a layer row is H - y.
//
// The operations that take a fighter (zef::Living and its kinds) or a shell kind are written
// for any such type, so the map does not depend on the fighter and shell code: the fighter must
// derive from MoveEvent and offer getX(), getY() (floats) and getDirection() (true = right).
class Map : public engine::Ref {
 public:
  ~Map() override;

  // A new empty map with a reference count of 1, not autoreleased.
  static Map* create();

  // Loads the layers. A missing fore picture is replaced by the dead one. False when a picture
  // fails to load, or when there is no picture at all.
  bool init(std::string foreName, std::string deadName, bool canDig);
  // Names under "foreName" and "deadName"; false without a dictionary.
  bool init(engine::Dictionary* names, bool canDig);

  Rectangle getBound() const { return m_bounds; }
  bool getisCanDig() const { return m_canDig; }
  // The receiver of the walks and falls (not owned; it forgets the map when it goes).
  void setMoveEvent(event::MoveEvent* moveEvent);
  event::MoveEvent* getMoveEvent() const { return m_moveEvent; }

  bool isEmpty(int x, int y) const {
    const int row = m_bounds.height - y;
    if (m_foreLayer && !m_foreLayer->isEmpty(x, row)) return false;
    return m_deadLayer ? m_deadLayer->isEmpty(x, row) : true;
  }
  // No ceiling: a point above the map is inside.
  bool isOutMap(int x, int y) const { return x <= 0 || y <= 0 || x >= m_bounds.width; }
  bool isPlayerOutMap(int x, int y) const {
    return x <= 20 || y <= 0 || x >= m_bounds.width - 20;
  }
  // The point's coordinates cut as script numbers are converted (NaN and infinities 0).
  bool isPlayerOutMap(const engine::Point& point) const {
    return isPlayerOutMap(wholeNumber(point.x), wholeNumber(point.y));
  }
  // The second coordinate is a layer row. True only for an empty point that lies outside the
  // map by the isOutMap rule (so false for an empty point inside the map).
  bool canMove(int x, int row) const;
  // The four corners of the rectangle against each layer, not its inside.
  bool isRectangleEmpty(Rectangle rect) const;

  // Digs the brush centred on the point into every diggable layer; true when one was diggable.
  bool dig(int x, int y, Tile* brush, Tile* secondBrush);
  // Digs with the crater brush of the shell kind bombId, when it makes craters.
  template <class Info = zef::BombInfo>
  bool dig(int x, int y, int bombId) {
    Info* info = new Info(bombId);
    bool dug = false;
    if (info->getIsCrater()) dug = dig(x, y, info->getCraterTile(), nullptr);
    delete info;
    return dug;
  }

  void print() const;

  // The walk: direction -1 left, 1 right, 0 settle or fall. Reports once to the receiver. A
  // start or a direction beyond kWalkLimit either way is refused with a log (no report).
  void move(int x, int y, int direction, int maxSteps);
  static constexpr int kWalkLimit = 1 << 29;
  void moveWithMoveEvent(event::MoveEvent* moveEvent, int x, int y, bool right, int steps);
  void mapFallDown(event::MoveEvent* moveEvent, int x, int y, bool unused1, int unused2);

  // The fighter forms start at the fighter's position cut to whole numbers as script numbers
  // are converted; a position that is not finite is refused with a log (no walk, no report).
  template <class Fighter>
  void moveWithAngle(Fighter* fighter, int steps) {
    setMoveEvent(static_cast<event::MoveEvent*>(fighter));
    walkWithMargins(fighter->getX(), fighter->getY(), fighter->getDirection(), steps);
  }
  template <class Fighter>
  void mapMoveWithAngle(event::MoveEvent* moveEvent, Fighter* fighter, int steps) {
    int x = 0, y = 0;
    if (!walkStart(fighter->getX(), fighter->getY(), x, y, "mapMoveWithAngle")) return;
    moveWithMoveEvent(moveEvent, x, y, fighter->getDirection(), steps);
  }
  template <class Fighter>
  void fallDown(Fighter* fighter) {
    if (!fighter->getIsBeAttackFall()) return;
    int x = 0, y = 0;
    if (!walkStart(fighter->getX(), fighter->getY(), x, y, "fallDown")) return;
    setMoveEvent(static_cast<event::MoveEvent*>(fighter));
    move(x, y, 0, 0);
  }
  template <class Fighter>
  void adjustLivingAngle(Fighter* fighter) {
    int x = 0, y = 0;
    if (!walkStart(fighter->getX(), fighter->getY(), x, y, "adjustLivingAngle")) return;
    // the first report may reach the scripts, which may drop the fighter or this map: both stay
    // until the second walk is done
    FlightHold hold{this};
    if constexpr (std::is_base_of<engine::Ref, Fighter>::value) hold.add(fighter);
    setMoveEvent(static_cast<event::MoveEvent*>(fighter));
    const bool facing = fighter->getDirection();
    move(x, y, facing ? 0 : 1, 0);
    // the first report may have moved the fighter
    if (!walkStart(fighter->getX(), fighter->getY(), x, y, "adjustLivingAngle")) return;
    move(x, y, facing ? 1 : 0, 0);
  }

  Tile* getForeLayer() const { return m_foreLayer; }
  Tile* getDeadLayer() const { return m_deadLayer; }

 private:
  friend class event::MoveEvent;
  Map();

  // Scans the columns [first, last] from y + 8 down to y - 7; returns the blocked count.
  int sampleColumns(int first, int last, int y, std::vector<engine::Point>& samples) const;
  // The margin rule of moveWithAngle with the fighter's floating-point position.
  void walkWithMargins(float x, float y, bool right, int steps);
  // A number cut to an integer as script numbers are converted: truncated, the low 32 bits
  // kept, NaN and infinities 0.
  static int wholeNumber(float value);
  // The start of a fighter's walk: x and y as wholeNumber cuts them; false (with a log naming
  // who) when either is not finite.
  static bool walkStart(float x, float y, int& ix, int& iy, const char* who);

  Tile* m_foreLayer = nullptr;
  Tile* m_deadLayer = nullptr;
  event::MoveEvent* m_moveEvent = nullptr;
  std::vector<engine::Point> m_leftSamples;
  std::vector<engine::Point> m_rightSamples;
  Rectangle m_bounds;
  bool m_canDig = false;
};

}  // namespace logic
}  // namespace zef
