#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Point.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Mat4.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ColorOpacityProtocol.h"

namespace engine {

class Action;
class ActionManager;
class GLProgram;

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
//
// Actions: a node's actions run on the director's action manager. Like timers they wait while
// the node is not running (onExit pauses them, onEnter resumes them); clean-up and destruction
// stop them.
class Node : public Ref, public ColorOpacityProtocol {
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
  // Virtual: a node that moves others instead of itself answers with their position (move
  // actions read it).
  virtual const Point& getPosition() const { return m_position; }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }
  void setPositionX(float x) { setPosition(x, m_position.y); }
  void setPositionY(float y) { setPosition(m_position.x, y); }

  virtual void setAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }
  const Point& getAnchorPoint() const { return m_anchorPoint; }
  // When ignored, the node's origin (not its anchor point) sits at its position; rotation and
  // scale still turn around the anchor point. Off when made.
  void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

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

  // ---- Actions, pausing, child order, colour and opacity, camera ----

  ActionManager* getActionManager() const;
  // Starts the action on this node and returns it (null for a null action). An action already
  // running (on this node or another) runs as a fresh copy, which is what is returned.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  // The first running action with the tag.
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  unsigned int numberOfRunningActions() const;
  // Timers, the update entry and actions of this node stop advancing / advance again (children
  // are not affected).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // Moves a child to another z order; it goes after the children already there (as if newly
  // added).
  virtual void reorderChild(Node* child, int zOrder);

  // ColorOpacityProtocol.
  void setColor(const Color3B& color) override;
  const Color3B& getColor() const override { return m_realColor; }
  const Color3B& getDisplayedColor() const override { return m_displayedColor; }
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override { return m_realOpacity; }
  uint8_t getDisplayedOpacity() const override { return m_displayedOpacity; }
  void setOpacityModifyRGB(bool modify) override { (void)modify; }
  bool isOpacityModifyRGB() const override { return false; }
  void setCascadeColorEnabled(bool enabled) override;
  bool isCascadeColorEnabled() const override { return m_cascadeColor; }
  void setCascadeOpacityEnabled(bool enabled) override;
  bool isCascadeOpacityEnabled() const override { return m_cascadeOpacity; }
  void updateDisplayedColor(const Color3B& parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;

  // The node's camera (see Camera), made on first use; hasCamera() is false until then.
  Camera* getCamera();
  bool hasCamera() const { return m_camera != nullptr; }

  // ---- Transforms and drawing ----
  // A node's transform maps its own space (origin at its lower-left corner, content size from
  // there) into its parent's: the anchor point (a fraction of the content size) sits at the
  // position, turned clockwise by the rotation and scaled around it.
  Point getAnchorPointInPoints() const;
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  // Up to the root of the node's tree (the running scene, whose space is the design area).
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Point convertToNodeSpace(const Point& worldPoint) const;
  Point convertToWorldSpace(const Point& nodePoint) const;
  // The same with node points taken relative to the anchor point.
  Point convertToNodeSpaceAR(const Point& worldPoint) const;
  Point convertToWorldSpaceAR(const Point& nodePoint) const;
  // The content rectangle in the parent's space (the box around it when turned).
  Rect boundingBox() const;

  // Drawing, once per drawn frame: a visible node pushes its transform (and its camera's view,
  // turned about the anchor point, when the camera is not the default) and visits the children
  // with a z order below 0, draws itself, then visits the rest; an invisible one is skipped
  // with its subtree.
  virtual void visit();
  // Draws the node itself in its own space (nothing for a plain node).
  virtual void draw() {}
  // Multiplies the model-view matrix by this node's transform.
  void transform();

  // The program a drawing node uses; retained.
  GLProgram* getShaderProgram() const { return m_shaderProgram; }
  virtual void setShaderProgram(GLProgram* program);
  // ---- end of transforms and drawing ----

 protected:
  // Called after the displayed colour or opacity changed (drawing nodes refresh what they
  // draw with).
  virtual void updateColor() {}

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
  bool m_ignoreAnchorPointForPosition = false;
  bool m_running = false;
  Ref* m_userObject = nullptr;

  // Colour and opacity, camera.
  Color3B m_realColor = colors::kWhite;
  Color3B m_displayedColor = colors::kWhite;
  uint8_t m_realOpacity = 255;
  uint8_t m_displayedOpacity = 255;
  bool m_cascadeColor = false;
  bool m_cascadeOpacity = false;
  std::unique_ptr<Camera> m_camera;

  // ---- transforms and drawing ----
  GLProgram* m_shaderProgram = nullptr;
  // ---- end of transforms and drawing ----

 private:
  // What the parent passes down (white / 255 when it does not cascade).
  Color3B parentDisplayedColor() const;
  uint8_t parentDisplayedOpacity() const;
};

}  // namespace engine
