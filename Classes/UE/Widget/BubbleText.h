#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Sprite;
class TextLabel;
}

// Member function of the close target, taking one integer.
using SEL_BubbleClose = void (engine::Ref::*)(int);

// A speech bubble: the picture "Bubble.png" standing on its bottom edge, centred on the
// bubble's origin, with a black text in a 160 x 110 box 10 points from its left edge. Without
// the picture only the text shows. The layer itself is fully transparent.
class BubbleText : public engine::LayerColor {
 public:
  // The flag has no effect.
  static BubbleText* create(const char* text, bool flag);
  static BubbleText* create(engine::Ref* closeTarget, SEL_BubbleClose closeCallback,
                            const char* text);
  ~BubbleText() override;

  virtual bool init(const char* text, bool flag);
  void setText(const char* text, bool flag);
  engine::Sprite* getImageSprite(const char* frameName);
  // Calls the close callback with 0 (when set), then leaves the parent with clean-up.
  void onClose(float elapsed);

  engine::TextLabel* getLabel() const { return m_label; }
  engine::Sprite* getBubble() const { return m_bubble; }

 private:
  engine::Ref* m_closeTarget = nullptr;  // not retained
  SEL_BubbleClose m_closeCallback = nullptr;
  engine::TextLabel* m_label = nullptr;   // a descendant
  engine::Sprite* m_bubble = nullptr;     // a child, or null without the picture
};
