#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Array;
}

namespace zef {

class Living;

// One team of a battle: its members in order of adding, its places, and the delay that orders
// monster teams.
class GameTeam : public engine::Ref {
 public:
  // A fixed underlying type: the scripts may hand over any number (2 is refused by the managers).
  enum GameTeamKind : int { Red_Team = 0, Blue_Team = 1 };

  GameTeam();
  ~GameTeam() override;

  // A new initialised team, autoreleased.
  static GameTeam* create();
  // Creates the member list.
  bool init();

  GameTeamKind getTeamKind() const { return m_teamKind; }
  void setTeamKind(GameTeamKind kind) { m_teamKind = kind; }
  // Number of a monster team (its queue number); -1 for none.
  int getTeamNumber() const { return m_teamNumber; }
  void setTeamNumber(int number) { m_teamNumber = number; }
  int getMemberCount() const { return m_memberCount; }
  int getMaxMemberCount() const { return m_maxMemberCount; }
  void setMaxMemberCount(int count) { m_maxMemberCount = count; }
  int getDelay() const { return m_delay; }
  void setDelay(int delay) { m_delay = delay; }
  int getDelayStep() const { return m_delayStep; }
  void setDelayStep(int step) { m_delayStep = step; }
  // The members (retained), in order of adding.
  engine::Array* getMembers() const { return m_members; }

  // Appends the member.
  void addPlayer(Living* living);
  // Removes the first occurrence.
  void removeMember(Living* living);
  // Places left: max member count - member count.
  int getAddCount() const { return m_maxMemberCount - m_memberCount; }
  // Members still alive.
  int getLivingCount() const;
  // Delay += delay step.
  void addDelay() { m_delay += m_delayStep; }
  // The first member, replaced by each later member whose delay is strictly below the running
  // minimum; the running minimum is the pick's delay truncated to a whole number (so 100.5 does
  // not beat 100.9). None for an empty team.
  Living* getMinDelayPlayer() const;

 private:
  void countMembers();

  GameTeamKind m_teamKind = Red_Team;
  int m_teamNumber = -1;
  int m_memberCount = 0;
  int m_maxMemberCount = 0;
  int m_delay = 9000000;
  int m_delayStep = 0;
  engine::Array* m_members = nullptr;
};

}  // namespace zef
