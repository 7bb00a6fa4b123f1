#include "Classes/Logic/PhysicsObject/BombObject.h"

namespace zef {

BombObject::BombObject() = default;

BombObject::~BombObject() = default;

}  // namespace zef
