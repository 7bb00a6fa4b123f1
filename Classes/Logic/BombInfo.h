#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace zef {

namespace logic {
class Tile;
}

// One kind of shell: a row of the game data's table BulletData (physics factors, damage, crater
// brush, sounds and picture ids), read once at construction and read-only afterwards except for
// the hurt radius and the dig flag.
//
// The kind loaded by BombInfo(id) owns its crater brush and deletes it once. A copy (the shells
// hand kinds around by value) shares the brush of the kind it was copied from and never frees
// it; it is valid while that kind lives. Assigning one kind to another copies every value except
// the path and the crater brush, which stay the target's own.
class BombInfo : public engine::Ref {
 public:
  // Loads the kind of the id through UtilityDB; an id the table lacks loads 381 instead.
  explicit BombInfo(int id);
  BombInfo(const BombInfo& other);
  BombInfo& operator=(const BombInfo& other);
  ~BombInfo() override;

  // The fallback kind loaded for an id that the table lacks.
  static constexpr int kFallbackId = 381;

  virtual int getBombResourceId() const { return m_bombResourceId; }
  virtual std::string getPath() const { return m_path; }
  virtual float getGravityFactor() const { return m_gravityFactor; }
  virtual float getWindFactor() const { return m_windFactor; }
  virtual float getAirFactor() const { return m_airFactor; }
  virtual float getMass() const { return m_mass; }
  virtual int getThrewID() const { return m_threwID; }
  virtual int getExplodeID() const { return m_explodeID; }
  virtual int getCraterID() const { return m_craterID; }
  virtual int getGranuleID() const { return m_granuleID; }
  virtual double getHurt() const { return m_hurt; }
  virtual float getHurtRadius() const { return m_hurtRadius; }
  virtual void setHurtRadius(float radius) { m_hurtRadius = radius; }
  // No column fills it.
  virtual float getGravity() const { return m_gravity; }
  virtual int getBombQuantity() const { return m_bombQuantity; }
  virtual int getBombType() const { return m_bombType; }
  virtual float getDelay() const { return m_delay; }
  virtual std::string getLaunchVoice() const { return m_launchVoice; }
  virtual std::string getExplodeVoice() const { return m_explodeVoice; }
  virtual bool getIsCrater() const { return m_isCrater; }
  virtual bool getIsRotate() const { return m_isRotate; }
  virtual bool getisCanDig() const { return m_isCanDig; }
  virtual void setisCanDig(bool canDig) { m_isCanDig = canDig; }
  virtual int getMotionType() const { return m_motionType; }
  virtual std::string getOffsetLeft() const { return m_offsetLeft; }
  virtual std::string getOffsetRight() const { return m_offsetRight; }

  // The crater brush for Map::dig, or null (no craters, or the picture did not load).
  logic::Tile* getCraterTile() const { return m_craterTile; }

 protected:
  friend class BombObject;  // a shell without a kind hands out a kind with defaults
  // A kind with every value at its default and no brush (for kinds made in code).
  BombInfo();

  int m_bombResourceId = 0;
  std::string m_path;
  float m_gravityFactor = 0.0f;
  float m_windFactor = 0.0f;
  float m_airFactor = 0.0f;
  float m_mass = 0.0f;
  int m_threwID = 0;
  int m_explodeID = 0;
  int m_craterID = 0;
  int m_granuleID = 0;
  double m_hurt = 0.0;
  float m_hurtRadius = 0.0f;
  float m_gravity = 0.0f;
  int m_bombQuantity = 0;
  int m_bombType = 0;
  float m_delay = 0.0f;
  std::string m_launchVoice;
  std::string m_explodeVoice;
  bool m_isCrater = false;
  bool m_isRotate = false;
  bool m_isCanDig = true;
  int m_motionType = 0;
  std::string m_offsetLeft;
  std::string m_offsetRight;
  logic::Tile* m_craterTile = nullptr;
  bool m_ownsCraterTile = false;

 private:
  void load(int id);
  void copyValues(const BombInfo& other);
};

}  // namespace zef
