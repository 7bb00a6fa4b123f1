#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// One image repeated count times side by side (along x, or along y when vertical), baked once
// into a single texture shown by one child sprite whose lower-left corner is the node's
// origin. Without a loadable image, with a count below 1, or for a strip beyond the maximum
// texture size there is no strip (logged).
class Jigsaw : public engine::Node {
 public:
  static Jigsaw* create(const std::string& imageName, int count, bool vertical);
  bool init(const std::string& imageName, int count, bool vertical);
  void updateStroke();

  engine::Sprite* getStrip() const { return m_strip; }

 private:
  std::string m_imageName;
  int m_count = 0;
  bool m_vertical = false;
  engine::Sprite* m_strip = nullptr;  // a child, or null
};
