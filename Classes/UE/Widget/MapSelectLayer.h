#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Array;
}
class MyMenu;

// Callback of the map picker: a member function of the target taking a map id.
using SEL_MapClick = void (engine::Ref::*)(int mapId);
#define map_click_selector(_SELECTOR) static_cast<SEL_MapClick>(&_SELECTOR)

// One page of the map picker: up to eight maps in two columns of four rows (rows at y = 385,
// 279, 173, 67; the right column 53 points higher), in a menu at priority -129.
class MapSelectLayer : public engine::LayerColor {
 public:
  static MapSelectLayer* create(const std::vector<int>& ids);
  static MapSelectLayer* create(const std::vector<int>& ids, engine::Ref* target,
                                SEL_MapClick selector);
  ~MapSelectLayer() override;

  void setVisibleRect(const engine::Rect& rect);
  // The menu callback of the page's items: calls the page's callback with the item's id.
  void onClick(engine::Ref* sender);

  MyMenu* getMenu() const { return m_menu; }
  engine::Array* getItems() const { return m_items; }

 private:
  bool initWithIds(const std::vector<int>& ids);

  MyMenu* m_menu = nullptr;
  engine::Ref* m_target = nullptr;  // not retained
  SEL_MapClick m_selector = nullptr;
  engine::Array* m_items = nullptr;  // the page's MapItem, in id order
};
