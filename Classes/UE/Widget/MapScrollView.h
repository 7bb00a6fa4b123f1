#pragma once

#include <vector>

#include "Classes/UE/Widget/MapSelectLayer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scroll/ScrollViewDelegate.h"

namespace engine {
class Array;
class NineSliceSprite;
class ScrollView;
class Touch;
}  // namespace engine
class ScrollDot;

// The map picker: maps eight to a page in a 550 x 450 viewport that the user drags sideways
// and that snaps to whole pages, page dots under it, a selection frame set by map id, and a
// callback with the id of a tapped map. It follows touches at priority -129 without
// swallowing them while it is on the stage.
class MapScrollView : public engine::LayerColor, public engine::ScrollViewDelegate {
 public:
  static constexpr float kPageWidth = 550;

  static MapScrollView* create(const std::vector<int>& ids);
  static MapScrollView* create(const std::vector<int>& ids, engine::Ref* target,
                               SEL_MapClick selector);
  ~MapScrollView() override;

  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  // Jumps to the page of the first occurrence of the id (an id not in the list counts as one
  // past the end) and shows the selection frame on every item of that id only.
  void setCurPageByMapId(int id);
  // Towards a page: one page per call with a non-zero step, straight there with step 0.
  void adjustScrollView(int page, int step);
  // Snaps to a page after a drag.
  void adjustScrollView(engine::Touch* touch);
  // Shows only the pages near the offset and marks the dot of its page.
  void setIndexFromContentOffset(float x, bool flag);
  bool isTouchInside(engine::Touch* touch) const;
  void onLayerClick(int mapId);

  int getCurPage() const { return m_curPage; }
  int getPageCount() const { return m_pageCount; }
  engine::ScrollView* getScrollView() const { return m_scrollView; }
  engine::Array* getPages() const { return m_pages; }
  ScrollDot* getDots() const { return m_dots; }

 private:
  bool initWithIds(const std::vector<int>& ids);
  void scrollTo(float x, float seconds);

  engine::ScrollView* m_scrollView = nullptr;
  engine::NineSliceSprite* m_background = nullptr;
  engine::Array* m_pages = nullptr;  // MapSelectLayer, retained
  ScrollDot* m_dots = nullptr;
  int m_lastX = 0;
  int m_pageCount = 0;
  engine::Ref* m_target = nullptr;  // not retained
  SEL_MapClick m_selector = nullptr;
  bool m_touchActive = false;
  int m_curPage = 0;
  std::vector<int> m_mapIds;
};
