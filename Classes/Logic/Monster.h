#pragma once

#include <string>

#include "Classes/Logic/Living.h"

namespace engine {
class Array;
class Dictionary;
class String;
}  // namespace engine

namespace zef {

class AbstractGame;

namespace logic {

class Attack;
class Behaviour;
class BehaviourEvent;
class Map;
class Move;
class TimeActionMessage;
namespace message {
class TimeLineMessage;
}

// The scripted monster of monster battles: a fighter whose turn is decided here by thinking(),
// which records one monster timeline (NPC_TIMELINE) with the fall, the walk toward the target
// (every third step), the stop and the attack. It walks and attacks through its move and
// attack behaviours and reports to its fighter action, normally the game's timeline recorder.
//
// Ownership: the two lists belong to the monster; the move and attack behaviours are held with
// one reference each; the animation dictionary, the game and the map are not owned. The names
// are the monster's own copies.
class Monster : public Living {
 public:
  // Only every this many walk steps is recorded.
  static constexpr int kMoveRecordInterval = 3;

  Monster();
  ~Monster() override;
  // A new monster with the fighter's defaults that the caller owns (not autoreleased); the
  // scripts call init() next.
  static Monster* create();
  // Creates the behaviour and behaviour-event lists; true.
  bool init();

  virtual int getBloodState() const { return m_bloodState; }
  virtual void setBloodState(int state) { m_bloodState = state; }
  virtual const char* getMonsterFile() const { return m_monsterFile.c_str(); }
  virtual void setMonsterFile(const char* name) { m_monsterFile = name ? name : ""; }
  virtual const char* getMoveAnim() const { return m_moveAnim.c_str(); }
  virtual void setMoveAnim(const char* name) { m_moveAnim = name ? name : ""; }
  virtual const char* getBornAnim() const { return m_bornAnim.c_str(); }
  virtual void setBornAnim(const char* name) { m_bornAnim = name ? name : ""; }
  virtual const char* getDeadAnim() const { return m_deadAnim.c_str(); }
  virtual void setDeadAnim(const char* name) { m_deadAnim = name ? name : ""; }
  virtual const char* getAttackAnim() const { return m_attackAnim.c_str(); }
  virtual void setAttackAnim(const char* name) { m_attackAnim = name ? name : ""; }
  virtual const char* getBeAttackedAnim() const { return m_beAttackedAnim.c_str(); }
  virtual void setBeAttackedAnim(const char* name) { m_beAttackedAnim = name ? name : ""; }
  virtual const char* getStopAnim() const { return m_stopAnim.c_str(); }
  virtual void setStopAnim(const char* name) { m_stopAnim = name ? name : ""; }
  virtual const char* getAttackEffectAnim() const { return m_attackEffectAnim.c_str(); }
  virtual void setAttackEffectAnim(const char* name) { m_attackEffectAnim = name ? name : ""; }
  virtual bool getCanFall() const { return m_canFall; }
  virtual void setCanFall(bool canFall) { m_canFall = canFall; }
  virtual int getMoveMaxDis() const { return m_moveMaxDis; }
  virtual void setMoveMaxDis(int distance) { m_moveMaxDis = distance; }
  virtual int getMoveMinDis() const { return m_moveMinDis; }
  virtual void setMoveMinDis(int distance) { m_moveMinDis = distance; }
  virtual void calcDelay() {}
  // The monster's turn against the target: the monster timeline (the recorder's current line,
  // handed over to the caller), or null without a timeline recorder.
  virtual message::TimeLineMessage* thinking(Living* target);

  // ---- the fighter's operations -------------------------------------------------------------
  // The terrain walker's report of a walk step.
  void move(int x, int y, float angle, int moveStep) override;
  void attack() override {}
  // The terrain walker's report of a fall.
  void fallDown(int x, int y, float angle, int fallCount) override;
  // Faces the direction, counts the step and asks the map to walk.
  void moveToRight(bool right, int steps) override;
  void collideObjects(engine::Array* objects) override { (void)objects; }
  void fire(float angle, float force, int skill, int extra) override {
    (void)angle;
    (void)force;
    (void)skill;
    (void)extra;
  }
  void pass() override {}
  // The damage this monster deals to the target (online: from the stats; stand-alone: asked
  // of the scripts).
  int hurt(Living* target, int value) override;
  // Asks the map to let the monster fall.
  void fall() override;
  // True when the monster died. Negative damage heals without a cap.
  bool takeDamage(int damage) override;
  void turnBegin() override {}
  void UpdatePlayerInfo() override {}

  // ---- set-up -------------------------------------------------------------------------------
  void setMap(Map* map) { m_map = map; }
  Map* getMap() const { return m_map; }
  void setGame(AbstractGame* game) { m_game = game; }
  AbstractGame* getGame() const { return m_game; }
  void setMonsterKind(int kind) { m_monsterKind = kind; }
  int getMonsterKind() const { return m_monsterKind; }
  // Appended to the lists (nothing before init).
  void addBehaviour(Behaviour* behaviour);
  void addBehaviourEvents(BehaviourEvent* event);
  // Holds the behaviour and becomes its owner.
  void setMoveAction(Move* move);
  Move* getMoveAction() const { return m_moveAction; }
  void setAttackAction(Attack* attack);
  Attack* getAttackAction() const { return m_attackAction; }
  void addActionId() { ++m_actionId; }
  int getActionId() const { return m_actionId; }
  int getMoveCount() const { return m_moveCount; }

  // Keeps the dictionary (integer keys, engine strings; not retained: the caller keeps it
  // alive) and sets the names of keys 0 to 6: file, move, born, dead, stop, attack, be-attacked.
  void setActionAnims(engine::Dictionary* anims);
  // The dictionary's string for the key, or null.
  engine::String* getAnimation(int key) const;

  // Moves to (x, y), telling the script move handler first; nothing is recorded.
  void moveTo(int x, int y);
  // Faces the direction and records the turn.
  void changeDir(bool right);
  // Records the end of the walk.
  void stop();
  // 100.
  int calcHurt(Living* target);
  // Action 6 is known and does nothing; others neither.
  void executeAction(int action, const std::string& argument);

  // The script type name the monster is handed over under.
  static constexpr const char* kScriptTypeName = "Monster";

 private:
  // The timeline recorder the monster reports to, or null.
  TimeActionMessage* recorder() const;
  // Calls the script move handler with the old and the new position; its answer.
  int tellMoveHandler(int newX, int newY);

  int m_monsterKind = 0;
  engine::Array* m_behaviours = nullptr;
  engine::Array* m_behaviourEvents = nullptr;
  Move* m_moveAction = nullptr;      // retained
  Attack* m_attackAction = nullptr;  // retained
  engine::Dictionary* m_actionAnims = nullptr;  // not owned
  int m_actionId = 0;
  int m_moveRecordInterval = kMoveRecordInterval;
  int m_moveCount = 0;
  int m_bloodState = 0;
  std::string m_monsterFile;
  std::string m_moveAnim;
  std::string m_bornAnim;
  std::string m_deadAnim;
  std::string m_attackAnim;
  std::string m_beAttackedAnim;
  std::string m_stopAnim;
  std::string m_attackEffectAnim;
  bool m_canFall = true;
  int m_moveMaxDis = 0;
  int m_moveMinDis = 0;
  AbstractGame* m_game = nullptr;  // not owned
  Map* m_map = nullptr;            // not owned
};

}  // namespace logic
}  // namespace zef
