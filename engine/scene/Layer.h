#pragma once

#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node of a scene. Its content size is the director's window size.
//
// Touch: with touch enabled, a running layer is a targeted delegate of the director's touch
// dispatcher (registerWithTouchDispatcher on enter, or at once when enabled while running; it
// leaves the dispatcher on exit, when disabled and when destroyed). Priority 0 and no
// swallowing unless set; a new priority or swallowing setting of a registered layer registers
// it again. The handlers claim nothing and do nothing unless a subclass overrides them.
class Layer : public Node, public TouchDelegate {
 public:
  static Layer* create();
  ~Layer() override;
  bool init() override;

  void onEnter() override;
  void onExit() override;

  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  virtual void setTouchPriority(int priority);
  int getTouchPriority() const { return m_touchPriority; }
  virtual void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return m_swallowsTouches; }

  // Puts the layer into the touch dispatcher as a targeted delegate with its priority and
  // swallowing setting.
  virtual void registerWithTouchDispatcher();

  bool touchBegan(Touch* touch, Event* event) override;
  void touchMoved(Touch* touch, Event* event) override;
  void touchEnded(Touch* touch, Event* event) override;
  void touchCancelled(Touch* touch, Event* event) override;

 protected:
  void unregisterTouch();
  // Leaves and joins the dispatcher again when registered (a setting changed).
  void reregisterTouch();

  bool m_touchEnabled = false;
  int m_touchPriority = 0;
  bool m_swallowsTouches = false;
};

}  // namespace engine
