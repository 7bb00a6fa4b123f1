#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

// Member function of a touch button's target, taking the button's argument.
using SEL_ButtonTouch = void (engine::Ref::*)(engine::Ref*);

// A two-picture touch button: the down picture while pressed, the up picture otherwise. It
// takes touches at its priority (0, swallowing, unless setTouchPri) and reports the press and
// the release (wherever the finger is lifted) to a target. The touch that started a press is
// kept (retained) while the press lasts when a touch-down callback is set.
class Button : public engine::Layer {
 public:
  ~Button() override;

  // Up picture "power.png", down picture "power_down.png" (sprite frames).
  bool init() override;
  virtual bool initWithSprite(engine::Sprite* up, engine::Sprite* down);

  virtual engine::Sprite* getDownSprite() const { return m_downSprite; }
  virtual void setDownSprite(engine::Sprite* sprite) { m_downSprite = sprite; }
  virtual engine::Sprite* getUpSprite() const { return m_upSprite; }
  virtual void setUpSprite(engine::Sprite* sprite) { m_upSprite = sprite; }
  // Takes effect at the next registration (entering the scene with touch on).
  virtual void setTouchPri(int priority, bool swallows);
  virtual engine::Touch* getTouchBegan() const { return m_touchBegan; }

  void setOnTouchUp(engine::Ref* target, engine::Ref* argument, SEL_ButtonTouch callback);
  void setOnTouchDown(engine::Ref* target, engine::Ref* argument, SEL_ButtonTouch callback);
  bool isTouchInside(engine::Touch* touch) const;
  bool isPressed() const { return m_pressed; }

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;
  void registerWithTouchDispatcher() override;

 private:
  void setTouchBegan(engine::Touch* touch);

  engine::Ref* m_target = nullptr;    // not retained
  engine::Ref* m_argument = nullptr;  // not retained
  SEL_ButtonTouch m_onTouchDown = nullptr;
  SEL_ButtonTouch m_onTouchUp = nullptr;
  engine::Sprite* m_downSprite = nullptr;  // children
  engine::Sprite* m_upSprite = nullptr;
  int m_buttonTouchPriority = 0;
  bool m_buttonSwallows = true;
  bool m_pressed = false;
  engine::Touch* m_touchBegan = nullptr;  // retained while kept
};
