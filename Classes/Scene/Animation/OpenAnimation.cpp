/*
 * Plays a row of names as a timed sequence. init copies the names and holds the parent layer, Play
 * puts a dim layer on that parent and starts a 0.5 s timer, and each tick of runAction turns the
 * front name into a label and drops it from the queue. The tick that finds the queue empty swaps
 * the timer for a single 2 s one, which leads through end to Remove. The dim layer is a child of
 * the parent, not of the title, so the destructor has to take it away.
 */
#include "Classes/Scene/Animation/OpenAnimation.h"

#include "Classes/UE/Widget/StrokeLabelTTF.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/TextLabel.h"

namespace {
// The device's font; the engine's font fallback stands in where it is not installed.
constexpr const char* kTitleFont = "Droid Sans Fallback";
constexpr float kTitleFontSize = 60;
}  // namespace

OpenAnimation* OpenAnimation::create(engine::Array* names, const engine::Point& startPoint, int gap,
                                     engine::Layer* parentLayer) {
  auto* title = new OpenAnimation();
  if (!title->init(names, startPoint, gap, parentLayer)) {
    delete title;
    return nullptr;
  }
  title->autorelease();
  return title;
}

bool OpenAnimation::init(engine::Array* names, const engine::Point& startPoint, int gap,
                         engine::Layer* parentLayer) {
  if (!Layer::init()) return false;
  // A private copy, because runAction empties the list as it goes and the caller's array must stay
  // whole.
  m_names = engine::Array::create();
  m_names->retain();
  if (names != nullptr) {
    for (unsigned int i = 0; i < names->count(); ++i) m_names->addObject(names->objectAtIndex(i));
  }
  m_labels = engine::Array::create();
  m_labels->retain();
  m_gap = gap;
  m_nextPosition = startPoint;
  m_parentLayer = parentLayer;
  ENGINE_SAFE_RETAIN(m_parentLayer);
  return true;
}

OpenAnimation::~OpenAnimation() {
  ENGINE_SAFE_RELEASE_NULL(m_names);
  if (m_labels != nullptr) {
    for (unsigned int i = 0; i < m_labels->count(); ++i) {
      if (auto* label = dynamic_cast<engine::Node*>(m_labels->objectAtIndex(i))) label->removeFromParentAndCleanup(true);
    }
    ENGINE_SAFE_RELEASE_NULL(m_labels);
  }
  if (m_parentLayer != nullptr) {
    if (engine::Node* dim = m_parentLayer->getChildByTag(kDimTag)) dim->removeFromParentAndCleanup(true);
    ENGINE_SAFE_RELEASE_NULL(m_parentLayer);
  }
}

// The target is stored without a retain, so it has to outlive the title or be cleared with a null.
void OpenAnimation::setListener(engine::Ref* target, SEL_OpenAnimationListener func) {
  m_listenerTarget = target;
  m_listenerFunc = func;
}

void OpenAnimation::Play() {
  if (m_parentLayer != nullptr) {
    auto* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 180}, 2048, 2048);
    dim->setAnchorPoint(engine::Point{0, 0});
    dim->setPosition(0, 0);
    dim->setTag(kDimTag);
    m_parentLayer->addChild(dim, 150, kDimTag);
    m_dimLayer = dim;
  }
  schedule(schedule_selector(OpenAnimation::runAction), 0.5f);
}

void OpenAnimation::runAction(float elapsed) {
  (void)elapsed;
  // With three names the labels come at 0.5, 1.0 and 1.5 s, the tick at 2.0 s finds the list
  // empty, and end runs at about 4.0 s.
  if (m_names->count() > 0) {
    auto* name = dynamic_cast<engine::String*>(m_names->objectAtIndex(0));
    StrokeLabelTTF* label = StrokeLabelTTF::create(name != nullptr ? name->getCString() : "", kTitleFont, kTitleFontSize);
    if (label != nullptr) {
      label->setAnchorPoint(engine::Point{0.5f, 0.5f});
      label->setColor(engine::Color3B{255, 252, 0});
      label->m_strokeSize = 1.0f;
      label->updateStroke();
      label->m_strokeColor = engine::Color3B{36, 15, 5};
      label->updateStroke();
      label->setPosition(m_nextPosition);
      label->setScale(1.1f);
      addChild(label, 100);
      label->runAction(engine::Spawn::createWithTwoActions(engine::ScaleTo::create(0.1f, 1.0f),
                                                           engine::FadeIn::create(0.1f)));
      // The stroked label may report no width of its own; the inner label's width then keeps the
      // names from piling up. From x 50 with gap 20 and width 100 the next name goes to x 170.
      float width = label->getContentSize().width;
      if (width <= 0 && label->getLabel() != nullptr) width = label->getLabel()->getContentSize().width;
      m_nextPosition.x += static_cast<float>(m_gap) + width;
      m_labels->addObject(label);
    }
    m_names->removeObjectAtIndex(0);
    return;
  }
  {
    unschedule(schedule_selector(OpenAnimation::runAction));
    scheduleOnce(schedule_selector(OpenAnimation::end), 2.0f);
  }
}

void OpenAnimation::end(float elapsed) {
  (void)elapsed;
  Remove();
}

void OpenAnimation::Remove() {
  // Leaving the parent may drop the last reference, so the title holds itself until the listener
  // has been called. Nothing may touch a member after the release.
  retain();
  engine::Ref* target = m_listenerTarget;
  SEL_OpenAnimationListener func = m_listenerFunc;
  removeFromParentAndCleanup(true);
  if (target != nullptr && func != nullptr) (target->*func)(nullptr, nullptr);
  release();
}

void OpenAnimation::onEnter() {
  Layer::onEnter();
  // The flag pairs each registration with one removal in onExit, also when the title enters the
  // stage again.
  if (!m_touchRegistered) {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -300, true);
    m_touchRegistered = true;
  }
}

void OpenAnimation::onExit() {
  if (m_touchRegistered) {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    m_touchRegistered = false;
  }
  Layer::onExit();
}

void OpenAnimation::registerWithTouchDispatcher() {}

bool OpenAnimation::touchBegan(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
  // Claiming the touch, together with the swallow flag given at registration, keeps it from
  // delegates further down.
  return true;
}

void OpenAnimation::touchMoved(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
}

void OpenAnimation::touchEnded(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
}
