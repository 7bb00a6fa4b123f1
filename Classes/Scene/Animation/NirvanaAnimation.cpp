/*
 * Plays a full-window scene in one of two layouts, with pictures, an avatar and, in layout 1, a
 * circle of frames. init() loads the frames and places the actors under fixed tags, and setAvatar
 * adds the avatar, which must happen before Play(). Play() turns a table of steps into one
 * sequence for each tagged actor, and these run side by side. The step with the end flag calls
 * onActionOver, which tells the listener and the script handler and then removes the scene. The
 * destructor releases an unused handler and drops the cached frames and pictures.
 */
#include "Classes/Scene/Animation/NirvanaAnimation.h"

#include <cstdio>

#include "Classes/Scene/Avatar/Avatar.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

// init() loads these descriptions and the destructor removes them, together with the pictures
// below; a new set needs an entry in both lists.
const char* const kDescriptions[] = {"nirvana/nirvana.plist", "nirvana/blue-circle.plist",
                                     "nirvana/green-circle.plist", "nirvana/orange-circle.plist",
                                     "nirvana/purple-circle.plist"};
const char* const kPictures[] = {"nirvana/nirvana.png", "nirvana/blue-circle.png",
                                 "nirvana/green-circle.png", "nirvana/orange-circle.png",
                                 "nirvana/purple-circle.png"};
const float kCircleTime = 1.2f;

// A sprite of the named frame, placed, or null (logged) when the frame is not cached.
engine::Sprite* frameSprite(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
  if (sprite == nullptr) engine::log("NirvanaAnimation: no sprite frame %s", name.c_str());
  return sprite;
}

}  // namespace

NirvanaAnimation* NirvanaAnimation::create(int picture, int layout, bool isLeft) {
  NirvanaAnimation* animation = new NirvanaAnimation();
  if (!animation->init(picture, layout, isLeft)) {
    // The object has not been autoreleased yet, so it is deleted directly; its destructor also
    // drops the frames init() had loaded.
    delete animation;
    return nullptr;
  }
  animation->autorelease();
  return animation;
}

NirvanaAnimation::NirvanaAnimation() = default;

NirvanaAnimation::~NirvanaAnimation() {
  // Setting 0 releases a handler that never got to run.
  setScriptHandle(0);
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  for (const char* description : kDescriptions) frames->removeSpriteFramesFromFile(description);
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  for (const char* picture : kPictures) textures->removeTextureForKey(picture);
}

// The layout comes before the picture in the name: picture 2, layout 0, part 1 gives
// "nirvana0_2_1.png".
std::string NirvanaAnimation::getPath(int picture, int layout, int part) {
  char name[64];
  std::snprintf(name, sizeof(name), "nirvana%d_%d_%d.png", layout, picture, part);
  return name;
}

bool NirvanaAnimation::init(int picture, int layout, bool isLeft) {
  m_isLeft = isLeft;
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  // Must precede the sprites below, which are looked up by frame name.
  for (const char* description : kDescriptions) frames->addSpriteFramesWithFile(description);
  if (!Node::init()) return false;
  setContentSize(engine::Director::getInstance()->getWinSize());
  m_layout = layout;
  m_pictureId = picture;
  const float x0 = isLeft ? 230 : 730;
  // Other layouts succeed as an empty node, and Play() does nothing for them.
  if (layout != 0 && layout != 1) return true;
  engine::LayerColor* colour = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
  if (colour) {
    colour->setOpacity(0);
    colour->setVisible(false);
    addChild(colour, 0, kColourTag);
  }
  if (layout == 0) {
    for (int part = 0; part < 2; ++part) {
      if (engine::Sprite* sprite = frameSprite(getPath(picture, 0, part))) {
        // Both parts wait below the window's lower edge until their steps move or scale them.
        sprite->setPosition(x0, -200);
        addChild(sprite, 1, kFirstPictureTag + part);
      }
    }
  } else {
    if (engine::Sprite* first = frameSprite(getPath(picture, 1, 0))) {
      first->setPosition(x0, 280);
      first->setOpacity(0);
      addChild(first, 1, kFirstPictureTag);
    }
    if (engine::Sprite* band = frameSprite("nirvana1_1.png")) {
      band->setScaleX(3);
      band->setScaleY(1);
      // The band starts outside the window on its own side: its right edge at x = 0, or mirrored
      // with its left edge at x = 960. The step table later moves it across in the opposite
      // direction.
      if (isLeft) {
        band->setAnchorPoint({1, 0.5f});
        band->setPosition(0, 320);
      } else {
        band->setFlipX(true);
        band->setAnchorPoint({0, 0.5f});
        band->setPosition(960, 320);
      }
      addChild(band, 1, kSecondPictureTag);
    }
  }
  return true;
}

void NirvanaAnimation::setAvatar(Avatar* avatar) {
  if (avatar == nullptr) {
    engine::log("NirvanaAnimation::setAvatar: no avatar, nothing changed");
    return;
  }
  m_avatar = avatar;
  // Leaving the old parent could drop the last reference; this one bridges the gap until addChild.
  // The avatar's running actions are kept, since no cleanup is asked for.
  avatar->retain();
  if (avatar->getParent()) avatar->removeFromParentAndCleanup(false);
  // The first avatar gets the tag that Play() looks for. One added while it is present gets the
  // second tag, for which Play() starts no steps.
  addChild(avatar, 1, getChildByTag(kAvatarTag) ? kSecondAvatarTag : kAvatarTag);
  avatar->release();
  avatar->setAnchorPoint({0.5f, 0.5f});
  avatar->setPosition(m_isLeft ? 190 : 620, -300);
  avatar->setScale(3);
}

void NirvanaAnimation::setScriptHandle(int handle) {
  // The scene owns its handler: a replaced one is released here, while setting the same handle
  // again leaves it alone. 0 means none.
  if (m_scriptHandle != 0 && m_scriptHandle != handle) engine::LuaEngine::releaseHandler(m_scriptHandle);
  m_scriptHandle = handle;
}

std::vector<AnimAction> NirvanaAnimation::getActionListOne() const {
  const float x1 = m_isLeft ? 230 : 730;
  const float x2 = m_isLeft ? 190 : 770;
  // A row reads tag, duration, kind, two values, end flag. Rows of one tag run in sequence, so
  // those of 102 take 0.5 + 0.25 + 0.6 + 0.1 = 1.45 s before the end flag on the last one fires.
  // If no node has that tag when Play() runs, the end is never reported.
  return {
      {99, 0.1f, 3, 220, 0, 0},      {99, 1.25f, 3, 220, 0, 0},    {99, 0.15f, 3, 0, 0, 0},
      {100, 0.35f, 1, 1.0f, 20.0f, 0}, {100, 0.9f, 2, x1, 2000, 0},   {100, 0.02f, 3, 0, 0, 0},
      {101, 0.2f, 1, 1.0f, 1.0f, 0}, {101, 0.3f, 1, 2.0f, 35.0f, 0}, {101, 0.75f, 1, 2.0f, 35.0f, 0},
      {101, 0.02f, 3, 0, 0, 0},      {102, 0.5f, 2, x2, -300, 0},   {102, 0.25f, 2, x2, 340, 0},
      {102, 0.6f, 2, x2, 380, 0},    {102, 0.1f, 3, 255, 0, 1.0f},
  };
}

std::vector<AnimAction> NirvanaAnimation::getActionListTwo() const {
  const float x3 = m_isLeft ? 1800 : -1800;
  const float x4 = m_isLeft ? 180 : 780;
  // Steps of duration 0 set a starting state: 102 is put in place and made transparent before it
  // fades in. Its flagged row ends after 0.5 + 0.8 + 0.1 = 1.4 s.
  return {
      {99, 0.1f, 3, 220, 0, 0},       {99, 1.25f, 3, 220, 0, 0},      {99, 0.15f, 3, 0, 0, 0},
      {100, 0, 3, 0, 0, 0},           {100, 0.2f, 3, 255, 0, 0},      {100, 0.4f, 1, 1.8f, 1.8f, 0},
      {100, 0.6f, 1, 2.3f, 2.3f, 0},  {100, 0.01f, 3, 0, 0, 0},       {101, 0.25f, 2, x3, 320, 0},
      {101, 0.25f, 1, 3.0f, 0.0f, 0}, {102, 0, 2, x4, 340, 0},        {102, 0, 3, 0, 0, 0},
      {102, 0.5f, 3, 255, 0, 0},      {102, 0.8f, 3, 255, 0, 0},      {102, 0.1f, 3, 200, 0, 1.0f},
  };
}

engine::FiniteTimeAction* NirvanaAnimation::getActionByTimePoint(const AnimAction& step) {
  switch (step.m_kind) {
    case 0: return engine::RotateTo::create(step.m_duration, step.m_value1);
    case 1: return engine::ScaleTo::create(step.m_duration, step.m_value1, step.m_value2);
    case 2: return engine::MoveTo::create(step.m_duration, engine::Point(step.m_value1, step.m_value2));
    case 3:
      // Opacity is cut to 8 bits, so table values must stay within 0 to 255; 256 would become 0.
      return engine::FadeTo::create(step.m_duration,
                                    static_cast<uint8_t>(static_cast<unsigned int>(step.m_value1)));
    default: return nullptr;
  }
}

// Picks the rows of one tag in table order, so moving a row changes when it runs. A row of unknown
// kind adds no action, though its end flag still counts. The result is null when the tag has no
// usable row.
engine::FiniteTimeAction* NirvanaAnimation::getActions(const std::vector<AnimAction>& list, int tag) {
  std::vector<engine::FiniteTimeAction*> actions;
  for (const AnimAction& step : list) {
    if (step.m_tag != tag) continue;
    if (engine::FiniteTimeAction* action = getActionByTimePoint(step)) actions.push_back(action);
    if (step.m_endFlag != 0) {
      // The callback is a separate action after the flagged step, so it comes when that step has
      // finished.
      actions.push_back(engine::CallFuncN::create(
          this, static_cast<engine::SEL_CallFuncN>(&NirvanaAnimation::onActionOver)));
    }
  }
  return actions.empty() ? nullptr : engine::Sequence::create(actions);
}

void NirvanaAnimation::Play() {
  if (m_layout != 0 && m_layout != 1) return;
  if (m_layout == 1) {
    // Moves the avatar off to the right before its steps start; the first of them puts it in its
    // place.
    if (engine::Node* avatar = getChildByTag(kAvatarTag)) avatar->setPosition(1200, 350);
    playBombAnimation();
  }
  const std::vector<AnimAction> list = m_layout == 0 ? getActionListOne() : getActionListTwo();
  for (int tag : {kColourTag, kFirstPictureTag, kSecondPictureTag, kAvatarTag}) {
    engine::Node* actor = getChildByTag(tag);
    // Missing actors are skipped, such as a picture whose frame was not cached or an avatar that
    // was never set.
    if (actor == nullptr) continue;
    engine::FiniteTimeAction* steps = getActions(list, tag);
    if (steps == nullptr) continue;
    if (tag == kAvatarTag) steps->setTag(kAvatarTag);
    actor->runAction(steps);
  }
}

void NirvanaAnimation::playBombAnimation() {
  // Picture ids 1 to 3 have their own circle; any other id gets the blue one.
  const char* circle = m_pictureId == 1   ? "green-circle"
                       : m_pictureId == 2 ? "orange-circle"
                       : m_pictureId == 3 ? "purple-circle"
                                          : "blue-circle";
  engine::Sprite* sprite = engine::Sprite::create();
  // The high order draws the circle over the other children, which are added at 0 or 1.
  addChild(sprite, 1235, kCircleTag);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  // Room for 20 frames once and 7 frames five times: 20 + 35 = 55.
  engine::Array* entries = engine::Array::createWithCapacity(55);
  for (int n = 1; n <= 27; ++n) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s%04d.png", circle, n);
    engine::SpriteFrame* frame = cache->spriteFrameByName(name);
    if (frame == nullptr) continue;
    // Repeating the last seven frames slows the end of the circle without needing a delay for each
    // frame.
    for (int i = 0; i < (n <= 20 ? 1 : 5); ++i) entries->addObject(frame);
  }
  engine::FiniteTimeAction* turn = nullptr;
  if (entries->count() == 0) {
    engine::log("NirvanaAnimation: no frame of the %s; the circle shows nothing", circle);
    // A plain wait of the same length keeps the callback at its usual time and avoids dividing by
    // a count of 0 below.
    turn = engine::DelayTime::create(kCircleTime);
  } else {
    // The total time is fixed, so missing frames lengthen the others: 55 entries get about 0.022 s
    // each, 40 get 0.03 s.
    const float delay = static_cast<float>(static_cast<double>(kCircleTime) / entries->count());
    turn = engine::Animate::create(engine::Animation::createWithSpriteFrames(entries, delay));
  }
  sprite->runAction(engine::Sequence::createWithTwoActions(
      turn, engine::CallFunc::create(this, static_cast<engine::SEL_CallFunc>(&NirvanaAnimation::layer3Callback))));
  sprite->setScale(5);
  sprite->setPosition(m_isLeft ? 230 : 730, 300);
}

void NirvanaAnimation::layer3Callback() {
  // The circle is hidden, not removed; it stays a child until the scene itself goes.
  if (engine::Node* circle = getChildByTag(kCircleTag)) circle->setVisible(false);
}

void NirvanaAnimation::playBombAnimationOver(engine::Node* node) {
  (void)node;
  if (engine::Node* circle = getChildByTag(kCircleTag)) circle->runAction(engine::FadeTo::create(0.8f, 0));
}

void NirvanaAnimation::Remove() {
  // The parent check makes a second call harmless, which onActionOver relies on when both a
  // listener and a script are set.
  if (getParent()) removeFromParentAndCleanup(true);
}

void NirvanaAnimation::onActionOver(engine::Node* node) {
  (void)node;
  engine::log("-------End--------");
  // The listener and the script may drop the animation: it lives until this step is done.
  retain();
  // The same test as in notifyListener, repeated because the scene removes itself just when
  // someone was told. With neither listener nor script it stays until its owner removes it.
  if (m_listenerTarget != nullptr && m_listenerFunc != nullptr) {
    notifyListener(0, true);
    Remove();
  }
  if (m_scriptHandle != 0) {
    const int handler = m_scriptHandle;
    // Cleared before the call, so that neither a new handle set by the script nor the destructor
    // releases the handler while it runs. The local copy is released once, afterwards.
    m_scriptHandle = 0;
    if (engine::LuaEngine* lua = engine::LuaEngine::existingInstance()) {
      lua->executeFunctionByHandler(handler, 0);
    }
    // Released even when no Lua engine exists and the call was skipped.
    engine::LuaEngine::releaseHandler(handler);
    Remove();
  }
  release();
}
