#pragma once

#include "engine/menu/MenuItemImage.h"

namespace engine {
class Sprite;
}

// A room's button: the room's map picture with its name picture on it, and a picture of the
// room's round-time setting (frames of "common/map_info_button.plist").
class MapInfoButton : public engine::MenuItemImage {
 public:
  static constexpr int kOverlayTag = 9999;

  static MapInfoButton* create(engine::Ref* target, engine::SEL_MenuHandler selector);

  // The map's picture and name picture; the random map's pictures for a negative id.
  void setMapID(int id);
  // The picture of the round-time kind ("room_7a.png" for 0, "room_7b.png" for 1, "room_7c.png"
  // for any other); -1 changes nothing.
  void setRoundTime(int kind);
  void setData(int id, int kind) {
    setMapID(id);
    setRoundTime(kind);
  }

  engine::Sprite* getMapPicture() const { return m_map; }
  engine::Sprite* getRoundTimePicture() const { return m_roundTime; }

 private:
  void setOverlay(const char* file, float xShift);

  engine::Sprite* m_map = nullptr;        // a child
  engine::Sprite* m_roundTime = nullptr;  // a child
  engine::Sprite* m_overlay = nullptr;    // a child of the map picture
};
