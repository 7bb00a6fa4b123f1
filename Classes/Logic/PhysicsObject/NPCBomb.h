#pragma once

#include "Classes/Logic/PhysicsObject/BombObject.h"

namespace engine {
class Array;
}

namespace zef {
namespace logic {

// The shell of ranged monster attacks, with its own flight, explosion and damage. In a
// stand-alone battle the damage is computed here (the fighters within the kind's hurt radius
// that are not of the shooter's team); online it comes from the shooter's damage list. Every
// event is recorded in the game's timeline recorder. One shell may fly several times: reset()
// before each flight.
//
// Ownership: the collision list is held with a reference; owner, game, map and kind are not
// owned (the flight holds them while it runs).
class NPCBomb : public BombObject {
 public:
  // The flight time in seconds the flight ends at (with the step of 0.04 s: 151 steps).
  static constexpr float kFlightSeconds = 6.0f;
  static constexpr float kFlightStep = 0.04f;

  NPCBomb();
  ~NPCBomb() override;

  using BombObject::setBombInfo;
  // Keeps the kind only: the shell keeps its default mass and factors.
  void setBombInfo(BombInfo* kind) override;
  // The whole flight (needs kind, owner, id, game with its recorder, map, position, forces and
  // launch); one without map, game or kind logs and does not fly.
  void startMoving() override;
  // The explosion with the fighters the flight was tested against (null: none).
  void bomb(engine::Array* livings) override;
  void outSide() override;
  // The native damage of this shell to the target.
  void makeDamage(Living* target) override;
  // The server's damage (the target's server hurt and critical value) to the target.
  virtual void makeNetDamage(Living* target);
  virtual void setNetDamage(Living* target, int damage, bool critical, bool flag);
  // Records the creation of n shells.
  virtual void firePrepare(int n);

  // Flight state 0, flying, position, speed and acceleration 0, flight time 0.
  void reset();
  // Held with a reference; null clears.
  void setCollisionArr(engine::Array* livings);
  engine::Array* getCollisionArr() const { return m_collisionArr; }
  float getFlightTime() const { return m_flightTime; }
  Living* getNetTarget() const { return m_netTarget; }
  int getNetDamage() const { return m_netDamage; }
  bool getNetCritical() const { return m_netCritical; }
  bool getNetFlag() const { return m_netFlag; }

 private:
  // The explosion's end of a flight: at the bomb point when one is set, then bomb.
  void explodeAt(engine::Array* livings);
  // Tells the scripts of the status effect of resource 1 on the target (both damage paths).
  void setEffectStatus(Living* target);
  // Lowers a self hit to blood - 1, applies it; then the death or the state report. A target
  // that died is told by its living flag when byFlag, else by takeDamage's answer.
  void applyDamage(Living* shooter, Living* target, int damage, bool byFlag);

  engine::Array* m_collisionArr = nullptr;  // retained
  float m_flightTime = 0.0f;
  Living* m_netTarget = nullptr;  // not owned; stored for the scripts
  int m_netDamage = 0;
  bool m_netCritical = false;
  bool m_netFlag = false;
};

}  // namespace logic
}  // namespace zef
