#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class ButtonList;
// Member function of the choice target: the list and the chosen tag (-1: outside the list).
using SEL_ButtonListChoice = void (engine::Ref::*)(ButtonList*, int);

// A column of item pictures over a background that stretches to fit them. It takes every
// touch at -128, swallowing it: inside the background the item under the finger is
// highlighted, and the release reports the item's tag to the choice callback; a touch outside
// the background reports -1.
class ButtonList : public engine::Layer {
 public:
  // background: a sprite frame name, or null for none.
  static ButtonList* createButtonList(const char* background);
  virtual bool initWithBackground(const char* background);

  // Adds an item (a negative tag becomes the new item count); its highlight, when given, gets
  // tag + 100. The items are laid out centred on the list's origin, the first at the top.
  void addButtonItem(const char* itemFrame, const char* highlightFrame, int tag);
  virtual float getPadding() const { return m_padding; }
  virtual void setPadding(float padding) { m_padding = padding; }
  void setChoiceCallback(engine::Ref* target, SEL_ButtonListChoice callback);

  engine::Sprite* getBackground() const { return m_background; }
  const std::vector<int>& getItemTags() const { return m_itemTags; }

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;

 private:
  // The touch in the list's space (see the touch handlers).
  engine::Point touchPoint(engine::Touch* touch) const;
  void follow(engine::Touch* touch);
  void choose(int tag);

  engine::Sprite* m_background = nullptr;  // a child
  int m_itemCount = 0;
  float m_itemPitch = 0;
  float m_padding = 0;
  engine::Ref* m_choiceTarget = nullptr;  // not retained
  SEL_ButtonListChoice m_choiceCallback = nullptr;
  std::vector<int> m_itemTags;
};
