#pragma once

#include "engine/menu/MenuItemImage.h"

namespace engine {
class NineSliceSprite;
}

// One map of the picker: its picture ("map/<id>/map.png", the random map's for a negative id,
// "avatar/map.png" when the file is missing) with a hidden selection frame, a border and the
// map's name picture.
class MapItem : public engine::MenuItemImage {
 public:
  static MapItem* create(engine::Ref* target, engine::SEL_MenuHandler selector, int id);

  virtual engine::NineSliceSprite* getSpriteSelect() { return m_select; }
  virtual void setSpriteSelect(engine::NineSliceSprite* select) { m_select = select; }
  int getId() const { return m_id; }

 private:
  int m_id = 0;
  engine::NineSliceSprite* m_select = nullptr;  // a child of the picture, not retained
};
