#pragma once

#include <vector>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Physics.h"
#include "Classes/Logic/Rectangle.h"
#include "engine/base/Point.h"
#include "engine/base/WeakHandle.h"

namespace engine {
class Array;
}

namespace zef {

class AbstractGame;
class Living;
class TeamManager;

namespace logic {
class Map;
class TimeActionMessage;
}

// One axis of a shell's flight state.
struct EulerVector {
  double position = 0.0;
  double speed = 0.0;
  double acceleration = 0.0;
};

// A 3 x 3 matrix stored row by row; row vectors multiply from the left, so the third row holds a
// translation.
struct tagMatrix33 {
  double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// Sets the identity and returns m.
tagMatrix33& unitMatrix(tagMatrix33& m);
// Sets all nine values to 0.
void zeroMatrix(tagMatrix33& m);
// Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1); a in radians.
tagMatrix33 getAngleMatrix(double a);
// The product a x b.
tagMatrix33 matMul(const tagMatrix33& a, const tagMatrix33& b);

// Base of every shell: the flight state of one projectile and the physics all shell kinds share
// (launch, wind, gravity and air, the Euler step of 0.05, the walk along a step in 3-pixel
// detection points with the fighter, terrain and map-edge tests, the muzzle position). The
// subclasses run the flight loops; a flight runs at once on the main thread, one recorder frame
// per step. Map space: x to the right, y upward; angles in degrees, 0 right, 90 up.
//
// A shell owns none of the objects it points to (owner, game, map, team manager, kind); it
// knows its owner through a weak handle.
class BombObject : public Physics {
 public:
  // Any 32-bit value is a valid state to hold (scripts write the field); only these three act.
  enum BombState : unsigned int { Bomb_Move = 0, Bomb_Outside = 1, Bomb_Bomb = 2 };

  // Every flight loop ends after this many steps (100 s of flight), whatever the forces.
  static constexpr int kMaxFlightSteps = 2000;
  // The Euler step in seconds.
  static constexpr double kStepTime = 0.05;
  // Spacing of the detection points along a step, in pixels.
  static constexpr int kDetectionStep = 3;
  // The most detection points one segment gives (at the spacing of 3, a segment some 200 000
  // pixels long, beyond any map's diagonal).
  static constexpr int kMaxDetectionPoints = 65536;

  BombObject();
  ~BombObject() override;

  virtual double getMass() const { return m_mass; }
  virtual double getGravityFactor() const { return m_gravityFactor; }
  virtual double getWindFactor() const { return m_windFactor; }
  virtual double getAirFactor() const { return m_airFactor; }
  virtual engine::Point getBombPoint() const { return m_bombPoint; }
  virtual void setBombPoint(engine::Point point) { m_bombPoint = point; }
  // A copy of the kind, sharing its crater brush (a kind with defaults when the shell has none).
  virtual BombInfo getBombInfo() const;
  // Overwrites the kind the shell points to with the given values; its path and crater brush
  // stay its own. Refused with a log on a shell without a kind.
  virtual void setBombInfo(BombInfo kind);
  virtual EulerVector getEulerVectorX() const { return m_eulerX; }
  virtual void setEulerVectorX(EulerVector vector) { m_eulerX = vector; }
  virtual EulerVector getEulerVectorY() const { return m_eulerY; }
  virtual void setEulerVectorY(EulerVector vector) { m_eulerY = vector; }
  virtual float getDamageRate() const { return m_damageRate; }
  virtual void setDamageRate(float rate) { m_damageRate = rate; }
  // Keeps the kind (not retained) and takes its gravity, air and wind factors and its mass. A
  // mass of 0 or one that is not finite leaves the shell's mass, with a log.
  virtual void setBombInfo(BombInfo* kind);
  virtual void startMoving() {}
  virtual void stopMoving() {}
  // The collision walk from the current position to (x, y): sets m_state (and clears m_isLiving
  // at an end) and moves the shell; fighters may be null.
  virtual void moveTo(double x, double y, engine::Array* fighters);
  virtual void bomb(engine::Array* fighters) = 0;
  virtual void outSide() = 0;
  virtual void makeDamage(Living* living) { (void)living; }
  // Records the shell's creation in the game's timeline recorder (createBomb with the kind and
  // the launch angle).
  virtual void prepare();

  int getId() const { return m_id; }
  void setId(int id) { m_id = id; }
  // The shooter while it lives; null once it has been destroyed (the shell outlives it as a
  // fighter's current shell).
  Living* getOwner() const;
  void setOwner(Living* owner);
  // Whether the shell had a shooter that has been destroyed since.
  bool ownerGone() const { return m_owner.stored() != nullptr && m_owner.expired(); }
  AbstractGame* getGame() const { return m_game; }
  void setGame(AbstractGame* game) { m_game = game; }
  logic::Map* getMap() const { return m_map; }
  void setMap(logic::Map* map) { m_map = map; }
  TeamManager* getTeamManager() const { return m_teamManager; }
  void setTeamManager(TeamManager* manager) { m_teamManager = manager; }
  // The kind the shell was fired with (not retained).
  BombInfo* getBombInfo() { return m_bombInfo; }

  // Sets the Euler positions and the physics position.
  void setXY(double newX, double newY);
  void setSpeedXY(double speedX, double speedY);

  // wind force = wind x wind factor, gravity force = mass x gravity x gravity factor, air
  // resistance = air factor x air; accelerations are force / mass.
  void updateForceFactor(double air, double gravity, double wind);
  // The same with the game's air, gravity and wind (nothing, with a log, without a game).
  void updateForceFactor();
  // Launch speed force x (cos, sin) of the angle in degrees.
  void setForceAngle(double force, double angle);
  // One Euler step of 0.05 (the argument is not used); the new positions truncated toward zero.
  // The physics position is not changed.
  engine::Point computeNextPoint(double time);

  // The fighter test of one detection point: the first living fighter of the array whose body or
  // bomb rectangle meets the box ends the flight (m_isLiving false, Bomb_Bomb).
  void collidedObjects(Rectangle box, engine::Array* fighters);
  // Asks the scripts for the fighters ("game.getLivingList"), then ends the flight or flies on.
  void setBombState(BombState state);

  // Geometry, independent of any shell.
  static engine::Point getNextPointByX(int x1, int x2, int y1, int y2, int x);
  static engine::Point getNextPointByY(int x1, int x2, int y1, int y2, int y);
  // Appends the detection points of the segment; a step below 1, an end point that is not
  // finite or lies beyond the coordinate range, or a segment of more than kMaxDetectionPoints
  // points appends nothing and logs.
  static void getNeedDetectionPos(std::vector<engine::Point>& list, engine::Point from, engine::Point to,
                                  int step);
  static engine::Point getStartRunningOffsetPos(double angle);
  // The muzzle offset of a fighter: (+-30, 35) turned clockwise by its ground angle.
  static engine::Point getPlayerStartRunningOffsetPos(bool facingRight, double angle);

  // True for a point that flights can use: finite and well inside the 32-bit range (the hit
  // boxes moved to it stay in range).
  static bool isUsablePoint(double px, double py);
  // True, with a log naming who, for a step longer than the map's diagonal: no flight over the
  // map makes one (only a script-given speed or power does), and its detection points would
  // be counted in the hundreds of millions. Such a step ends the flight as out of the map.
  static bool isStepBeyondTheMap(const logic::Map* map, engine::Point from, engine::Point to, const char* who);


 protected:
  // The fighters of an array that the walk tests (Living objects, in array order).
  static void collectFighters(engine::Array* fighters, std::vector<Living*>& out);
  // The fighter test against a prepared list.
  void collideWith(const Rectangle& box, const std::vector<Living*>& fighters);
  // The physics position only (the Euler state is the integrator's own).
  void placeAt(float px, float py) { Physics::setXY(px, py); }
  // Whether the flight has what it needs (map, game with its recorder, kind); logs the missing
  // part.
  bool readyToFly(const char* who) const;
  // The game's timeline recorder, or null.
  logic::TimeActionMessage* recorder() const;
  // In an online game, the "step" of the first record of the owner's damage-list group for this
  // shell (0 without one); 0 in a stand-alone game.
  int serverStepCount() const;
  // Whether a bomb point was handed over (not (-1, -1)).
  bool hasBombPoint() const { return m_bombPoint != engine::Point(-1.0f, -1.0f); }
  // Ends a flight as out of the map (m_state, m_isLiving, outSide), with the reason logged.
  void endOutside(const char* who, const char* reason);

  // The shooter's team number, 0 without a living shooter.
  int ownerTeam() const;

  int m_id = 0;
  engine::WeakHandle<Living> m_owner;  // not owned
  double m_mass = 10.0;
  double m_gravityFactor = 70.0;
  double m_windFactor = 240.0;
  double m_airFactor = 1.0;
  double m_windForce = 0.0;
  double m_gravityForce = 0.0;
  double m_airResistance = 0.0;
  double m_angleOfFire = 0.0;
  double m_force = 0.0;
  TeamManager* m_teamManager = nullptr;  // not owned
  AbstractGame* m_game = nullptr;        // not owned
  logic::Map* m_map = nullptr;           // not owned
  engine::Point m_bombPoint{-1.0f, -1.0f};
  BombInfo* m_bombInfo = nullptr;  // not owned
  EulerVector m_eulerX;
  EulerVector m_eulerY;
  float m_damageRate = 1.0f;

 public:
  // The flight state; the scripts read and write it.
  BombState m_state = Bomb_Move;
};

}  // namespace zef
