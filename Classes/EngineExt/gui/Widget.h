#pragma once

#include <string>

#include "engine/base/Size.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace gui {

enum class BrightStyle { None = -1, Normal = 0, Highlight = 1 };
// Where a picture comes from: 0 a file, 1 a sprite frame.
enum TextureResType { UI_TEX_TYPE_LOCAL = 0, UI_TEX_TYPE_PLIST = 1 };
enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget;
using SEL_TouchEvent = void (engine::Ref::*)(engine::Ref* sender, TouchEventType type);

// The base of the second widget set: a node with a size (or the size of its picture when it
// ignores its size; the node's content size stays zero, so that the pictures, placed at its
// origin with its anchor point, sit around its position), a bright style and the three press
// states (normal, pressed, disabled) that subclasses show, touches (a targeted delegate at
// priority 0 that swallows what it claims while touch is enabled and it is on the stage), and
// clones.
class Widget : public engine::Node, public engine::TouchDelegate {
 public:
  static Widget* create();
  ~Widget() override;
  bool init() override;

  virtual void setSize(const engine::Size& size);
  const engine::Size& getSize() const { return m_size; }
  virtual void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }

  virtual void setFlipX(bool) {}
  virtual void setFlipY(bool) {}
  virtual bool isFlipX() const { return false; }
  virtual bool isFlipY() const { return false; }

  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  // Off: the disabled state shows; on: the bright style's state.
  void setBright(bool bright);
  bool isBright() const { return m_bright; }
  void setBrightStyle(BrightStyle style);
  BrightStyle getBrightStyle() const { return m_brightStyle; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  void addTouchEventListener(engine::Ref* target, SEL_TouchEvent selector);
  // The point in world coordinates lies in the widget's box.
  virtual bool hitTest(const engine::Point& world) const;

  virtual engine::Node* getVirtualRenderer() { return this; }
  virtual std::string getDescription() const { return "Widget"; }
  // A new widget of the same class with this one's properties.
  Widget* clone();

  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;

 protected:
  virtual void initRenderer() {}
  virtual void onSizeChanged() {}
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}
  virtual Widget* createCloneInstance() { return Widget::create(); }
  virtual void copySpecialProperties(Widget* model) { (void)model; }
  void copyProperties(Widget* model);
  void sendTouchEvent(TouchEventType type);
  void registerTouch();
  void unregisterTouch();

  engine::Size m_size;
  bool m_ignoreSize = false;
  bool m_touchEnabled = false;
  bool m_bright = true;
  bool m_enabled = true;
  bool m_highlight = false;
  BrightStyle m_brightStyle = BrightStyle::None;
  bool m_registered = false;
  engine::Ref* m_touchTarget = nullptr;  // not retained
  SEL_TouchEvent m_touchSelector = nullptr;
};

}  // namespace gui
