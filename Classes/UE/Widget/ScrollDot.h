#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {
class Array;
class Sprite;
}

// A row of page dots 30 points apart, centred on x = 275 of a 550 x 50 layer; the current page
// shows "dot_down.png", the others "dot.png" (frames of "avatar/dots.plist"). A row of one dot
// is hidden.
class ScrollDot : public engine::LayerColor {
 public:
  static ScrollDot* create(int count);
  ~ScrollDot() override;

  // Marks the dot at the index; an index outside the row marks none.
  void setIndex(int index);

  engine::Array* getDots() const { return m_dots; }

 private:
  bool initWithCount(int count);

  engine::Array* m_dots = nullptr;  // sprites, left to right
};
