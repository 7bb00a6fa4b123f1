#pragma once

#include <vector>

#include "engine/menu/Menu.h"

#include "Classes/UE/Widget/MenuItemSlider.h"

// A menu whose sliders the finger drags by their thumbs: a touch on a thumb is claimed and
// every move sets that slider's value (activating it); a touch beside the thumbs is not
// claimed. Release and cancel are the menu's (the slider is activated once more on release).
class MenuSlider : public engine::Menu {
 public:
  static MenuSlider* menuWithItems(const std::vector<MenuItemSlider*>& sliders);
  static MenuSlider* menuWithItem(MenuItemSlider* slider);

  // The visible, enabled slider whose thumb is under the touch; children that are not sliders
  // are skipped.
  MenuItemSlider* itemForTouch(engine::Touch* touch) override;

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
};
