/*
 * Wraps at most one item in an autoreleased menu and replaces the menu's touch registration with a
 * fixed priority that does not swallow.
 */
#include "Classes/UE/Widget/DispenseMenu.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/MenuItem.h"

DispenseMenu* DispenseMenu::createWithItem(engine::MenuItem* item) {
  auto* menu = new DispenseMenu();
  engine::Array* items = engine::Array::create();
  // A null item is left out, so the menu is initialised from an empty array.
  if (item) items->addObject(item);
  if (!menu->initWithArray(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

void DispenseMenu::registerWithTouchDispatcher() {
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, false);
}
