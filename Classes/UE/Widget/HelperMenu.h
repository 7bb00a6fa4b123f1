#pragma once

#include <vector>

#include "Classes/UE/Widget/ScriptHandlerSlot.h"
#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
}

// The menu of scrolling lists: it takes touches at -129 without swallowing them (a scroll view
// behind it still scrolls), reports a tap only when the finger moved less than 10 points along
// the tap axis (x unless setisY), and a long press 0.3 s after the press, to two Lua handlers:
// taps as (tag, item), long presses as (item, true) when they fire and (item, false) when the
// touch ends on an item or moves more than 10 points away. The handler ids are released when
// replaced and with the menu.
//
// The menu (a layer, with colour and opacity cascading to its items) fills the window,
// centred, like the engine's menu, and offers the same layouts.
class HelperMenu : public engine::Layer {
 public:
  static HelperMenu* create();
  static HelperMenu* createWithItem(engine::MenuItem* item);
  static HelperMenu* createWithArray(engine::Array* items);
  // The items up to the first null.
  static HelperMenu* createWithItems(const std::vector<engine::MenuItem*>& items);
  ~HelperMenu() override;

  bool init() override;
  virtual bool initWithArray(engine::Array* items);

  void addChild(engine::Node* child) override;
  void addChild(engine::Node* child, int zOrder) override;
  void addChild(engine::Node* child, int zOrder, int tag) override;
  void removeChild(engine::Node* child, bool cleanup) override;
  void onExit() override;

  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;
  void registerWithTouchDispatcher() override;

  void setOpacityModifyRGB(bool modify) override { (void)modify; }
  bool isOpacityModifyRGB() const override { return false; }

  virtual bool isEnabled() const { return m_enabled; }
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }

  void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
  void alignItemsHorizontallyWithPadding(float padding);
  // Counts of items per row (per column), the list ended by 0.
  void alignItemsInColumns(const std::vector<int>& counts);
  void alignItemsInColumnsWithArray(engine::Array* counts);
  void alignItemsInRows(const std::vector<int>& counts);
  void alignItemsInRowsWithArray(engine::Array* counts);

  void setHandlerPriority(int priority) { (void)priority; }
  void setisY(bool vertical) { m_tapAxisY = vertical; }
  void setEndSelect(bool unselect) { m_unselectAtEnd = unselect; }
  void setTouchScriptHandler(int handler) { m_tapHandler.set(handler); }
  void setEventScriptHandler(int handler) { m_longPressHandler.set(handler); }
  int getTouchScriptHandler() const { return m_tapHandler.get(); }
  int getEventScriptHandler() const { return m_longPressHandler.get(); }

  engine::MenuItem* itemForTouch(engine::Touch* touch);
  void LongTimePress(float elapsed);

  int getState() const { return m_state; }
  engine::MenuItem* getTrackedItem() const { return m_trackedItem; }

 private:
  enum { kPhaseBegan = 0, kPhaseMoved = 1, kPhaseEnded = 2 };
  enum { kStateWaiting = 0, kStateTracking = 1 };

  bool isVisibleUpToRoot() const;
  // The tracked item is held, so that an item removed while the finger is down (a handler may
  // empty the menu) is not touched after it is gone.
  void setTrackedItem(engine::MenuItem* item);
  // The tracked item while it is still a child; an item that has left is forgotten.
  engine::MenuItem* trackedChild();
  // A touch callback that reads the touch, called without one (the scripts may), logs and
  // does nothing.
  static bool refusesTouch(const engine::Touch* touch, const char* callback);
  void callTap(engine::MenuItem* item);
  void callLongPress(engine::MenuItem* item, bool started);
  static std::vector<int> countsOf(engine::Array* counts);
  void layoutColumns(const std::vector<int>& counts);
  void layoutRows(const std::vector<int>& counts);

  bool m_enabled = false;
  int m_phase = kPhaseEnded;
  engine::Point m_startPoint;
  engine::Point m_currentPoint;
  bool m_tapAxisY = false;
  bool m_unselectAtEnd = false;
  ScriptHandlerSlot m_tapHandler;
  ScriptHandlerSlot m_longPressHandler;
  int m_state = kStateWaiting;
  engine::MenuItem* m_trackedItem = nullptr;  // a child, retained
};
