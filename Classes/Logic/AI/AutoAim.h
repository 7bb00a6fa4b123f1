#pragma once

#include <vector>

#include "Classes/Logic/Map/MoveEvent.h"
#include "engine/base/Point.h"

namespace engine {
class Array;
}

namespace zef {

class AbstractGame;
class AIPlayer;
class BombInfo;
class CPropsFlyObject;
class Player;
class SimpleBomb;
class TeamManager;

namespace logic {
class Map;

namespace ai {

// Finds how to hit a target by simulating shots that are never recorded: the angle and power
// search, the power search for a fixed angle with the aim line the scripts draw, the walk
// planner and the flying-prop plan. It walks a private position along the terrain (as a map's
// move-event receiver) to plan moves.
//
// Results of one simulated shot or step: 0 the shell touches the 30 x 30 target box; 1 it lands
// beyond the target or leaves the map; -1 it falls short (in path mode: passes the target on
// the near side); 2 keep flying (per step) or, from clacRoute, the shell starts outside the map
// or the flight reached the step bound.
//
// Ownership: the game, map and team manager are not owned; the weapon is held with a reference;
// the three trial shells, the flying prop's kind and the aim-line array are owned.
class AutoAim : public event::MoveEvent {
 public:
  enum MoveResult { kMoveLeftTrue = 0, kMoveRightTrue = 1, kMoveFalse = 2 };

  // The no-solution markers callers preset the search outputs to.
  static constexpr int kNoAngle = -1;
  static constexpr double kNoPower = 4294967296.0;
  // The walk budget of one direction of moveToFitDistance (3 per walk).
  static constexpr int kWalkBudget = 200;

  AutoAim();
  ~AutoAim() override;
  AutoAim(const AutoAim&) = delete;
  AutoAim& operator=(const AutoAim&) = delete;

  // The walker's reports: position and body angle follow.
  void livingMove(int x, int y, float angle, int steps) override;
  void fallDown(int x, int y, float angle, int count) override;

  virtual float getStartAngle() const { return m_startAngle; }
  virtual void setStartAngle(float angle) { m_startAngle = angle; }
  virtual float getEndAngle() const { return m_endAngle; }
  virtual void setEndAngle(float angle) { m_endAngle = angle; }

  void setGame(AbstractGame* game) { m_game = game; }
  // Retains the kind (releasing the one held before) and points the trial shell at it.
  void setWeaponInfo(BombInfo* weapon);
  void setTeamManager(TeamManager* manager) { m_teamManager = manager; }
  // Stores the map and becomes its move-event receiver.
  void setMap(Map* map);
  // Sets the facing; the angles do not enter any search.
  void setAngle(float minAngle, float maxAngle, float bodyAngle, bool facingRight);
  void setGunsightRange();

  int clacRoute(float power, float angle, engine::Point from, engine::Point target, bool facing, bool pathMode);
  int moveTo(engine::Point from, engine::Point to, engine::Point target, bool pathMode);

  // Outputs are written only on success (callers preset them to the markers).
  void findFitAngleAndPower(int& angle, float& power, engine::Point from, engine::Point target, float bodyAngle,
                            bool facingRight, bool pathMode);
  // Sets the muzzle offset used by every later simulation, then searches.
  void findFitAngleAndPower(engine::Point muzzleOffset, int& angle, float& power, engine::Point from,
                            engine::Point target, float bodyAngle, bool facingRight, bool pathMode);
  void findFitPowerWithAngle(float angle, float& power, std::vector<engine::Point>& points, engine::Point from,
                             engine::Point target, float bodyAngle, bool facingRight, bool straightOnly);
  // The aim line as engine strings "x,y"; the array belongs to the solver and is refilled by
  // the next call.
  engine::Array* findFitPowerWithAngleByLua(float angle, float& power, engine::Point from, engine::Point target,
                                            float bodyAngle, bool facingRight);

  int moveToFitDistance(engine::Point from, engine::Point target, float distance, bool facingRight);
  void moveToChangleAngle(float angle, bool right);

  // Where the flying prop would carry the flier: the first trial landing far from both the
  // target and the start. The trials move the flier and write into the game's timeline.
  void clacOneFly(Player* flier, int& angle, float& power, engine::Point from, engine::Point target, float bodyAngle,
                  bool facingRight, bool flag);
  // The computer player's form of the same plan.
  void clacOneFly(AIPlayer* flier, int& angle, float& power, engine::Point from, engine::Point target,
                  float bodyAngle, bool facingRight, bool flag);

  int clacAngle(float low, float high, engine::Point p1, engine::Point p2, bool facingRight);
  // The sign test of the cross product of b - a and c - a: positive -1, negative 1, zero 0.
  static int getVectorPositionalRelationship(engine::Point a, engine::Point b, engine::Point c);

  // ---- state, read by the owner and the tests ----
  engine::Point getPosition() const { return m_position; }
  void setPosition(engine::Point position) { m_position = position; }
  float getBodyAngle() const { return m_bodyAngle; }
  void setBodyAngle(float angle) { m_bodyAngle = angle; }
  bool getFacing() const { return m_facing; }
  float getGunsightLow() const { return m_gunsightLow; }
  float getGunsightHigh() const { return m_gunsightHigh; }
  BombInfo* getWeaponInfo() const { return m_weapon; }
  Map* getMap() const { return m_map; }
  AbstractGame* getGame() const { return m_game; }
  TeamManager* getTeamManager() const { return m_teamManager; }
  engine::Array* getAimLine() const { return m_aimLine; }

 private:
  // Whether a search has its weapon, map and game; logs the missing part.
  bool readyToSearch(const char* who) const;
  // The gunsight range in whole degrees (truncated), at most a full turn wide (a wider range is
  // cut with a log); false, with a log naming who, for ends that are not finite or lie beyond
  // a million degrees.
  bool gunsightDegrees(int& first, int& last, const char* who) const;
  // The trial shell at start with the weapon, the game's forces and the launch.
  void launchTrial(engine::Point start, float power, float angle);
  engine::Point muzzleOffset(bool facing) const;

  float m_bodyAngle = 0.0f;
  float m_startAngle = 15.0f;
  float m_endAngle = 45.0f;
  float m_gunsightLow = 0.0f;
  float m_gunsightHigh = 180.0f;
  engine::Point m_position;
  bool m_facing = true;
  BombInfo* m_weapon = nullptr;            // retained
  Map* m_map = nullptr;                    // not owned
  AbstractGame* m_game = nullptr;          // not owned
  TeamManager* m_teamManager = nullptr;    // not owned
  CPropsFlyObject* m_flyShell = nullptr;   // owned
  BombInfo* m_flyKind = nullptr;           // owned
  SimpleBomb* m_trialShell = nullptr;      // owned
  engine::Point m_offsetOverride{-1.0f, -1.0f};
  engine::Array* m_aimLine = nullptr;      // retained
};

}  // namespace ai
}  // namespace logic
}  // namespace zef
