#pragma once

#include "Classes/Logic/AI/AIBrain.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/Threading/ThreadBase.h"
#include "engine/base/Point.h"

namespace zef {

// The computer fighter of stand-alone battles. At its turn the scripts call thinking(target):
// it may fly to a better spot with the flying prop, step away after a hit, turn toward the
// target, search angle and power with its aim solver, walk to find a firing position, and fire
// with difficulty noise and props, all recorded into one timeline it then submits. Every
// decision runs on the calling (main) thread.
//
// It also owns a worker thread that the scripts launch; the worker only waits on the condition
// until the execute flag is cleared (by the PVP game that ends, or by the release of the
// player) and touches nothing else.
//
// Ownership: the condition belongs to the player. The player is released like any fighter, on
// the main thread; its destructor stops the worker and waits for its end (CleanUp included)
// before anything of the player goes. CleanUp leaves the object alone.
class AIPlayer : public Player, public AIBrain, public ThreadBase {
 public:
  // How far a hit player steps away: base + spread * a uniform draw.
  static constexpr float kStepAwayBase = 100.0f;
  static constexpr float kStepAwaySpread = 20.0f;
  // Beyond this distance to the target the flying prop is planned only when in trouble.
  static constexpr float kFlyPlanDistance = 300.0f;
  // Standing at this height or lower counts as low ground (the flying prop is planned).
  static constexpr float kLowGround = 80.0f;
  // Walks of each direction when looking for a firing position.
  static constexpr int kPositionWalks = 50;

  AIPlayer();
  ~AIPlayer() override;
  // A new computer player the caller owns (not autoreleased).
  static AIPlayer* create();

  // ---- fighter operations --------------------------------------------------------------------
  // bombId 0 is the current shell, 3 the flying prop; skill is not used.
  void fire(float angle, float force, int skill, int bombId) override;
  void move(int x, int y, float angle, int steps) override;
  void fallDown(int x, int y, float angle, int count) override;
  void moveToRight(bool right, int steps) override;
  // The player's damage query with 1 in place of the value.
  int hurt(Living* attacker, int value) override;
  void initLivingData() override {}

  // ---- own operations --------------------------------------------------------------------------
  // Both take the condition's mutex: never call them while holding it.
  virtual bool getIsExecuteThread();
  virtual void setIsExecuteThread(bool execute);
  virtual Condition* getCondition() const { return m_condition; }
  void thinking(Living* target) override;

  // Clears the execute flag and signals the condition while holding its mutex, so the worker
  // cannot miss the wake-up. Throws nothing.
  void stopWorker();

  // Turns toward the target: right first on the first call, then toward the target's side.
  void faceTheEnemy();
  // Walks until farther than distance from target (3 pixels a walk); 0 left, 1 right, 2 no walk.
  int AIMoveMethods(engine::Point from, engine::Point target, float distance, bool right);
  // Plans a flight with the flying prop from a few spots near the own position; the outputs
  // are written only when a flight was found.
  void AIUseFly(int& angle, float& power, bool low);
  // Walks up to 50 times each way looking for a spot with a path-mode solution.
  void FindShootPosByMove(int& angle, float& power, engine::Point& position, engine::Point target);
  void shoot() {}
  void cleanMsg() {}

  // ---- decision state, read by the scripts' debugging and the tests ----
  bool getIsUsedFly() const { return m_isUsedFly; }
  bool getIsTridaic() const { return m_isTridaic; }
  void setIsTridaic(bool tridaic) { m_isTridaic = tridaic; }
  int getAttackTimes() const { return m_attackTimes; }
  void setAttackTimes(int times) { m_attackTimes = times; }
  int getTurnCount() const { return m_turnCount; }
  int getLastPower() const { return m_lastPower; }
  int getLastAngle() const { return m_lastAngle; }
  int getMoveAwayCount() const { return m_moveAwayCount; }
  int getNoSolutionCount() const { return m_noSolutionCount; }
  int getPathShotCount() const { return m_pathShotCount; }
  int getFlyCooldown() const { return m_flyCooldown; }
  engine::Point getOwnPosition() const { return m_ownPosition; }
  engine::Point getTargetPosition() const { return m_targetPosition; }

 protected:
  void* Initialise() override { return nullptr; }
  // Waits on the condition while the execute flag is set.
  void* Execute() override;
  void CleanUp() override {}

 private:
  // The closing steps of a turn decided for the flying prop.
  void flyShot(int angle, float power);
  // The path-mode search from position with the given facing; true when found.
  bool searchPath(int& angle, float& power, engine::Point position, engine::Point target, bool facing);
  // The difficulty the scripts answer; 0 for an answer that is no number.
  int askDifficulty();
  // A uniform draw in [0, 1] from the process-wide random source.
  static double uniformDraw();

  bool m_isExecuteThread = true;        // guarded by m_condition->m_mutex
  Condition* m_condition;               // owned
  bool m_isUsedFly = false;
  bool m_isTridaic = false;
  int m_attackTimes = 1;
  int m_turnCount = 0;
  int m_lastPower = 40;
  int m_lastAngle = 0;
  int m_moveAwayCount = 0;
  int m_noSolutionCount = 0;
  int m_pathShotCount = 0;
  engine::Point m_ownPosition;
  engine::Point m_targetPosition;
  int m_flyCooldown = 0;
};

}  // namespace zef

// Writes "SIGPIPE ignored" and a line end to the standard output; nothing installs it.
void handleSigPipe(int signal);
