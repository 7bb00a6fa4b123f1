#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace zef {

// One kind of shell (a row of the game data's BulletData table). This holds the values the
// battle reports copy into shell messages; loading a kind is completed with the shell kinds.
class BombInfo : public engine::Ref {
 public:
  ~BombInfo() override;

  virtual int getBombResourceId() const { return m_bombResourceId; }
  virtual int getThrewID() const { return m_threwID; }
  virtual int getExplodeID() const { return m_explodeID; }
  virtual int getCraterID() const { return m_craterID; }
  virtual int getGranuleID() const { return m_granuleID; }
  virtual std::string getLaunchVoice() const { return m_launchVoice; }
  virtual std::string getExplodeVoice() const { return m_explodeVoice; }
  virtual bool getIsRotate() const { return m_isRotate; }
  virtual bool getisCanDig() const { return m_isCanDig; }
  virtual void setisCanDig(bool canDig) { m_isCanDig = canDig; }
  virtual int getMotionType() const { return m_motionType; }

 protected:
  // A kind with every value at its default (for the loaders).
  BombInfo();

  int m_bombResourceId = 0;
  int m_threwID = 0;
  int m_explodeID = 0;
  int m_craterID = 0;
  int m_granuleID = 0;
  std::string m_launchVoice;
  std::string m_explodeVoice;
  bool m_isRotate = false;
  bool m_isCanDig = true;
  int m_motionType = 0;
};

}  // namespace zef
