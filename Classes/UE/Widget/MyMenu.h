#pragma once

#include "engine/base/Rect.h"
#include "engine/menu/Menu.h"

// A menu that takes touches only inside its visible rectangle (world coordinates; the zero
// rectangle takes them anywhere) and activates no item once the finger went more than 40
// points from where it started.
class MyMenu : public engine::Menu {
 public:
  static MyMenu* create();

  void setVisibleRect(const engine::Rect& rect) { m_visibleRect = rect; }
  const engine::Rect& getVisibleRect() const { return m_visibleRect; }
  bool isMoved() const { return m_moved; }

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;

 private:
  bool m_moved = false;
  engine::Rect m_visibleRect;
};
