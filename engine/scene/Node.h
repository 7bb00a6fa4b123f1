#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Point.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/Scheduler.h"

namespace engine {

// Tag of a node that has none.
constexpr int kNodeTagInvalid = -1;

// A node of the scene graph: children ordered by z order, then by arrival (stable), a parent
// (not retained), geometry, a retained user object, a running state and scheduler helpers.
//
// Children are retained while they are children. A node is "running" between onEnter and
// onExit; addChild to a running parent makes the child enter, removal makes it exit. onEnter
// and onExit may be called directly on a node that has no parent (a manager node that is never
// part of a scene runs its own enter steps so that its timers work).
//
// Scheduling: a node's update entry and timers live in the director's scheduler with the node
// as target. They are registered paused while the node is not running and wait until onEnter
// resumes them; onExit pauses them again. Removal with cleanup (and destruction) unschedules
// everything of the node and of its descendants.
class Node : public Ref {
 public:
  static Node* create();

  Node();
  ~Node() override;
  virtual bool init();

  // Children. addChild(child) uses the child's own z order and tag.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  // First child in child order with the tag, or null.
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return m_children; }
  unsigned int getChildrenCount() const { return static_cast<unsigned int>(m_children.size()); }
  Node* getParent() const { return m_parent; }

  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  // Unschedules everything of this node and of its descendants.
  virtual void cleanup();

  int getZOrder() const { return m_zOrder; }

  // Geometry.
  virtual void setPosition(const Point& position);
  virtual void setPosition(float x, float y);
  const Point& getPosition() const { return m_position; }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }
  void setPositionX(float x) { setPosition(x, m_position.y); }
  void setPositionY(float y) { setPosition(m_position.x, y); }

  virtual void setAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }
  const Point& getAnchorPoint() const { return m_anchorPoint; }

  virtual void setContentSize(const Size& size) { m_contentSize = size; }
  const Size& getContentSize() const { return m_contentSize; }

  virtual void setScale(float scale);
  virtual void setScaleX(float scaleX) { m_scaleX = scaleX; }
  virtual void setScaleY(float scaleY) { m_scaleY = scaleY; }
  // The x scale (both are equal after setScale).
  float getScale() const { return m_scaleX; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }

  // Degrees, clockwise.
  virtual void setRotation(float degrees) { m_rotation = degrees; }
  float getRotation() const { return m_rotation; }

  virtual void setVisible(bool visible) { m_visible = visible; }
  bool isVisible() const { return m_visible; }

  void setTag(int tag) { m_tag = tag; }
  int getTag() const { return m_tag; }

  // Retained; the previous object is released (also on destruction).
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return m_userObject; }

  // Running state.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return m_running; }

  // Scheduler helpers (the director's scheduler, this node as target).
  Scheduler* getScheduler() const;
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  // Every frame.
  void schedule(SEL_SCHEDULE selector);
  // Every interval seconds, first call after one interval.
  void schedule(SEL_SCHEDULE selector, float interval);
  // repeat N = N + 1 calls in all (kRepeatForever: until unscheduled).
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  // One call after delay seconds.
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  bool isScheduled(SEL_SCHEDULE selector) const;
  // Timers and the update entry.
  void unscheduleAllSelectors();

  // ---- Colour and opacity ----
  // Own and displayed values. The displayed ones are the own ones multiplied by the parent's
  // displayed ones when cascading is on (off by default); a cascading node passes its displayed
  // values on to its children. A node that draws reads the displayed values: updateColor runs
  // after every change of them.
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return m_realColor; }
  const Color3B& getDisplayedColor() const { return m_displayedColor; }
  virtual void setOpacity(unsigned char opacity);
  unsigned char getOpacity() const { return m_realOpacity; }
  unsigned char getDisplayedOpacity() const { return m_displayedOpacity; }
  virtual void updateDisplayedColor(const Color3B& parentColor);
  virtual void updateDisplayedOpacity(unsigned char parentOpacity);
  bool isCascadeColorEnabled() const { return m_cascadeColor; }
  void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
  void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
  // Whether drawing multiplies the colour by the opacity (sprites of premultiplied pictures).
  virtual void setOpacityModifyRGB(bool modify) { (void)modify; }
  virtual bool isOpacityModifyRGB() const { return false; }
  // ---- end of colour and opacity ----

 protected:
  void setParent(Node* parent) { m_parent = parent; }
  void insertChild(Node* child, int zOrder);
  void detachChild(Node* child, bool cleanup);

  std::vector<Node*> m_children;
  Node* m_parent = nullptr;
  int m_zOrder = 0;
  int m_tag = kNodeTagInvalid;
  Point m_position{0, 0};
  Point m_anchorPoint{0, 0};
  Size m_contentSize{0, 0};
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_rotation = 0.0f;
  bool m_visible = true;
  bool m_running = false;
  Ref* m_userObject = nullptr;

  // ---- colour and opacity ----
  // Called after the displayed colour or opacity changed.
  virtual void updateColor() {}
  Color3B m_realColor{255, 255, 255};
  Color3B m_displayedColor{255, 255, 255};
  unsigned char m_realOpacity = 255;
  unsigned char m_displayedOpacity = 255;
  bool m_cascadeColor = false;
  bool m_cascadeOpacity = false;
  // ---- end of colour and opacity ----
};

}  // namespace engine
