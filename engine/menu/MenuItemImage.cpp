#include "engine/menu/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target,
                                     SEL_MenuHandler selector) {
  auto* item = new MenuItemImage();
  if (!item->initWithNormalImage(normal, selected, disabled, target, selector)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target,
                                        SEL_MenuHandler selector) {
  Sprite* normalSprite = normal.empty() ? nullptr : Sprite::create(normal);
  if (!normalSprite) return false;
  Sprite* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
  Sprite* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
  return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
}

}  // namespace engine
