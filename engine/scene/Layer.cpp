#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {
namespace {
TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::~Layer() {
  // A registration made outside onEnter (a direct registerWithTouchDispatcher) ends here too.
  dispatcher()->removeDelegate(this);
}

bool Layer::init() {
  if (!Node::init()) return false;
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

void Layer::onEnter() {
  if (!m_running && m_touchEnabled) registerWithTouchDispatcher();
  Node::onEnter();
}

void Layer::onExit() {
  if (m_running && m_touchEnabled) unregisterTouch();
  Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
  dispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::unregisterTouch() { dispatcher()->removeDelegate(this); }

void Layer::reregisterTouch() {
  if (!m_touchEnabled || !m_running) return;
  unregisterTouch();
  registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
  if (m_touchEnabled == enabled) return;
  m_touchEnabled = enabled;
  if (!m_running) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    unregisterTouch();
  }
}

void Layer::setTouchPriority(int priority) {
  if (m_touchPriority == priority) return;
  m_touchPriority = priority;
  reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (m_swallowsTouches == swallows) return;
  m_swallowsTouches = swallows;
  reregisterTouch();
}

bool Layer::touchBegan(Touch*, Event*) { return false; }
void Layer::touchMoved(Touch*, Event*) {}
void Layer::touchEnded(Touch*, Event*) {}
void Layer::touchCancelled(Touch*, Event*) {}

}  // namespace engine
