#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Menu;
class Sprite;
}

// Member function of the click target, called with the tapped button's tag.
using SEL_PopBarClick = void (engine::Ref::*)(int);

// A small pop-up panel with a column of four picture buttons chosen by its kind (0: chat
// channels; 1 to 3: player actions). A tap on a button reports its tag to the click callback;
// a touch outside the panel closes it. While shown it takes every touch at -129, swallowing
// it; its button menu sees touches first, at -130.
class PopBar : public engine::LayerColor {
 public:
  static PopBar* create(int kind);
  static PopBar* create(engine::Ref* target, SEL_PopBarClick selector, int kind);

  virtual bool initWithKind(int kind);
  void addButton(const std::string& normal, const std::string& selected,
                 const std::string& disabled, int tag);
  engine::Sprite* getImageSprite(const std::string& frameName);
  void onClick(engine::Ref* sender);

  virtual int getId() const { return m_id; }
  virtual void setId(int id) { m_id = id; }
  virtual const std::string& getName() const { return m_name; }
  virtual void setName(const std::string& name) { m_name = name; }

  engine::Menu* getMenu() const { return m_menu; }

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void registerWithTouchDispatcher() override;

 private:
  engine::Ref* m_clickTarget = nullptr;  // not retained
  SEL_PopBarClick m_clickSelector = nullptr;
  int m_buttonCount = 0;
  engine::Menu* m_menu = nullptr;  // a child
  int m_id = 0;
  std::string m_name;
};
