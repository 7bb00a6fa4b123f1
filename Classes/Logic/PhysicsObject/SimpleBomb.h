#pragma once

#include "Classes/Logic/PhysicsObject/BombObject.h"

namespace zef {

// The ordinary shell. Its flight runs at once: per step the recorder's frame advances, the next
// Euler point is computed, the way there is tested for fighters (asked of the scripts), terrain
// and the map edge, and the position is recorded. At the end it records leaving the map or hands
// itself to the scripts ("SimpleBomb.bomb"), whose business the crater and the damage are. In an
// online game the shell flies the server's step count and explodes at the server's point
// without tests.
class SimpleBomb : public BombObject {
 public:
  SimpleBomb();
  ~SimpleBomb() override;

  using BombObject::setBombInfo;
  void setBombInfo(BombInfo* kind) override;
  // The whole flight; needs the set-up (kind, owner, id, game, map, position, forces, launch
  // speed) and prepare(). A shell without map, game or kind logs and does not fly.
  void startMoving() override;
  // Hands the shell to the scripts: "SimpleBomb.bomb" with {"bomb.object" = this shell}.
  void bomb(engine::Array* fighters) override;
  // Records the shell leaving the map.
  void outSide() override;
  void makeDamage(Living* living) override { (void)living; }

  virtual int getHurtPlayerNum() const { return m_hurtPlayerNum; }
  virtual void setHurtPlayerNum(int count) { m_hurtPlayerNum = count; }
  virtual int getHurtLivingNum() const { return m_hurtLivingNum; }
  virtual void setHurtLivingNum(int count) { m_hurtLivingNum = count; }
  // Flies the shell without recording and counts: k + 1 for a shell that explodes after k
  // steps, 0 for one that leaves the map (or reaches the step bound).
  virtual int bombMoveFrame();

  // The script type name the shell is handed over under.
  static constexpr const char* kScriptTypeName = "zef::SimpleBomb";

 protected:
  // A new empty array (the caller releases it) that the scripts fill with the fighters the shell
  // can hit: "game.getOtherLivingList" in a stand-alone battle of game type 21 when allowed,
  // "game.getLivingList" otherwise.
  engine::Array* askFighters(bool otherListInTeamBattles);
  // The server's end of a flight: at the bomb point when one is set, then bomb.
  void serverEnd();

  float m_flightTime = 0.0f;
  int m_hurtPlayerNum = 0;
  int m_hurtLivingNum = 0;
};

}  // namespace zef
