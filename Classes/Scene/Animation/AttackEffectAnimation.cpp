#include "Classes/Scene/Animation/AttackEffectAnimation.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kLiving171 = "living171";
constexpr float kFrameTime = 0.083333336f;      // 1/12 s
constexpr float kFastFrameTime = 0.033333335f;  // 1/30 s, "living172"

// "<name>_sjANNNN.png"
std::string effectFrameName(const std::string& name, int i) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s_sjA%04d.png", name.c_str(), i);
  return buffer;
}

std::string formatNumber(const char* pattern, int i) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, i);
  return buffer;
}
}  // namespace

namespace attack_effect {

engine::Array* framesFound(const std::function<std::string(int)>& name, int first, int last) {
  engine::Array* frames = engine::Array::create();
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (int i = first; i <= last; ++i) {
    if (engine::SpriteFrame* frame = cache->spriteFrameByName(name(i))) frames->addObject(frame);
  }
  return frames;
}

int cacheDescription(const std::string& path) {
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
  engine::Dictionary* description = engine::Dictionary::createWithContentsOfFile(path);
  if (description == nullptr) return 0;
  int count = 0;
  if (auto* frames = dynamic_cast<engine::Dictionary*>(description->objectForKey("frames"))) {
    count = static_cast<int>(frames->count());
  }
  return count;
}

}  // namespace attack_effect

AttackEffectAnimation* AttackEffectAnimation::create(const std::string& name, float delay) {
  auto* effect = new AttackEffectAnimation();
  if (!effect->init(name, delay)) {
    delete effect;
    return nullptr;
  }
  effect->autorelease();
  return effect;
}

bool AttackEffectAnimation::init(const std::string& name, float delay) {
  if (!Node::init()) return false;
  setListener(nullptr, nullptr);
  m_name = name;
  m_delay = delay;
  if (name == kLiving171) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("attackEffect/living171/living171_duqidd.plist");
    cache->addSpriteFramesWithFile("attackEffect/living171/living171_ballchaoji.plist");
    cache->addSpriteFramesWithFile("attackEffect/living171/living178.plist");
    return true;
  }
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "attackEffect/%s/%s_sjA.plist", name.c_str(), name.c_str());
  const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(buffer);
  if (!engine::FileUtils::getInstance()->isFileExist(full)) return false;
  m_frameCount = attack_effect::cacheDescription(full);
  return true;
}

void AttackEffectAnimation::Play() {
  if (m_name == kLiving171) {
    scheduleOnce(schedule_selector(AttackEffectAnimation::living171Play), m_delay);
    return;
  }
  const std::string name = m_name;
  engine::Array* frames =
      attack_effect::framesFound([&name](int i) { return effectFrameName(name, i); }, 0, m_frameCount);
  if (frames->count() == 0) return;  // nothing shown, nothing ends
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setPosition(0, 0);
  addChild(sprite);
  const float frameTime = m_name == "living172" ? kFastFrameTime : kFrameTime;
  sprite->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
      engine::DelayTime::create(m_delay),
      engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, frameTime)),
      engine::CallFunc::create(this, callfunc_selector(AttackEffectAnimation::funEnd))}));
}

void AttackEffectAnimation::living171Play(float elapsed) {
  (void)elapsed;
  engine::Array* burst = attack_effect::framesFound(
      [](int i) { return formatNumber("living171_duqidd%04d.png", i); }, 1, 8);
  engine::Array* ball = attack_effect::framesFound(
      [](int i) { return formatNumber("living171_ballchaoji %04d.png", i); }, 1, 4);
  engine::Array* loop = attack_effect::framesFound([](int i) { return formatNumber("living178%04d.png", i); }, 1, 8);

  engine::Sprite* first = engine::Sprite::create();
  first->setPosition(0, 0);
  addChild(first, 0, 10);
  first->runAction(engine::Sequence::createWithTwoActions(
      engine::Animate::create(engine::Animation::createWithSpriteFrames(burst, kFrameTime)),
      engine::CallFunc::create(this, callfunc_selector(AttackEffectAnimation::funEnd))));

  engine::Sprite* second = engine::Sprite::create();
  second->setPosition(0, 0);
  addChild(second, 0, 11);
  second->runAction(engine::Animate::create(engine::Animation::createWithSpriteFrames(ball, kFrameTime)));

  engine::Sprite* third = engine::Sprite::create();
  third->setPosition(0, 0);
  addChild(third);
  third->runAction(engine::RepeatForever::create(
      engine::Animate::create(engine::Animation::createWithSpriteFrames(loop, kFrameTime))));
}

void AttackEffectAnimation::funEnd() { Remove(); }

void AttackEffectAnimation::Remove() {
  if (m_name != kLiving171) {
    removeFromParentAndCleanup(true);
    return;
  }
  // the looping remnant stays until its owner removes the node
  if (engine::Node* child = getChildByTag(10)) child->removeFromParentAndCleanup(true);
  if (engine::Node* child = getChildByTag(11)) child->removeFromParentAndCleanup(true);
}

NPCBombAnimation* NPCBombAnimation::create(const std::string& name, float delay) {
  auto* effect = new NPCBombAnimation();
  if (!effect->init(name, delay)) {
    delete effect;
    return nullptr;
  }
  effect->autorelease();
  return effect;
}

bool NPCBombAnimation::init(const std::string& name, float delay) {
  if (!Node::init()) return false;
  setListener(nullptr, nullptr);
  m_name = name;
  m_delay = delay;
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "attackEffect/%s/%s_sjA.plist", name.c_str(), name.c_str());
  m_frameCount = attack_effect::cacheDescription(engine::FileUtils::getInstance()->fullPathForFilename(buffer));
  return true;
}

void NPCBombAnimation::Play() {
  const std::string name = m_name;
  engine::Array* frames =
      attack_effect::framesFound([&name](int i) { return effectFrameName(name, i); }, 0, m_frameCount);
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setPosition(0, 0);
  addChild(sprite);
  sprite->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
      engine::DelayTime::create(m_delay),
      engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kFrameTime)),
      engine::CallFunc::create(this, callfunc_selector(NPCBombAnimation::funEnd))}));
}

void NPCBombAnimation::funEnd() { Remove(); }

void NPCBombAnimation::Remove() { removeFromParentAndCleanup(true); }
