#include "Classes/Scene/NpcMessageAnalysis.h"

namespace zef {
namespace ue {

NpcMessageAnalysis* NpcMessageAnalysis::create() {
  auto* player = new NpcMessageAnalysis();
  player->autorelease();
  return player;
}

}  // namespace ue
}  // namespace zef
