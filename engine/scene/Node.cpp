#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Children that survive the iteration (retained), for loops whose callbacks may change the list.
std::vector<Node*> retainedCopy(const std::vector<Node*>& children) {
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
  getScheduler()->unscheduleAllForTarget(this);
  ENGINE_SAFE_RELEASE_NULL(m_userObject);
  std::vector<Node*> children;
  children.swap(m_children);
  for (Node* child : children) {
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
  if (child->m_parent != nullptr || child == this) return;

  child->retain();
  child->m_tag = tag;
  insertChild(child, zOrder);
  child->setParent(this);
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
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end() && child->m_parent == this) {
    m_children.erase(it);
    child->setParent(nullptr);
    child->release();  // the parent's reference
  }
  child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<Node*> children;
  children.swap(m_children);
  for (Node* child : children) {
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
  }
  releaseAll(children);
}

void Node::cleanup() {
  unscheduleAllSelectors();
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
  ENGINE_SAFE_RETAIN(object);
  Ref* old = m_userObject;
  m_userObject = object;
  ENGINE_SAFE_RELEASE(old);
}

void Node::onEnter() {
  if (m_running) return;
  m_running = true;
  getScheduler()->resumeTarget(this);
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) {
    if (child->m_parent == this && !child->m_running) child->onEnter();
  }
  releaseAll(children);
}

void Node::onExit() {
  if (!m_running) return;
  getScheduler()->pauseTarget(this);
  m_running = false;
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) {
    if (child->m_parent == this && child->m_running) child->onExit();
  }
  releaseAll(children);
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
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

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
  if (!selector) return;
  getScheduler()->unscheduleSelector(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
  return getScheduler()->isScheduled(selector, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }

// ---- Colour and opacity ----

void Node::setColor(const Color3B& color) {
  m_realColor = color;
  const Color3B parent = (m_cascadeColor && m_parent && m_parent->m_cascadeColor)
                             ? m_parent->getDisplayedColor()
                             : colors::kWhite;
  updateDisplayedColor(parent);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  m_displayedColor = Color3B(static_cast<unsigned char>(m_realColor.r * parentColor.r / 255),
                             static_cast<unsigned char>(m_realColor.g * parentColor.g / 255),
                             static_cast<unsigned char>(m_realColor.b * parentColor.b / 255));
  updateColor();
  if (!m_cascadeColor) return;
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) child->updateDisplayedColor(m_displayedColor);
  releaseAll(children);
}

void Node::setOpacity(unsigned char opacity) {
  m_realOpacity = opacity;
  const unsigned char parent = (m_cascadeOpacity && m_parent && m_parent->m_cascadeOpacity)
                                   ? m_parent->getDisplayedOpacity()
                                   : 255;
  updateDisplayedOpacity(parent);
}

void Node::updateDisplayedOpacity(unsigned char parentOpacity) {
  m_displayedOpacity = static_cast<unsigned char>(m_realOpacity * parentOpacity / 255);
  updateColor();
  if (!m_cascadeOpacity) return;
  std::vector<Node*> children = retainedCopy(m_children);
  for (Node* child : children) child->updateDisplayedOpacity(m_displayedOpacity);
  releaseAll(children);
}

}  // namespace engine
