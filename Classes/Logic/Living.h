#pragma once

#include "Classes/Logic/Map/MoveEvent.h"
#include "Classes/Logic/Physics.h"

namespace zef {

class BombObject;

namespace logic {
namespace message {
class UpdatePlayerInfoMessage;
}
}  // namespace logic

// Base of every fighter: a physics object with the fighter's battle state. This holds the
// state the battle reports read; the fighter's full interface is completed with the fighters.
class Living : public Physics, public logic::event::MoveEvent {
 public:
  enum LivingKind { Loc_Player = 0, Net_Player = 1, AI_Player = 2, Enemy_Npc = 3 };

  Living();
  ~Living() override;

  virtual int getId() const { return m_id; }
  virtual void setId(int id) { m_id = id; }
  virtual int getMaxBlood() const { return m_maxBlood; }
  virtual void setMaxBlood(int blood) { m_maxBlood = blood; }
  virtual int getCurrentBlood() const { return m_currentBlood; }
  virtual void setCurrentBlood(int blood) { m_currentBlood = blood; }
  virtual bool getDirection() const { return m_direction; }
  virtual void setDirection(bool facingRight) { m_direction = facingRight; }
  virtual int getAnger() const { return m_anger; }
  virtual void setAnger(int anger) { m_anger = anger; }
  virtual int getMaxEnergy() const { return m_maxEnergy; }
  virtual void setMaxEnergy(int energy) { m_maxEnergy = energy; }
  virtual int getArmsMinAngle() const { return m_armsMinAngle; }
  virtual void setArmsMinAngle(int angle) { m_armsMinAngle = angle; }
  virtual int getArmsMaxAngle() const { return m_armsMaxAngle; }
  virtual void setArmsMaxAngle(int angle) { m_armsMaxAngle = angle; }
  virtual int getAtkDamage() const { return m_atkDamage; }
  virtual void setAtkDamage(int damage) { m_atkDamage = damage; }
  virtual BombObject* getCurRunBomb() const { return m_curRunBomb; }
  virtual void setCurRunBomb(BombObject* shell) { m_curRunBomb = shell; }

  virtual LivingKind getKind() const { return m_kind; }
  virtual void setKind(LivingKind kind) { m_kind = kind; }

  // Current energy (action points).
  int getEnergy() const { return m_energy; }
  void setEnergy(int energy) { m_energy = energy; }

  // A new UPDATE_PLAYER message with the fighter's state (the caller owns it); reports the
  // attack damage once (then 0) and lets the scripts fill the message's info dictionary
  // ("game.updateLivingDicInfo").
  logic::message::UpdatePlayerInfoMessage* getPlayerInfo();

 protected:
  int m_id = 0;
  int m_maxBlood = 600;
  int m_currentBlood = 600;
  bool m_direction = false;
  int m_anger = 0;
  int m_maxEnergy = 0;
  int m_armsMinAngle = 20;
  int m_armsMaxAngle = 65;
  int m_atkDamage = 0;
  BombObject* m_curRunBomb = nullptr;  // not owned
  int m_energy = 0;
  LivingKind m_kind = Loc_Player;
};

}  // namespace zef
