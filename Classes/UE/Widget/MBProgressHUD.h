#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

// A modal waiting panel: a grey, half-transparent layer with an optional centred text that
// takes every touch at -201, swallowing it, while it is in the scene.
class MBProgressHUD : public engine::LayerColor {
 public:
  static MBProgressHUD* create(const engine::Size& size);
  static MBProgressHUD* create(const char* text, const engine::Size& size);

  virtual bool initWithText(const char* text, const engine::Size& size);

  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
};
