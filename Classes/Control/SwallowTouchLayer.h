#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/LayerColor.h"

// A coloured layer that, while visible, claims and swallows every touch at priority -128
// except touches inside its touchable areas (world coordinates).
class SwallowTouchLayer : public engine::LayerColor {
 public:
  static SwallowTouchLayer* create(float width, float height, const engine::Color4B& color);

  void setTouchableArea(const engine::Rect& area) { m_touchableAreas.push_back(area); }

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch*, engine::Event*) override {}
  void touchEnded(engine::Touch*, engine::Event*) override {}
  void touchCancelled(engine::Touch*, engine::Event*) override {}

 private:
  std::vector<engine::Rect> m_touchableAreas;
};
