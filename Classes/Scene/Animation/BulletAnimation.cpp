/*
 * Shows a shell by its resource id, either spinning or looping its frames. The constructor reads
 * the behaviour from the BulletData row, loads the frames and adds a sprite with the first one;
 * Play() then chooses a single endless action. As that action has no end, the bullet stays until
 * someone calls Remove(). m_frames doubles as the sign that this has not happened yet.
 */
#include "Classes/Scene/Animation/BulletAnimation.h"

#include <cstdio>
#include <limits>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "Classes/Scene/SceneEvents.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/Array.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace {

// An integer column; a missing, null or non-integer column counts as 0 (a real is truncated
// and held to the int range).
int intColumn(const SQLiteRow& row, const char* name) {
  auto it = row.find(name);
  if (it == row.end() || it->second == nullptr) return 0;
  const SQLiteField* field = it->second;
  if (field->type == SQLITE_INTEGER) {
    const sqlite3_int64 v = field->value.intValue;
    // SQLite integers have 64 bits, so a larger value is held at the int limit instead of being
    // cut: 3000000000 gives 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }
  if (field->type == SQLITE_FLOAT) return scene::saturatingInt(field->value.floatValue);
  return 0;
}

}  // namespace

BulletAnimation::BulletAnimation(int resourceId) {
  init();
  char sql[64];
  std::snprintf(sql, sizeof(sql), "select * from BulletData where id=%d", resourceId);
  SQLiteRow* row = UtilityDB::sharedUtilityDB()->FetchOne(sql);
  // Without a row the defaults stay: no spin and the standard frame time.
  if (row != nullptr) {
    m_isRotate = intColumn(*row, "is_rotate") != 0;
    m_rotateSpeed = intColumn(*row, "rotate_speed");
    const int playSpeed = intColumn(*row, "playSpeed");
    // A stored 5 becomes 0.05 s a frame; 0 or a missing column leaves the default of Play() in
    // force.
    if (playSpeed != 0) {
      m_hasPlaySpeed = true;
      m_playSpeed = static_cast<float>(playSpeed) * 0.01f;
    }
    SQLiteDB::sharedSQLiteDB()->FreeResult(row);
  }
  char picture[64], description[64], pattern[64];
  std::snprintf(picture, sizeof(picture), "bomb/bullet/%d.png", resourceId);
  std::snprintf(description, sizeof(description), "bomb/bullet/%d.plist", resourceId);
  std::snprintf(pattern, sizeof(pattern), "bullet%d%s", resourceId, "%04d.png");
  // The reference that comes with the array is kept for Play() and given back by Remove() or the
  // destructor, whichever is first.
  m_frames = loadSpritesFromFile(description, picture, pattern);
  if (m_frames->count() > 0) {
    m_sprite = engine::Sprite::createWithSpriteFrame(static_cast<engine::SpriteFrame*>(m_frames->objectAtIndex(0)));
  } else {
    m_sprite = engine::Sprite::create();
  }
  setAnchorPoint(engine::Point{0.5f, 0.5f});
  addChild(m_sprite, 5);
  m_sprite->setPosition(0, 0);
  scene::reportBattleResource(picture);
}

BulletAnimation::~BulletAnimation() { ENGINE_SAFE_RELEASE_NULL(m_frames); }

// Gives 0 once Remove() has dropped the array.
unsigned int BulletAnimation::getFrameCount() const { return m_frames != nullptr ? m_frames->count() : 0; }

void BulletAnimation::Play() {
  // Spinning takes precedence: such a bullet keeps its first frame even when it has several, and
  // stands still at speed 0.
  if (m_isRotate) {
    if (m_rotateSpeed != 0) {
      m_sprite->runAction(engine::RepeatForever::create(
          engine::RotateBy::create(1.0f, static_cast<float>(m_rotateSpeed))));
    }
    return;
  }
  // A single frame is already on the sprite, so there is nothing to loop.
  if (m_frames == nullptr || m_frames->count() <= 1) return;
  const float delay = m_hasPlaySpeed ? m_playSpeed : 0.03f;
  m_sprite->runAction(engine::RepeatForever::create(
      engine::Animate::create(engine::Animation::createWithSpriteFrames(m_frames, delay))));
}

void BulletAnimation::Remove() {
  if (m_frames == nullptr) return;  // removed already
  // Leaving the parent may drop the last holder while this method is still running.
  retain();
  m_frames->removeAllObjects();
  ENGINE_SAFE_RELEASE_NULL(m_frames);
  m_sprite->stopAllActions();
  stopAllActions();
  removeFromParentAndCleanup(true);
  release();
}

void BulletAnimation::setIsGoLeft(bool left) { m_sprite->setFlipY(left); }
