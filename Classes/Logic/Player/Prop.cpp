#include "Classes/Logic/Player/Prop.h"

namespace zef {

namespace {

int valueOfKind(Prop::PropKind kind) {
  switch (kind) {
    case Prop::Prop_Add_Blood:
      return 500;
    case Prop::Prop_Add_All_Blood:
      return 300;
    case Prop::Prop_Enrage:
      return 50;
    case Prop::Prop_Fly:
      return 65;
    default:
      return 0;
  }
}

}  // namespace

Prop::Prop(PropKind kind, int takeEnergy, int keepTime)
    : m_kind(kind), m_takeEnergy(takeEnergy), m_keepTime(keepTime), m_value(valueOfKind(kind)) {}

}  // namespace zef
