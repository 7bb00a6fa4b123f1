/*
 * Plays one explosion from a numbered frame set together with its sound. The constructor loads the
 * frames, shows the first one and prepares the animation; Play() runs it on the child sprite and
 * starts the sound. OnBombBombed follows the last frame, tells the listener and then takes the
 * node out.
 */
#include "Classes/Scene/Animation/BombBombAnimation.h"

#include <cstdio>

#include "Classes/App/Platform/CGameSoundSystem.h"
#include "Classes/Scene/SceneEvents.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

BombBombAnimation::BombBombAnimation(int explodeId, const std::string& voice) {
  init();
  char picture[64], description[64], pattern[64];
  std::snprintf(picture, sizeof(picture), "bomb/bomb/%d.png", explodeId);
  std::snprintf(description, sizeof(description), "bomb/bomb/%d.plist", explodeId);
  // The "%s" puts "%04d.png" in unformatted: id 7 gives "bomb7%04d.png", whose number
  // loadSpritesFromFile fills in.
  std::snprintf(pattern, sizeof(pattern), "bomb%d%s", explodeId, "%04d.png");
  m_voicePath = "bgm/bomb/" + voice + ".mp3";

  engine::Array* frames = loadSpritesFromFile(description, picture, pattern);
  if (frames->count() > 0) {
    m_bombSprite = engine::Sprite::createWithSpriteFrame(static_cast<engine::SpriteFrame*>(frames->objectAtIndex(0)));
  } else {
    m_bombSprite = engine::Sprite::create();
  }
  m_animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.04f));
  // The action is made here but first run in Play(), so it needs its own reference until the
  // destructor.
  m_animate->retain();
  addChild(m_bombSprite);
  setContentSize(m_bombSprite->getContentSize());
  // Gives back the reference that came with the array from loadSpritesFromFile.
  frames->release();
  scene::reportBattleResource(picture);
}

BombBombAnimation::~BombBombAnimation() { ENGINE_SAFE_RELEASE_NULL(m_animate); }

void BombBombAnimation::Play() {
  m_bombSprite->runAction(engine::Sequence::createWithTwoActions(
      m_animate, engine::CallFunc::create(this, callfunc_selector(BombBombAnimation::OnBombBombed))));
  CGameSoundSystem::SharedIntance()->PlayEffect(m_voicePath, false);
}

void BombBombAnimation::OnBombBombed() {
  retain();  // the listener or Remove() may let the last holder go
  notifyListener(0, true);
  Remove();
  release();
}

void BombBombAnimation::Remove() { removeFromParentAndCleanup(true); }
