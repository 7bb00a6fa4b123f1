#pragma once

#include "Classes/Logic/Monster/Behaviour.h"

namespace zef {

class PVETeamManager;

namespace logic {

// Base of the monster attacks: the target (aim player), the attack distance and the team
// manager the ranged attack takes the players from. None of them is owned. The base attack
// does nothing.
class Attack : public Behaviour {
 public:
  Attack() = default;
  ~Attack() override = default;

  bool isDo() override { return true; }
  // Null.
  message::TimeLineMessage* doSomething() override { return nullptr; }
  virtual void setAttackDis(float distance) { m_attackDis = distance; }

  void setAimPlayer(Living* target) { m_aimPlayer = target; }
  Living* getAimPlayer() const { return m_aimPlayer; }
  float getAttackDis() const { return m_attackDis; }
  void setTeamManager(PVETeamManager* manager) { m_teamManager = manager; }
  PVETeamManager* getTeamManager() const { return m_teamManager; }

 protected:
  PVETeamManager* m_teamManager = nullptr;  // not owned
  Living* m_aimPlayer = nullptr;            // not owned
  float m_attackDis = 0.0f;
};

}  // namespace logic
}  // namespace zef
