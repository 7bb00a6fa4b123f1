/*
 * Builds a grey panel with an optional label in its middle and keeps it registered with the touch
 * dispatcher between onEnter and onExit. Since touchBegan claims each touch offered, nodes behind
 * the panel get none while it is up.
 */
#include "Classes/UE/Widget/MBProgressHUD.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/text/TextLabel.h"

MBProgressHUD* MBProgressHUD::create(const engine::Size& size) { return create(nullptr, size); }

MBProgressHUD* MBProgressHUD::create(const char* text, const engine::Size& size) {
  auto* hud = new MBProgressHUD();
  if (!hud->initWithText(text, size)) {
    delete hud;
    return nullptr;
  }
  hud->autorelease();
  return hud;
}

bool MBProgressHUD::initWithText(const char* text, const engine::Size& size) {
  // Each channel is 125 of 255, which gives a mid grey at about 49 percent opacity.
  if (!initWithColor(engine::Color4B(125, 125, 125, 125), size.width, size.height)) return false;
  if (text) {
    engine::TextLabel* label = engine::TextLabel::create(text, "Arial", 20);
    if (label) {
      label->setPosition(size.width / 2, size.height / 2);
      addChild(label);
    }
  }
  return true;
}

void MBProgressHUD::onEnter() {
  // Must be paired with the removal in onExit, or the dispatcher would go on serving a panel that
  // has left the scene.
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -201, true);
  engine::LayerColor::onEnter();
}

void MBProgressHUD::onExit() {
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  engine::LayerColor::onExit();
}

bool MBProgressHUD::touchBegan(engine::Touch*, engine::Event*) { return true; }
void MBProgressHUD::touchMoved(engine::Touch*, engine::Event*) {}
void MBProgressHUD::touchEnded(engine::Touch*, engine::Event*) {}
