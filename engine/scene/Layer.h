#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen node of a scene. Its content size is the director's window size.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
