#pragma once

#include "engine/base/Ref.h"

namespace engine {

// What comes with a touch to its handlers besides the touch itself; it carries nothing yet.
class Event : public Ref {
 public:
  static Event* create();

 private:
  Event() = default;
};

}  // namespace engine
