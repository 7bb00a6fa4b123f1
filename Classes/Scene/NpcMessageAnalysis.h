#pragma once

#include "engine/base/Ref.h"

namespace zef {
namespace ue {

// The player of one monster's sub-timeline within a monster turn. Only what the layer's pool
// needs is here so far (the replay itself comes with the monster timeline player): a player
// whose NpcId is -1 is free.
class NpcMessageAnalysis : public engine::Ref {
 public:
  static NpcMessageAnalysis* create();

  int getNpcId() const { return m_NpcId; }
  void setNpcId(int id) { m_NpcId = id; }

 private:
  int m_NpcId = -1;
};

}  // namespace ue
}  // namespace zef
