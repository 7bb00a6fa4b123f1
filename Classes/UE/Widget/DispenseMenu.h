#pragma once

#include "engine/menu/Menu.h"

namespace engine {
class MenuItem;
}

// A menu registered for touches at -128 that does not swallow them: a scroll view behind it
// gets the touch as well.
class DispenseMenu : public engine::Menu {
 public:
  // The menu holding the item, or empty for none; null when it cannot be initialised.
  static DispenseMenu* createWithItem(engine::MenuItem* item);

  void registerWithTouchDispatcher() override;
};
