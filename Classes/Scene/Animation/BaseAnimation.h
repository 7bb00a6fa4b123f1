#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Array;
class Sprite;
}  // namespace engine

class BaseAnimation;
// What an effect tells its owner: (the effect, index, finished).
using SEL_AnimationListener = void (engine::Ref::*)(BaseAnimation*, int, bool);
#define animation_selector(_SELECTOR) static_cast<SEL_AnimationListener>(&_SELECTOR)

// A battle effect: created, placed and added to a layer by its owner, started with Play(); it
// runs on engine actions and takes itself out of its parent when it is over.
class BaseAnimation : public engine::Node {
 public:
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  // The owner to tell (not retained; null: none). A later call replaces it.
  virtual void setListener(engine::Ref* target, SEL_AnimationListener func);
  virtual void Remove() = 0;

  engine::Ref* getListenerTarget() const { return m_listenerTarget; }

  // The frames of a frame description (a property list) whose names `framePattern` gives for
  // 1, 2, ... up to its number of entries, in that order; frames the sprite-frame cache does not
  // hold are left out. A new array the caller releases; empty (logged) when the description or
  // its "frames" entry is missing. `picturePath` is not used: the description names its picture.
  static engine::Array* loadSpritesFromFile(const std::string& descriptionPath,
                                            const std::string& picturePath,
                                            const std::string& framePattern);
  // A sprite that already runs frames cut from a strip picture: frameCount frames of
  // frameWidth x frameHeight, `columns` a row (0: one row), frameTime each, repeated with loop.
  // Null (logged) when the picture cannot be loaded.
  static engine::Sprite* getAnimateSprite(const std::string& picturePath, float frameTime,
                                          int columns, int frameCount, int frameWidth,
                                          int frameHeight, bool loop);

 protected:
  // Tells the listener, when one is set.
  void notifyListener(int index, bool finished);

  engine::Ref* m_listenerTarget = nullptr;
  SEL_AnimationListener m_listenerFunc = nullptr;
};
