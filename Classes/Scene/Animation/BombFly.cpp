/*
 * Moves a looping sprite along a list of points, one short move at a time. initWithBombStype takes
 * the path and must come before Play(), which starts the loop and the first move. From then on
 * moveToPoint and AfterMoveCallBack call each other in turn until the points run out. m_removed
 * and the path pointer are the shared state that ends this chain.
 */
#include "Classes/Scene/Animation/BombFly.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

BombFlyPoint* BombFlyPoint::create(const engine::Point& point) {
  auto* object = new BombFlyPoint();
  object->point = point;
  object->autorelease();
  return object;
}

BombFlyType::BombFlyType() : m_points(engine::Array::create()) { m_points->retain(); }

BombFlyType::~BombFlyType() { m_points->release(); }

BombFly::BombFly() { init(); }

BombFly::~BombFly() { delete m_flyType; }

void BombFly::initWithBombStype(BombFlyType* flyType) {
  // Passing the path already held must not delete it, hence the comparison.
  if (flyType != m_flyType) delete m_flyType;
  m_flyType = flyType;
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
      "avatar/Weapon/boomerang3/ainxin_fly.plist", "avatar/Weapon/boomerang3/ainxin_fly.png");
  // The sprite is made once; a later call replaces just the path.
  if (m_sprite == nullptr) {
    m_sprite = engine::Sprite::create("avatar/Weapon/boomerang3/00.png");
    if (m_sprite == nullptr) m_sprite = engine::Sprite::create();
    addChild(m_sprite, 5);
  }
}

int BombFly::pointCount() const {
  return m_flyType != nullptr ? static_cast<int>(m_flyType->m_points->count()) : 0;
}

void BombFly::Play() {
  engine::Array* frames = engine::Array::create();
  for (int i = 1; i <= 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "aixin_fly%d.png", i);
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
      frames->addObject(frame);
    }
  }
  if (m_sprite != nullptr) {
    m_sprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.07f))));
  }
  runAction(engine::RotateTo::create(5.0f, 10000.0f));
  engine::log("Fly----%d", pointCount());
  m_pointIndex = 0;
  // Without points no move would ever call back, so the end is reported here. The extra reference
  // covers a listener or Remove() that drops the last holder.
  if (pointCount() == 0) {
    retain();
    notifyListener(0, true);
    Remove();
    release();
    return;
  }
  moveToPoint(0);
}

// The index must be below pointCount(), and the path must still be there.
void BombFly::moveToPoint(int index) {
  const auto* target = static_cast<BombFlyPoint*>(m_flyType->m_points->objectAtIndex(static_cast<unsigned int>(index)));
  runAction(engine::Sequence::createWithTwoActions(
      engine::MoveTo::create(0.04f, target->point),
      engine::CallFunc::create(this, callfunc_selector(BombFly::AfterMoveCallBack))));
}

void BombFly::AfterMoveCallBack() {
  // After Remove() the path is gone, so a late callback must not touch it.
  if (m_removed) return;
  // The index now names the next point, so index - 1 is the one just reached. Three points give
  // (0, false), (1, false), (2, true).
  m_pointIndex += 1;
  retain();  // the listener may let the last holder go
  if (m_pointIndex < pointCount()) {
    // The next move starts before the listener is told, so a listener that calls Remove() stops
    // that move as well.
    moveToPoint(m_pointIndex);
    notifyListener(m_pointIndex - 1, false);
  } else {
    notifyListener(m_pointIndex - 1, true);
    Remove();
  }
  release();
}

void BombFly::Remove() {
  if (m_removed) return;
  // Set first, so that a Remove() called again during the removal, or after it, does nothing.
  m_removed = true;
  if (m_sprite != nullptr) m_sprite->removeFromParentAndCleanup(true);
  removeFromParentAndCleanup(true);
  if (m_flyType != nullptr) {
    m_flyType->m_points->removeAllObjects();
    delete m_flyType;
    // The destructor deletes this pointer too; null makes that a no-op.
    m_flyType = nullptr;
  }
}
