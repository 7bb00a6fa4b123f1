#pragma once

#include "engine/base/Ref.h"

namespace zef {
namespace logic {

// An event the scripts attach to a monster (Monster::addBehaviourEvents); the monster only
// keeps it.
class BehaviourEvent : public engine::Ref {
 public:
  BehaviourEvent() = default;
  ~BehaviourEvent() override = default;
};

}  // namespace logic
}  // namespace zef
