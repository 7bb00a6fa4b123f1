#pragma once

#include "Classes/EngineExt/gui/Layout.h"

namespace engine {
class NineSliceSprite;
}

namespace gui {

// The GUI scroll view: an inner container (tag 1) at least as large as the view that a finger
// drags along the direction (1 vertical, 2 horizontal, 3 both) within its ends, and a vertical
// slider at the right edge (track "public/other/gdt-1.png", thumb "public/other/gdt-2.png")
// showing which part of the container is in view; without the two frames there is no slider.
class ScrollView : public Layout {
 public:
  static constexpr int kInnerContainerTag = 1;
  enum Direction { DIR_NONE = 0, DIR_VERTICAL = 1, DIR_HORIZONTAL = 2, DIR_BOTH = 3 };

  static ScrollView* create();

  void setDirection(int direction) { m_direction = direction; }
  int getDirection() const { return m_direction; }
  void setInnerContainerSize(const engine::Size& size);
  const engine::Size& getInnerContainerSize() const;
  Layout* getInnerContainer() const { return m_inner; }
  void addChild(engine::Node* child) override;
  void addChild(engine::Node* child, int zOrder) override;
  void addChild(engine::Node* child, int zOrder, int tag) override;

  // Moves the container by a finger's step, kept between its ends; the slider follows.
  void scrollChildren(float dx, float dy);
  // Jumps; the slider does not follow.
  void jumpToTop();
  void jumpToBottom();

  void enableSlider(bool enabled);
  bool isSliderEnabled() const { return m_sliderEnabled; }
  void resizeSlider();
  void repositionSlider();
  void addVerticalSlider() {}
  engine::NineSliceSprite* getSliderThumb() const { return m_thumb; }
  engine::NineSliceSprite* getSliderTrack() const { return m_track; }

  void setSize(const engine::Size& size) override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  std::string getDescription() const override { return "ScrollView"; }

 protected:
  void initRenderer() override;
  Widget* createCloneInstance() override { return ScrollView::create(); }

 private:
  void moveInner(const engine::Point& position, bool followSlider);

  Layout* m_inner = nullptr;  // a child
  int m_direction = DIR_VERTICAL;
  bool m_sliderEnabled = false;
  engine::NineSliceSprite* m_thumb = nullptr;  // children, hidden until shown
  engine::NineSliceSprite* m_track = nullptr;
  engine::Point m_lastTouch;
};

// The GUI page view: pages side by side that a finger drags sideways unless scrolling is
// switched off (touches still press and release).
class PageView : public Layout {
 public:
  static PageView* create();
  void addPage(Layout* page);
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  std::string getDescription() const override { return "PageView"; }
  float getPagesOffset() const { return m_offset; }

  bool m_scrollEnable = true;  // written by the script binding

 private:
  std::vector<Layout*> m_pages;  // children
  float m_offset = 0;
  float m_lastX = 0;
  int m_direction = 0;  // -1 left, 1 right
};

}  // namespace gui
