/*
 * Keeps a tree of reference-counted nodes and carries running state, displayed colour and opacity,
 * clean-up and drawing from parents to children. The addChild overloads meet in the three-argument
 * one and single removals meet in detachChild, which keeps the parent's reference, the parent
 * pointer and the enter and exit calls in step. The enter, exit and drawing loops run over a
 * retained copy of the children and recheck the parent, because callbacks may edit the list.
 * Timers and actions live in the director's scheduler and action manager; m_running decides
 * whether they start paused.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/MatrixStack.h"

namespace engine {
namespace {
// Children that survive the iteration (retained), for loops whose callbacks may change the list.
std::vector<Node*> retainedCopy(const std::vector<Node*>& children) {
  // The copy owns one extra reference per child; pass it to releaseAll when the loop ends, or the
  // children leak.
  std::vector<Node*> copy(children);
  for (Node* child : copy) child->retain();
  return copy;
}

void releaseAll(std::vector<Node*>& nodes) {
  for (Node* node : nodes) node->release();
  nodes.clear();
}
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
  // Both managers know this node as a target by pointer, so its entries go before the memory does.
  getScheduler()->unscheduleAllForTarget(this);
  getActionManager()->removeAllActionsFromTarget(this);
  ENGINE_SAFE_RELEASE_NULL(m_userObject);
  ENGINE_SAFE_RELEASE_NULL(m_shaderProgram);
  std::vector<Node*> children;
  // Swapping first leaves m_children empty while releases run, so code reached from a child's
  // destructor finds no half-released list.
  children.swap(m_children);
  for (Node* child : children) {
    // A child may outlive this node through another reference and must not keep a pointer to it.
    child->setParent(nullptr);
    child->release();
  }
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

void Node::addChild(Node* child) {
  ENGINE_ASSERT(child != nullptr, "Argument must be non-nil");
  if (!child) return;
  addChild(child, child->m_zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder) {
  ENGINE_ASSERT(child != nullptr, "Argument must be non-nil");
  if (!child) return;
  addChild(child, zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  ENGINE_ASSERT(child != nullptr, "Argument must be non-nil");
  if (!child) return;
  ENGINE_ASSERT(child->m_parent == nullptr, "child already added. It can't be added again");
  ENGINE_ASSERT(child != this, "a node can't be its own child");
  // Repeats the asserts as a plain check, so a build without asserts ignores the call instead of
  // giving the child two parents.
  if (child->m_parent != nullptr || child == this) return;

  child->retain();
  child->m_tag = tag;
  insertChild(child, zOrder);
  // The parent is set and the displayed colour and opacity are settled before onEnter, so the
  // child's enter code sees its final place in the tree.
  child->setParent(this);
  if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
  if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
  if (m_running) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
  child->m_zOrder = zOrder;
  // After every child with a z order <= zOrder: equal z orders keep their arrival order.
  auto pos = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                              [](int z, const Node* node) { return z < node->m_zOrder; });
  m_children.insert(pos, child);
}

Node* Node::getChildByTag(int tag) const {
  ENGINE_ASSERT(tag != kNodeTagInvalid, "Invalid tag");
  for (Node* child : m_children) {
    if (child->m_tag == tag) return child;
  }
  return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  ENGINE_ASSERT(tag != kNodeTagInvalid, "Invalid tag");
  Node* child = getChildByTag(tag);
  if (!child) {
    log("removeChildByTag: child not found (tag %d)", tag);
    return;
  }
  removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  child->retain();  // the exit steps may drop other references
  if (child->m_running) child->onExit();
  if (cleanup) child->cleanup();
  // onExit or cleanup may already have removed the child, so it is looked up again. If it is gone,
  // the nested call has dropped the parent's reference, and only the one taken above is left to
  // release.
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end() && child->m_parent == this) {
    m_children.erase(it);
    child->setParent(nullptr);
    // White and 255 are the neutral factors: the child goes back to its own colour and opacity
    // once this node stops tinting it.
    if (m_cascadeColor) child->updateDisplayedColor(colors::kWhite);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(255);
    child->release();  // the parent's reference
  }
  child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<Node*> children;
  // The list is emptied before any exit code runs, so a removeChild call made from there finds
  // nothing and can't release a child twice. The local vector now holds the parent's references
  // until releaseAll drops them.
  children.swap(m_children);
  for (Node* child : children) {
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    if (m_cascadeColor) child->updateDisplayedColor(colors::kWhite);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(255);
  }
  releaseAll(children);
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  // This node's own actions and timers are gone by now; the copy keeps the children alive while
  // their clean-up runs.
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) child->cleanup();
  releaseAll(children);
}

void Node::setPosition(const Point& position) { m_position = position; }

void Node::setPosition(float x, float y) { setPosition(Point{x, y}); }

void Node::setScale(float scale) {
  m_scaleX = scale;
  m_scaleY = scale;
}

void Node::setUserObject(Ref* object) {
  if (object == m_userObject) return;
  // The new object is retained and stored before the old one is released, so a destructor
  // triggered by that release already sees the new value.
  ENGINE_SAFE_RETAIN(object);
  Ref* old = m_userObject;
  m_userObject = object;
  ENGINE_SAFE_RELEASE(old);
}

void Node::onEnter() {
  if (m_running) return;
  // Set before the loop: a child added from another child's onEnter then enters through addChild,
  // and the check on m_running below keeps it from entering twice.
  m_running = true;
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) {
    // Skips a child that an earlier sibling's onEnter removed or moved elsewhere.
    if (child->m_parent == this && !child->m_running) child->onEnter();
  }
  releaseAll(children);
}

void Node::onExit() {
  if (!m_running) return;
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
  // Cleared before the children exit, so a child added from their exit code is not entered into a
  // node that is leaving.
  m_running = false;
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) {
    if (child->m_parent == this && child->m_running) child->onExit();
  }
  releaseAll(children);
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  // The last argument is the paused flag: on a node that is not running the entry waits until
  // onEnter resumes the target.
  getScheduler()->scheduleUpdateForTarget(this, priority, !m_running);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdateForTarget(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, kRepeatForever, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  ENGINE_ASSERT(selector != nullptr, "Argument must be non-nil");
  ENGINE_ASSERT(interval >= 0, "Argument must be positive");
  getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

// A repeat count of 0 means one call in all; the wait comes from the delay, not from the interval.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
  if (!selector) return;
  getScheduler()->unscheduleSelector(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
  return getScheduler()->isScheduled(selector, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }

// ---- Actions, pausing, child order, colour and opacity, camera ----

ActionManager* Node::getActionManager() const {
  return Director::getInstance()->getActionManager();
}

Action* Node::runAction(Action* action) {
  ENGINE_ASSERT(action != nullptr, "Argument must be non-nil");
  if (!action) return nullptr;
  return getActionManager()->addAction(action, this, !m_running);
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) {
  ENGINE_ASSERT(tag != kActionTagInvalid, "Invalid tag");
  getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
  ENGINE_ASSERT(tag != kActionTagInvalid, "Invalid tag");
  return getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

unsigned int Node::numberOfRunningActions() const {
  return getActionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// Leaves m_running alone, so work scheduled later on a running node is not asked to start paused.
// onEnter resumes the target whether or not it was paused here.
void Node::pauseSchedulerAndActions() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
}

void Node::reorderChild(Node* child, int zOrder) {
  ENGINE_ASSERT(child != nullptr, "Child must be non-nil");
  if (!child) return;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) {
    log("reorderChild: not a child of this node");
    return;
  }
  // Only the position in the list changes: the parent's reference stays, and the child neither
  // exits nor enters. Reordering A to 0 in A, B, C, all at 0, gives B, C, A.
  m_children.erase(it);
  insertChild(child, zOrder);
}

Color3B Node::parentDisplayedColor() const {
  return (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : colors::kWhite;
}

uint8_t Node::parentDisplayedOpacity() const {
  return (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
}

// Stores the node's own colour and derives the displayed one from it, so the own value survives
// later changes of the parent's tint.
void Node::setColor(const Color3B& color) {
  m_realColor = color;
  updateDisplayedColor(parentDisplayedColor());
}

void Node::setOpacity(uint8_t opacity) {
  m_realOpacity = opacity;
  updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (m_cascadeColor == enabled) return;
  m_cascadeColor = enabled;
  // Turning the cascade off passes white, which returns the children to their own colours instead
  // of leaving the last tint on them.
  const Color3B passed = enabled ? m_displayedColor : colors::kWhite;
  for (Node* child : m_children) child->updateDisplayedColor(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (m_cascadeOpacity == enabled) return;
  m_cascadeOpacity = enabled;
  const uint8_t passed = enabled ? m_displayedOpacity : 255;
  for (Node* child : m_children) child->updateDisplayedOpacity(passed);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  auto scaled = [](uint8_t own, uint8_t parent) {
    // The product is computed as int, so it can't overflow, and the division rounds down: 128
    // under 128 gives 16384 / 255 = 64, while 255 leaves the other factor unchanged.
    return static_cast<uint8_t>(own * parent / 255);
  };
  m_displayedColor = Color3B(scaled(m_realColor.r, parentColor.r),
                             scaled(m_realColor.g, parentColor.g),
                             scaled(m_realColor.b, parentColor.b));
  // Runs before the children are updated, and also when the cascade is off, since this node's own
  // drawing data depends on the new value.
  updateColor();
  if (m_cascadeColor) {
    for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
  }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // Always starts from the real opacity, so repeated updates don't compound: own 200 under a
  // parent at 128 is 100 however often it is recomputed.
  m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
  updateColor();
  if (m_cascadeOpacity) {
    for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
  }
}

Camera* Node::getCamera() {
  // Made on demand, so nodes that never ask for a camera carry only a null pointer and transform()
  // skips the view step.
  if (!m_camera) m_camera.reset(new Camera());
  return m_camera.get();
}

}  // namespace engine

// ---- Transforms and drawing ----
namespace engine {

Point Node::getAnchorPointInPoints() const {
  return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

AffineTransform Node::nodeToParentTransform() const {
  // position + R(-rotation) S (p - anchor)
  const float radians = -m_rotation * 3.14159265358979323846f / 180.0f;
  // An unrotated node gets exact 1 and 0 and skips the trigonometry. The angle is negated above
  // because positive rotation is clockwise while y grows upwards: at 90 degrees the x axis turns
  // to point down.
  const float cosR = m_rotation == 0.0f ? 1.0f : std::cos(radians);
  const float sinR = m_rotation == 0.0f ? 0.0f : std::sin(radians);
  AffineTransform t;
  t.a = cosR * m_scaleX;
  t.b = sinR * m_scaleX;
  t.c = -sinR * m_scaleY;
  t.d = cosR * m_scaleY;
  const Point anchor = getAnchorPointInPoints();
  // Chosen so that the anchor lands on the position. With size 100 by 50, anchor (0.5, 0.5), scale
  // 2 and position (200, 100), tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
  t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
  if (m_ignoreAnchorPointForPosition) {
    // Shifts by the unscaled anchor: in the example above tx becomes 150, and the anchor then
    // lands at x 250, the position plus 50. At scale 1 without rotation the origin lies exactly on
    // the position.
    t.tx += anchor.x;
    t.ty += anchor.y;
  }
  return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().invert(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Bounded by the depth of the tree, which addChild keeps free of cycles.
  for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().invert(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const {
  // Rebuilds and inverts the whole chain up to the root on each call, so take
  // worldToNodeTransform() once when converting many points.
  return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

void Node::transform() {
  const AffineTransform t = nodeToParentTransform();
  MatrixStack* stack = MatrixStack::getInstance();
  stack->multiplyModelView(Mat4::affine(t.a, t.b, t.c, t.d, t.tx, t.ty));
  if (m_camera && !m_camera->isDefault()) {
    const Point anchor = getAnchorPointInPoints();
    Mat4 view;
    m_camera->getViewMatrix(view.m);
    // The view is wrapped in a move to the anchor and back, so that the camera turns about the
    // anchor point and not the node's lower-left corner.
    stack->multiplyModelView(Mat4::translation(anchor.x, anchor.y, 0));
    stack->multiplyModelView(view);
    stack->multiplyModelView(Mat4::translation(-anchor.x, -anchor.y, 0));
  }
}

void Node::visit() {
  // Returns before the push, so the push and the pop below stay balanced.
  if (!m_visible) return;
  MatrixStack* stack = MatrixStack::getInstance();
  stack->pushModelView();
  transform();
  if (m_children.empty()) {
    draw();
  } else {
    // Drawing code may change the children (actions started from draw); the copy keeps the
    // iteration and the children valid.
    std::vector<Node*> children = retainedCopy(m_children);
    size_t i = 0;
    // Relies on the z order sorting: for -1, 0, 2 the loop stops at index 1, this node draws, and
    // the second loop goes on from there. If all are negative, the node draws last.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i) {
      if (children[i]->m_parent == this) children[i]->visit();
    }
    draw();
    for (; i < children.size(); ++i) {
      // A child removed since the copy was made is still alive but no longer belongs here, so it
      // is not drawn.
      if (children[i]->m_parent == this) children[i]->visit();
    }
    releaseAll(children);
  }
  stack->popModelView();
}

void Node::setShaderProgram(GLProgram* program) {
  if (program == m_shaderProgram) return;
  // Retaining the new program first keeps it alive even if the old one held the last other
  // reference to it.
  ENGINE_SAFE_RETAIN(program);
  ENGINE_SAFE_RELEASE(m_shaderProgram);
  m_shaderProgram = program;
}

}  // namespace engine
