/*
 * Supplies what the battle effects share: one listener slot and two ways of getting frames.
 * loadSpritesFromFile looks up numbered names in the sprite-frame cache after loading a property
 * list, while getAnimateSprite cuts equal cells out of one picture and starts them at once. The
 * first hands its caller an array to release; the second returns a sprite the caller has yet to
 * add to a parent.
 */
#include "Classes/Scene/Animation/BaseAnimation.h"

#include <cctype>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

// True when the pattern holds exactly one integer conversion ("%d", "%04d" ...) and otherwise
// only "%%": it is then safe to format with one int.
bool isFramePattern(const std::string& pattern) {
  int conversions = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    // Both signs of "%%" are skipped together, so the second is not read as the start of a
    // conversion.
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
    // Digits are the sole thing allowed between '%' and 'd'; "%s", "%-4d", "%ld" or a '%' at the
    // end rejects the whole pattern.
    if (j >= pattern.size() || pattern[j] != 'd') return false;
    ++conversions;
    i = j;
  }
  return conversions == 1;
}

}  // namespace

void BaseAnimation::setListener(engine::Ref* target, SEL_AnimationListener func) {
  m_listenerTarget = target;
  m_listenerFunc = func;
}

void BaseAnimation::notifyListener(int index, bool finished) {
  // The target is a plain pointer, so an owner that goes away before the effect must first clear
  // it with a null target.
  if (m_listenerTarget == nullptr || m_listenerFunc == nullptr) return;
  (m_listenerTarget->*m_listenerFunc)(this, index, finished);
}

engine::Array* BaseAnimation::loadSpritesFromFile(const std::string& descriptionPath,
                                                  const std::string& picturePath,
                                                  const std::string& framePattern) {
  (void)picturePath;
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  engine::Dictionary* description = engine::Dictionary::createWithContentsOfFile(descriptionPath);
  auto* framesDic = description != nullptr
                        ? dynamic_cast<engine::Dictionary*>(description->objectForKey("frames"))
                        : nullptr;
  if (framesDic == nullptr) {
    engine::log("BaseAnimation: no \"frames\" in \"%s\", no frames", descriptionPath.c_str());
    engine::Array* empty = engine::Array::create();
    // The extra reference matches the normal path, so callers release the result once in both
    // cases.
    empty->retain();
    return empty;
  }
  frames->addSpriteFramesWithFile(descriptionPath);
  const unsigned int count = framesDic->count();
  engine::log("framesDic size:%d", static_cast<int>(count));
  engine::Array* list = engine::Array::createWithCapacity(count);
  list->retain();
  // The check comes before snprintf, which would read arguments that were not passed if the
  // pattern had other conversions.
  if (!isFramePattern(framePattern)) {
    engine::log("BaseAnimation: frame name pattern \"%s\" is not usable", framePattern.c_str());
    return list;
  }
  // Names count from 1 and gaps close up: with three entries of which number 2 is not cached, the
  // list holds frames 1 and 3.
  for (unsigned int i = 1; i <= count; ++i) {
    char name[512];
    std::snprintf(name, sizeof(name), framePattern.c_str(), static_cast<int>(i));
    engine::SpriteFrame* frame = frames->spriteFrameByName(name);
    if (frame != nullptr) {
      list->addObject(frame);
    } else {
      engine::log("frame not found");
    }
  }
  return list;
}

engine::Sprite* BaseAnimation::getAnimateSprite(const std::string& picturePath, float frameTime,
                                                int columns, int frameCount, int frameWidth,
                                                int frameHeight, bool loop) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picturePath);
  if (texture == nullptr) {
    engine::log("BaseAnimation: picture \"%s\" cannot be loaded", picturePath.c_str());
    return nullptr;
  }
  const auto w = static_cast<float>(frameWidth), h = static_cast<float>(frameHeight);
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, w, h));
  if (sprite == nullptr) return nullptr;
  engine::Array* list = engine::Array::create();
  int column = 0, row = 0;
  for (int i = 1; i <= frameCount; ++i) {
    list->addObject(engine::SpriteFrame::createWithTexture(texture, engine::Rect(column * w, row * h, w, h)));
    ++column;
    // With 4 columns, i = 4 ends the first row, so i = 6 is cut at column 1, row 1. Testing
    // columns first also keeps the modulo from dividing by zero.
    if (columns > 0 && i % columns == 0) {  // 0 columns: one row
      ++row;
      column = 0;
    }
  }
  engine::Animate* animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(list, frameTime));
  if (loop) {
    sprite->runAction(engine::RepeatForever::create(animate));
  } else {
    sprite->runAction(animate);
  }
  return sprite;
}
