#pragma once

#include "engine/scroll/ScrollView.h"

// A scroll view registered for touches at -129, never swallowing; it leaves the touch
// dispatcher when it leaves the scene.
class HelpScrollView : public engine::ScrollView {
 public:
  static HelpScrollView* create();

  void onExit() override;
  void registerWithTouchDispatcher() override;
};
