#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Root of what the director runs. Its content size is the director's window size.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace engine
