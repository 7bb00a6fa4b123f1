/*
 * Makes the decision to block a touch once, when the touch begins; a claimed touch then runs
 * through empty handlers.
 */
#include "Classes/Control/SwallowTouchLayer.h"

#include "engine/input/Touch.h"

SwallowTouchLayer* SwallowTouchLayer::create(float width, float height,
                                             const engine::Color4B& color) {
  auto* layer = new SwallowTouchLayer();
  if (!layer->initWithColor(color, width, height)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  // Priority and swallowing are set before touch is enabled, so that enabling finds both in place.
  layer->setTouchPriority(-128);
  layer->setSwallowsTouches(true);
  layer->setTouchEnabled(true);
  return layer;
}

bool SwallowTouchLayer::touchBegan(engine::Touch* touch, engine::Event*) {
  if (!isVisible()) return false;
  engine::Point location = touch->getLocation();
  // One containing area is enough to let the touch through; with no areas, none passes.
  for (const engine::Rect& area : m_touchableAreas) {
    if (area.containsPoint(location)) return false;
  }
  return true;
}
