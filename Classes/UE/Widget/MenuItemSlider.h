#pragma once

#include "engine/menu/MenuItem.h"

// A slider menu item: a track picture and a thumb picture whose value runs from 0 to 100.
// Every drag activates the item (its target and callback, or its script tap handler). The
// track is vertical when taller than wide.
class MenuItemSlider : public engine::MenuItem {
 public:
  static MenuItemSlider* itemFromNormalSprite(engine::Node* track, engine::Node* thumb,
                                              engine::Ref* target = nullptr,
                                              engine::SEL_MenuHandler callback = nullptr);
  virtual bool initFromNormalSprite(engine::Node* track, engine::Node* thumb, engine::Ref* target,
                                    engine::SEL_MenuHandler callback);

  // Kept within 0 to 100; the thumb moves to it. A track no longer than its thumb has no room
  // to move in: the value is stored, the thumb stays at the start.
  void setValue(float value);
  float getValue() const { return m_value; }
  // Sets the value under the point (in the slider's space) and activates the item. A track no
  // longer than its thumb keeps its value.
  void dragToPoint(const engine::Point& point);

  bool isVertical() const { return m_vertical; }
  engine::Node* getTrack() const { return m_track; }
  engine::Node* getThumb() const { return m_thumb; }

  void selected() override;
  void unselected() override;
  void setColor(const engine::Color3B& color) override;
  const engine::Color3B& getColor() const override;
  uint8_t getOpacity() const override;
  void setOpacity(uint8_t opacity) override;

 private:
  // The room the thumb's centre moves in along the track.
  float travel() const;

  float m_minimum = 0;
  float m_maximum = 100;
  float m_value = 50;
  bool m_vertical = false;
  engine::Node* m_track = nullptr;  // children
  engine::Node* m_thumb = nullptr;
};
