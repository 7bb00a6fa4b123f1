#pragma once

#include <vector>

#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "engine/base/Point.h"

namespace zef {

// The shell of the flying prop: it carries its owner to where it lands. It stops only at the
// terrain or at the fighters' map bounds (20 pixels from a side, or the bottom), never at
// fighters; it remembers the points it stopped at, and when it lands it moves its owner there,
// or back along its trail to the last place with a free 30 x 30 room, and lets the owner fall.
// It never digs. A shell without an owner records its landing and moves nobody.
class CPropsFlyObject : public BombObject {
 public:
  CPropsFlyObject();
  ~CPropsFlyObject() override;

  // The whole flight; needs the set-up and prepare(). Without map, game or kind it logs and
  // does not fly.
  void startMoving() override;
  // The landing (the array is not used).
  void bomb(engine::Array* fighters) override;
  // Records leaving the map.
  void outSide() override;

  // Records the position.
  virtual void bombMove();
  // The terrain walk of one step (no fighter test; m_isLiving is not changed).
  using BombObject::moveTo;
  virtual void moveTo(int targetX, int targetY);
  virtual bool getIsBomb() const { return m_isBomb; }
  virtual void setIsBomb(bool landed) { m_isBomb = landed; }

  const std::vector<engine::Point>& getTrail() const { return m_trail; }
  bool getCarries() const { return m_carries; }

  // The free room looked for around a landing point: 30 x 30, centred horizontally, upward.
  static constexpr int kRoomSize = 30;

 private:
  bool m_isBomb = false;
  bool m_carries = false;
  std::vector<engine::Point> m_trail;
};

}  // namespace zef
