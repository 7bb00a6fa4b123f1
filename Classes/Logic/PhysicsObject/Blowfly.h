#pragma once

#include "Classes/Logic/Map/MoveEvent.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"

namespace zef {
namespace logic {

namespace message {
class TimeLineMessage;
}

// A flying carrier that moves a fighter through the air along a ballistic flight: each step it
// places the fighter at its own position and appends a move message to a timeline the scripts
// hand over; when it comes down the fighter falls onto the ground there, takes one walking step
// in its facing direction, and a stop message ends the sequence. It is a shell that only flies
// through startMove and, at the same time, the receiver of the terrain's fall and walk reports,
// which it turns into messages. It neither explodes, digs nor damages, and ignores kinds.
//
// Messages go straight to the end of the timeline's list (the frames of one carried flight never
// decrease). The fighter and the timeline are held for the length of startMove and forgotten
// afterwards; a map report outside a carried flight records nothing.
class Blowfly : public BombObject, public event::MoveEvent {
 public:
  Blowfly();
  ~Blowfly() override;

  // A new autoreleased carrier, or null when its set-up fails.
  static Blowfly* create();
  bool init() override;

  using BombObject::setBombInfo;
  void setBombInfo(BombInfo* kind) override { (void)kind; }
  void startMoving() override {}
  void bomb(engine::Array* fighters) override { (void)fighters; }
  void outSide() override {}
  void makeDamage(Living* living) override { (void)living; }

  // The whole carried flight from frame + 1 on. Before it the scripts place the carrier, give it
  // its map, its speed and its forces. Refused with a log without a fighter, timeline or map.
  virtual void startMove(Living* fighter, int frame, message::TimeLineMessage* timeline);
  virtual void makeNetDamage(Living* living) { (void)living; }
  virtual void setNetDamage(Living* living, int damage, bool critical, bool dead) {
    (void)living;
    (void)damage;
    (void)critical;
    (void)dead;
  }
  virtual void firePrepare(int count) { (void)count; }
  // The walk and fall reports of the map while the carrier is its receiver.
  void livingMove(int x, int y, float angle, int moveStep) override;
  void fallDown(int x, int y, float angle, int count) override;

  // The carrier's own walk of one step: only the terrain (one pixel 10 right of and 10 above the
  // carrier) and the map edge end it; both end the carried flight.
  using BombObject::moveTo;
  void moveTo(double targetX, double targetY);

  int getFrame() const { return m_frame; }

 private:
  // Lifts the point out of the terrain, pixel by pixel upward.
  int liftedY(int px, int py) const;
  // Places the fighter at the point with the angle and appends the message (MOVE or FALL).
  void report(int px, int py, float angle, bool fall);
  // Appends a move message for the fighter at its position, stamped with the current frame.
  void appendMove();

  float m_flightTime = 0.0f;
  Living* m_living = nullptr;                       // held during startMove
  int m_frame = 0;
  message::TimeLineMessage* m_timeline = nullptr;   // held during startMove
};

}  // namespace logic
}  // namespace zef
