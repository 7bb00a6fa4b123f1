#pragma once

#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine {

// A sprite menu item whose images are sprites made from picture files (an empty name: no
// image). Null when the normal picture cannot be loaded.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               const std::string& disabled = "", Ref* target = nullptr,
                               SEL_MenuHandler selector = nullptr);
  virtual bool initWithNormalImage(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, Ref* target,
                                   SEL_MenuHandler selector);
};

}  // namespace engine
