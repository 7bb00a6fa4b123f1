/*
 * Holds a list of retained frames and one delay shared by them.
 */
#include "engine/actions/Animation.h"

#include "engine/base/Array.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

// A null array gives an empty animation. Entries left out also shorten it: three valid frames out
// of four at 0.1 s last 0.3 s.
Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit) {
  Animation* animation = create();
  animation->setDelayPerUnit(delayPerUnit);
  const unsigned int count = frames ? frames->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    auto* frame = dynamic_cast<SpriteFrame*>(frames->objectAtIndex(i));
    if (frame) {
      animation->addSpriteFrame(frame);
    } else {
      log("Animation: entry %u is not a sprite frame, left out", i);
    }
  }
  return animation;
}

Animation::~Animation() {
  for (SpriteFrame* frame : m_frames) frame->release();
}

// A frame added twice is retained twice, matching the destructor's release per entry.
void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame->retain();
  m_frames.push_back(frame);
}

float Animation::getDuration() const {
  // Multiplied as double, so rounding to float happens once.
  return static_cast<float>(double(m_delayPerUnit) * m_frames.size());
}

}  // namespace engine
