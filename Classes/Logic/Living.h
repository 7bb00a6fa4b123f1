#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Classes/Logic/Map/MoveEvent.h"
#include "Classes/Logic/Physics.h"
#include "engine/base/Point.h"

class Avatar;

namespace engine {
class Array;
class Node;
}  // namespace engine

namespace zef {

class BombInfo;
class BombObject;

namespace logic {
class IAction;
namespace message {
class UpdatePlayerInfoMessage;
}
}  // namespace logic

// Base of every fighter (player, network player, AI player, monster): a physics object that
// also receives the results of terrain walks and falls. It holds the fighter's battle state, the
// data the scripts hand over from the server for the current shot (fire points, shell target
// points, the three-way fire sequence, the per-shell damage records), the avatar pictures, and
// the operations every fighter kind implements.
//
// Ownership: the lists and texts belong to the fighter; the three avatar pictures, the shell in
// flight and the weapon's shell kind (m_bombInfo) are held with one reference each; the action is
// not owned. The move handler id belongs to the fighter (removed when replaced and with the
// fighter).
class Living : public Physics, public logic::event::MoveEvent {
 public:
  enum LivingKind : int { Loc_Player = 0, Net_Player = 1, AI_Player = 2, Enemy_Npc = 3 };

  // A damage record: "playerId", "damage", "isPowerUp", "isDie", "step", "x", "y", "playerX",
  // "playerY". Group i of the damage list holds the records of shell i of the current shot.
  using DamageRecord = std::map<std::string, int>;
  using DamageGroup = std::vector<DamageRecord>;
  using DamageList = std::vector<DamageGroup>;

  Living();
  ~Living() override;

  // ---- state accessors -------------------------------------------------------------------
  virtual int getId() const { return m_id; }
  virtual void setId(int id) { m_id = id; }
  virtual int getMaxBlood() const { return m_maxBlood; }
  virtual void setMaxBlood(int blood) { m_maxBlood = blood; }
  virtual int getCurrentBlood() const { return m_currentBlood; }
  virtual void setCurrentBlood(int blood) { m_currentBlood = blood; }
  virtual int getTeamNumber() const { return m_teamNumber; }
  virtual void setTeamNumber(int team) { m_teamNumber = team; }
  virtual int getTeamQuene() const { return m_teamQuene; }
  virtual void setTeamQuene(int queue) { m_teamQuene = queue; }
  // true = facing right
  virtual bool getDirection() const { return m_direction; }
  virtual void setDirection(bool facingRight) { m_direction = facingRight; }
  virtual int getGrade() const { return m_grade; }
  virtual void setGrade(int grade) { m_grade = grade; }
  virtual int getExperience() const { return m_experience; }
  virtual void setExperience(int experience) { m_experience = experience; }
  virtual int getTurnNumber() const { return m_turnNumber; }
  virtual void setTurnNumber(int turn) { m_turnNumber = turn; }
  virtual int getForzenTime() const { return m_forzenTime; }
  virtual void setForzenTime(int time) { m_forzenTime = time; }
  virtual int getHideTime() const { return m_hideTime; }
  virtual void setHideTime(int time) { m_hideTime = time; }
  virtual double getDelay() const { return m_delay; }
  virtual void setDelay(double delay) { m_delay = delay; }
  virtual double getFixedDelay() const { return m_fixedDelay; }
  virtual void setFixedDelay(double delay) { m_fixedDelay = delay; }
  virtual double getBamage() const { return m_bamage; }
  virtual void setBamage(double damage) { m_bamage = damage; }
  virtual double getGuard() const { return m_guard; }
  virtual void setGuard(double guard) { m_guard = guard; }
  virtual double getAttack() const { return m_attack; }
  virtual void setAttack(double attack) { m_attack = attack; }
  virtual double getDefence() const { return m_defence; }
  virtual void setDefence(double defence) { m_defence = defence; }
  virtual double getAgility() const { return m_agility; }
  virtual void setAgility(double agility) { m_agility = agility; }
  virtual double getLucky() const { return m_lucky; }
  virtual void setLucky(double lucky) { m_lucky = lucky; }
  virtual bool getIgnoreArmor() const { return m_ignoreArmor; }
  virtual void setIgnoreArmor(bool ignore) { m_ignoreArmor = ignore; }
  virtual bool getControlable() const { return m_controlable; }
  virtual void setControlable(bool controlable) { m_controlable = controlable; }
  virtual bool getFrozenable() const { return m_frozenable; }
  virtual void setFrozenable(bool frozenable) { m_frozenable = frozenable; }
  virtual int getAnger() const { return m_anger; }
  virtual void setAnger(int anger) { m_anger = anger; }
  virtual int getMaxAnger() const { return m_maxAnger; }
  virtual void setMaxAnger(int anger) { m_maxAnger = anger; }
  virtual int getMaxEnergy() const { return m_maxEnergy; }
  virtual void setMaxEnergy(int energy) { m_maxEnergy = energy; }
  virtual int getArmsMinAngle() const { return m_armsMinAngle; }
  virtual void setArmsMinAngle(int angle) { m_armsMinAngle = angle; }
  virtual int getArmsMaxAngle() const { return m_armsMaxAngle; }
  virtual void setArmsMaxAngle(int angle) { m_armsMaxAngle = angle; }
  virtual int getDamageRate() const { return m_damageRate; }
  virtual void setDamageRate(int rate) { m_damageRate = rate; }
  virtual double getCritRate() const { return m_critRate; }
  virtual void setCritRate(double rate) { m_critRate = rate; }
  virtual double getDodge() const { return m_dodge; }
  virtual void setDodge(double dodge) { m_dodge = dodge; }
  virtual int getNetCrit() const { return m_netCrit; }
  virtual void setNetCrit(int crit) { m_netCrit = crit; }
  virtual int getAtkDamage() const { return m_atkDamage; }
  virtual void setAtkDamage(int damage) { m_atkDamage = damage; }
  virtual bool getIsMoveNeedAp() const { return m_isMoveNeedAp; }
  virtual void setIsMoveNeedAp(bool needs) { m_isMoveNeedAp = needs; }
  virtual int getNetHurt() const { return m_netHurt; }
  virtual void setNetHurt(int hurt) { m_netHurt = hurt; }
  virtual bool getIsBoy() const { return m_isBoy; }
  virtual void setIsBoy(bool boy) { m_isBoy = boy; }
  virtual bool getIsBeAttackFall() const { return m_isBeAttackFall; }
  virtual void setIsBeAttackFall(bool falls) { m_isBeAttackFall = falls; }
  // The shell whose explosion is being applied to this fighter; retained while held.
  virtual BombObject* getCurRunBomb() const { return m_curRunBomb; }
  virtual void setCurRunBomb(BombObject* shell);
  virtual bool getIsControlPlayer() const { return m_isControlPlayer; }
  virtual void setIsControlPlayer(bool control) { m_isControlPlayer = control; }
  // The avatar pictures (retained while held; setting the held one changes nothing).
  virtual engine::Node* getAvatarHead() const { return m_avatarHead; }
  virtual void setAvatarHead(engine::Node* picture);
  virtual engine::Node* getAvatarLeftTop() const { return m_avatarLeftTop; }
  virtual void setAvatarLeftTop(engine::Node* picture);
  virtual engine::Node* getAvatarGaryHead() const { return m_avatarGaryHead; }
  virtual void setAvatarGaryHead(engine::Node* picture);
  virtual std::string getLivingName() const { return m_livingName; }
  virtual void setLivingName(const std::string& name) { m_livingName = name; }
  virtual std::string getLivingUnion() const { return m_livingUnion; }
  virtual void setLivingUnion(const std::string& name) { m_livingUnion = name; }
  virtual int getLivingLevel() const { return m_livingLevel; }
  virtual void setLivingLevel(int level) { m_livingLevel = level; }
  // Bits 8 head, 4 glasses, 2 set, 1 wing (as Avatar::setHideEquipment).
  virtual int getAvatarHideData() const { return m_avatarHideData; }
  virtual void setAvatarHideData(int flags) { m_avatarHideData = flags; }

  // A new autoreleased battle avatar (mirrored when flip is true) of the fighter's sex,
  // weapon taken off. Items (engine dictionaries of integers "cur_pos", "type", "sex" and the
  // string "showPath") with a negative "cur_pos" are put on the avatar held as AvatarLeftTop.
  // Null (with a log) when the avatar cannot be made.
  virtual Avatar* createOwnerLivingAvatar(bool flip, engine::Array* items);

  virtual LivingKind getKind() const { return m_kind; }
  virtual void setKind(LivingKind kind) { m_kind = kind; }

  // Target point of each shell of the current shot, by shell index.
  virtual std::vector<engine::Point> getVecBombPoint() const { return m_vecBombPoint; }
  virtual void setVecBombPoint(const std::vector<engine::Point>& points) { m_vecBombPoint = points; }
  // Server codes of the shells of a three-way shot.
  virtual std::vector<int> getVecTridaicFireSeq() const { return m_vecTridaicFireSeq; }
  virtual void setVecTridaicFireSeq(const std::vector<int>& sequence);

  // The shell kind of the current user weapon; none here.
  virtual BombInfo* getCurrentUserBombInfo() { return nullptr; }
  virtual void createLivingAvatar(bool flip, engine::Array* items);

  // ---- what every fighter kind does --------------------------------------------------------
  virtual void move(int x, int y, float angle, int moveStep) = 0;
  virtual void attack() = 0;
  // The end of a terrain fall.
  void fallDown(int x, int y, float angle, int fallCount) override = 0;
  virtual void moveToRight(bool right, int steps) = 0;
  virtual void collideObjects(engine::Array* objects) = 0;
  virtual void fire(float angle, float force, int skill, int extra) = 0;
  virtual void pass() = 0;
  // 100 here.
  virtual int hurt(Living* target, int hurtNum);
  virtual void fall();
  // True when the fighter died.
  virtual bool takeDamage(int damage) = 0;
  virtual void turnBegin() = 0;
  virtual void UpdatePlayerInfo() = 0;
  virtual void initLivingData();
  // The end of a terrain walk: the fighter's own move.
  void livingMove(int x, int y, float angle, int moveStep) override;
  virtual void reset();

  // ---- per-shot data -----------------------------------------------------------------------
  void addFirePoint(const engine::Point& point) { m_firePoints.push_back(point); }
  void clearFirePoints() { m_firePoints.clear(); }
  const std::vector<engine::Point>& getFirePoints() const { return m_firePoints; }
  void addVecTridaicFireSeq(int code) { m_vecTridaicFireSeq.push_back(code); }
  void clearVecTridaicFireSeq() { m_vecTridaicFireSeq.clear(); }

  // Appends a record to group index (-1: to a new group); returns the group's index. An index
  // that is neither -1 nor an existing group is refused with a log: -1, the list unchanged.
  int addDamageList(int index, int playerId, int damage, int isPowerUp, bool isDie, int step,
                    int x, int y, int playerX, int playerY);
  void clearDamageList() { m_damageList.clear(); }
  const DamageList& getDamageList() const { return m_damageList; }

  // A new UPDATE_PLAYER message with the fighter's state (the caller owns it); reports the
  // attack damage once (then 0) and lets the scripts fill the message's info dictionary
  // ("game.updateLivingDicInfo").
  logic::message::UpdatePlayerInfoMessage* getPlayerInfo();
  // Asks the scripts to refresh their display of both teams ("game.updateTeamInfo").
  void updateTeamInfo();

  // ---- operations the scripts reach through the bindings ---------------------------------
  // Current energy (action points).
  int getEnergy() const { return static_cast<int>(m_energyMasked ^ m_energyKey); }
  // Truncated toward zero; a value that is not finite or lies outside the 32-bit range is
  // refused with a log (the energy is unchanged).
  void setEnergy(double energy);
  // Energy = MaxEnergy.
  void resetEnergy() { setEnergy(getMaxEnergy()); }
  // Where the fighter reports its walks and falls (not owned).
  void setAction(logic::IAction* action);
  logic::IAction* getAction() const { return m_action; }
  // True while some fighter reports to the channel (its delete from the scripts is refused).
  static bool isActionInUse(const logic::IAction* action);
  // Script function told about each walk; the fighter owns the id.
  void setMoveHandler(int handler);
  int getMoveHandler() const { return m_moveHandler; }
  // Range of the random angle offset of a stand-alone shot; both truncated toward zero.
  void setFireAngleOffset(double minimum, double maximum);
  double getFireAngleOffsetMin() const { return m_fireAngleOffsetMin; }
  double getFireAngleOffsetMax() const { return m_fireAngleOffsetMax; }

  // The weapon's main shell kind, held with one reference (released when replaced and with the
  // fighter). Whoever stores m_bombInfo directly hands that reference over (as Player does with
  // the kinds it loads); the scripts' variable goes through setBombInfo.
  BombInfo* getBombInfo() const { return m_bombInfo; }
  // Retains the kind and releases the one held before; the held one changes nothing.
  void setBombInfo(BombInfo* kind);
  BombInfo* m_bombInfo = nullptr;

 protected:
  int m_id = 0;
  int m_maxBlood = 600;
  int m_currentBlood = 600;
  int m_teamNumber = 0;
  int m_teamQuene = 0;
  bool m_direction = false;
  int m_grade = 1;
  int m_experience = 0;
  int m_turnNumber = 0;
  int m_forzenTime = 0;
  int m_hideTime = 0;
  double m_delay = 1200;
  double m_fixedDelay = 0.0;
  double m_bamage = 10.0;
  double m_guard = 10.0;
  double m_attack = 10.0;
  double m_defence = 10.0;
  double m_agility = 10.0;
  double m_lucky = 10.0;
  bool m_ignoreArmor = false;
  bool m_controlable = true;
  bool m_frozenable = true;
  int m_anger = 0;
  int m_maxAnger = 200;
  int m_maxEnergy = 0;
  int m_armsMinAngle = 20;
  int m_armsMaxAngle = 65;
  int m_damageRate = 0;
  double m_critRate = 0.15;
  double m_dodge = 0.0;
  int m_netCrit = 0;
  int m_atkDamage = 0;
  bool m_isMoveNeedAp = true;
  int m_netHurt = 0;
  bool m_isBoy = true;
  bool m_isBeAttackFall = true;
  BombObject* m_curRunBomb = nullptr;
  bool m_isControlPlayer = false;
  engine::Node* m_avatarHead = nullptr;
  engine::Node* m_avatarLeftTop = nullptr;
  engine::Node* m_avatarGaryHead = nullptr;
  std::string m_livingName;
  std::string m_livingUnion;
  int m_livingLevel = 1;
  int m_avatarHideData = 0;
  logic::IAction* m_action = nullptr;  // not owned
  int m_moveHandler = 0;
  std::vector<engine::Point> m_firePoints;
  double m_fireAngleOffsetMin = 0.0;
  double m_fireAngleOffsetMax = 0.0;
  LivingKind m_kind = Loc_Player;
  std::vector<engine::Point> m_vecBombPoint;
  std::vector<int> m_vecTridaicFireSeq;
  DamageList m_damageList;

 private:
  void holdPicture(engine::Node*& slot, engine::Node* picture);

  // The energy, masked with a key that changes on every write (a guard against memory
  // editing); only the energy accessors see the plain value.
  uint32_t m_energyKey;
  uint32_t m_energyMasked;
};

}  // namespace zef
