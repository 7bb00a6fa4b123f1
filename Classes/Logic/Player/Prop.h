#pragma once

namespace zef {

// A prop a fighter can use in battle: its kind, energy cost, effect duration and amount. A plain
// record, made by the fighter (its five built-in props) or by the scripts.
class Prop {
 public:
  // Any int is a valid kind to hold (scripts pass the number); kinds above 8 have no amount.
  enum PropKind : int {
    Prop_Add_Blood = 0,
    Prop_Add_All_Blood = 1,
    Prop_Guide = 2,
    Prop_Enrage = 3,
    Prop_Hide = 4,
    Prop_All_Hide = 5,
    Prop_Fly = 6,
    Prop_Frozen = 7,
    Prop_DanWang = 8,
  };

  // The amount follows the kind: add blood 500, add all blood 300, enrage 50, fly 65, any
  // other kind 0.
  Prop(PropKind kind, int takeEnergy, int keepTime);

  int m_kind;
  int m_takeEnergy;
  int m_keepTime;
  int m_value;
  int m_delay = 0;
  int m_propId = 0;
};

}  // namespace zef
