#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/Player/Prop.h"
#include "engine/base/Point.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

namespace zef {

class AbstractGame;
class BombInfo;
class BombObject;
class TeamManager;

namespace logic {
class Map;
namespace ai {
class AutoAim;
}
}  // namespace logic

// The human fighter: a weapon with its shell kinds from the game data, five built-in props, the
// prop-id lists the scripts keep for the battle, an aim solver, and the game, map and team
// manager it fights in. A shot is simulated at once and recorded as one timeline; walks and
// falls spend energy; damage raises anger.
//
// Ownership: the prop-id lists, the aim solver, m_bombInfo, the flight-prop and frozen shell
// kinds and the special-bomb array belong to the fighter; the game, map and team manager do not.
class Player : public Living {
 public:
  // Any int is a valid value to hold (scripts pass the number); unknown ones fire plain shells.
  enum FireType : int { Fire_Bomb_Com = 0, Fire_Bomb_Fly = 1, Fire_Bomb_Guide = 2, Fire_Bomb_Ice = 3 };

  Player();
  ~Player() override;
  // A new fighter the caller owns (not autoreleased).
  static Player* create();

  virtual int getIsLocked() const { return m_isLocked; }
  virtual void setIsLocked(int locked) { m_isLocked = locked; }
  virtual bool getIsGuide() const { return m_isGuide; }
  virtual void setIsGuide(bool guide) { m_isGuide = guide; }
  // The list setters take over the given list and free the one they replace.
  virtual std::vector<int>* getVecHasUseProps() const { return m_vecHasUseProps; }
  virtual void setVecHasUseProps(std::vector<int>* list);
  virtual std::vector<int>* getVecCannotUseProps() const { return m_vecCannotUseProps; }
  virtual void setVecCannotUseProps(std::vector<int>* list);
  virtual std::vector<int>* getVecOneTimesProps() const { return m_vecOneTimesProps; }
  virtual void setVecOneTimesProps(std::vector<int>* list);
  virtual logic::ai::AutoAim* getAiClac() const { return m_aiClac; }
  virtual void setAiClac(logic::ai::AutoAim* solver);
  virtual int getDamageHurt() const { return m_damageHurt; }
  virtual void setDamageHurt(int hurt) { m_damageHurt = hurt; }
  // A shot recorded into the timeline the caller opened and will submit.
  virtual void fire2(float angle, float force, std::vector<engine::Point>* points, int extra);
  virtual void initOneTimesProps() {}
  // Items: engine dictionaries with engine integers "type", "sex" and the string "showPath".
  virtual void createLivingAvatar(bool flip, engine::Array* items, int hideFlags);
  virtual void createLivingAvatar2(bool flip, int playerIndex, int extra);

  // ---- set-up -------------------------------------------------------------------------------
  void setGame(AbstractGame* game) { m_game = game; }
  AbstractGame* getGame() const { return m_game; }
  // Stores the map and becomes its walk receiver.
  void setMap(logic::Map* map);
  logic::Map* getMap() const { return m_map; }
  void setTeamManager(TeamManager* manager) { m_teamManager = manager; }
  TeamManager* getTeamManager() const { return m_teamManager; }
  // Hands game, map, weapon, team manager and the arms angles to the aim solver (which becomes
  // the map's walk receiver).
  void setAutoAim();
  // The weapon's shell kinds from the goods data ("property4", or GOLD's "bomb" when
  // fromWeaponTable) and its elevation range.
  void loadBombInfo(int goodsId, bool fromWeaponTable);
  // Appends BombInfo(id) to the special bombs; 0 does nothing.
  void addSpecialBomb(int id);
  int getBombType() const { return 0; }
  engine::Array* getSpecialBombs() const { return m_specialBombs; }
  BombInfo* getBombFlyInfo() const { return m_bombFlyInfo; }
  BombInfo* getBombIceInfo() const { return m_bombIceInfo; }
  engine::Point getBaseElevation() const { return m_baseElevation; }
  int getHighestPropCost() const { return m_highestPropCost; }

  // ---- props --------------------------------------------------------------------------------
  void initProps();
  // Index 0 to 4; any other gives none.
  Prop* getPropByIndex(int index) const;
  // Adds the blood of a blood prop when unlocked and the energy suffices; never spends energy.
  void useProps(Prop* prop);
  // The scripts' answer whether the prop may be used (the array is not used).
  int IsCanUseTheProps(int propsId, engine::Array* unused);
  // Below the highest prop cost the scripts are told to refresh the props.
  void checkThePropsStatus();
  void freshStartPropsStatus() {}
  void useSkill() {}
  void queryState() {}

  // ---- firing -------------------------------------------------------------------------------
  // A whole shot with its own timeline; the game's recording flag is lowered at the end.
  void fire(float angle, float force, int skill, int extra) override;
  FireType getBombFireType();
  // The shell kind of the weapon in use, as the scripts answer; none otherwise.
  BombInfo* getCurrentUserBombInfo() override;
  void createOneBomb(int bombId, int index, float force, float angle, FireType fireType);
  void CreateTridaicBomb(int unused, int& counter, float force, float angle, int mode, FireType fireType);
  // The three shells in the order of their trial flight length (shortest first, stable).
  void CreateTridaicBomb(int unused, int& counter, const std::vector<std::map<std::string, float>>& shells,
                         FireType fireType);
  // The frame count of a trial flight with m_bombInfo.
  int adjustBombFrame(float force, float angle);

  // ---- damage, movement, turns ------------------------------------------------------------
  int hurt(Living* target, int hurtNum) override;
  bool takeDamage(int damage) override;
  void addBlood(int n);
  void reduceBlood(int n);
  void die();
  void addAnger(int n);
  void move(int x, int y, float angle, int moveStep) override;
  void fallDown(int x, int y, float angle, int fallCount) override;
  void moveToRight(bool right, int steps) override;
  void pass() override;
  void reset() override;
  void UpdatePlayerInfo() override;
  void attack() override {}
  void collideObjects(engine::Array* objects) override { (void)objects; }
  void turnBegin() override {}
  void initLivingData() override {}

  // Script variables.
  BombInfo* m_assistantInfo = nullptr;
  float m_aimAngle = 15.0f;
  float m_shootAngle = 0.0f;
  float m_shootMinAngle = 15.0f;
  float m_shootMaxAngle = 65.0f;

 protected:
  // Shooting angles relative to the ground under the fighter, for the body angle a.
  void followGround(float a);
  // The effect-status answer (a new dictionary the caller releases).
  engine::Dictionary* queryEffectStatus();
  // The start of fire and fire2: the random angle offset (stand-alone), the facing change told
  // to the scripts, the shells' target points (the given ones, else the fire points).
  void beginShot(float& angle, const std::vector<engine::Point>* points);
  // The unique-skill message when the status says so, one frame on, anger spent.
  void useUniqueSkill(engine::Dictionary* status, int value);
  // The shells of a shot as the status says, then the merge of the branch.
  void fireShells(float angle, float force, engine::Dictionary* status);
  // Where the server says this fighter comes to rest after the shell being applied to it: the
  // first record for it in the shell's group of the owner's damage list (the aim solver
  // follows); no record, or a shooter that is gone (logged), leaves the position.
  void landAtServerPoint();
  // Makes the game's current action this fighter's.
  logic::IAction* takeGameAction();
  // Holds the fighter, its game, its map and its current shell: taken by an operation that calls
  // the scripts (which may release any of them) and goes on using them afterwards.
  FlightHold holdForScripts();

  int m_isLocked = 0;
  bool m_isGuide = false;
  std::vector<int>* m_vecHasUseProps;
  std::vector<int>* m_vecCannotUseProps;
  std::vector<int>* m_vecOneTimesProps;
  logic::ai::AutoAim* m_aiClac;
  int m_damageHurt = 0;
  BombInfo* m_bombFlyInfo = nullptr;
  BombInfo* m_bombIceInfo = nullptr;
  engine::Array* m_specialBombs = nullptr;
  engine::Point m_baseElevation;
  int m_highestPropCost = 0;
  AbstractGame* m_game = nullptr;         // not owned
  logic::Map* m_map = nullptr;            // not owned
  TeamManager* m_teamManager = nullptr;   // not owned
  Prop* m_props[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

 private:
  void replaceList(std::vector<int>*& slot, std::vector<int>* list);
};

// True when a's id is smaller than b's.
bool cmpByLivingId(Living* a, Living* b);

}  // namespace zef
