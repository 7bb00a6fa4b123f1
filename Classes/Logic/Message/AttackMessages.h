#pragma once

#include <list>
#include <string>

#include "Classes/Logic/Message/BaseMessage.h"

namespace zef {
namespace logic {
namespace message {

// A hit (ATTACK, ATTACK_NPC, NPC_ATTACK).
class AttackedMessage : public BaseMessage {
 public:
  enum AttackType : unsigned int {
    Attacked_Normal = 0,
    Attacked_Crit = 1,
    Attacked_Add = 2,
    Attacked_Ice = 3,
    Attacked_Miss = 4,
  };

  static AttackedMessage* create() { return new AttackedMessage(); }

  int m_PlayerId = 0;
  bool m_isNPC = false;
  AttackType m_AttackType = Attacked_Normal;
  int m_Value = 0;
  int m_bomdResourceId = 0;
  std::string m_beAttackMotion;
};

// A monster's close attack (NPC_SHORT_ATTACK). The four lists run parallel: entry i of each
// belongs to the i-th struck living.
class NpcAttackedMessage : public AttackedMessage {
 public:
  static NpcAttackedMessage* create() { return new NpcAttackedMessage(); }

  void attackLivingAdd(int livingId) { m_attackLivings.push_back(livingId); }
  void damagesAdd(int damage) { m_damages.push_back(damage); }
  void isCritsgAdd(int critical) { m_isCrits.push_back(critical); }
  void isNPCsAdd(int isNpc) { m_isNPCs.push_back(isNpc); }

  std::string m_attackAnim;
  std::string m_attackEffect;
  float m_effectDelay = 0.0f;
  std::list<int> m_attackLivings;
  std::list<int> m_damages;
  std::list<int> m_isCrits;
  std::list<int> m_isNPCs;
  int m_boxid = 0;
  int m_boxX = 0;
  int m_boxY = 0;
  bool m_isBloodEffect = true;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
