#include "Classes/Logic/BombInfo.h"

namespace zef {

BombInfo::BombInfo() = default;

BombInfo::~BombInfo() = default;

}  // namespace zef
