#pragma once

#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

// Touch priority of menus: before most layers.
constexpr int kMenuHandlerPriority = -128;

// A layer of menu items. It takes one touch at a time at its touch priority (-128 unless set),
// swallowing it: the item under the finger is selected, follows the finger from item to item,
// and is activated when the finger is lifted on it. An invisible menu, one inside an invisible
// parent, or a disabled one takes no touch. Children must be menu items (others are logged and
// added all the same). The menu fills the window, positioned at its centre, so items placed at
// (0, 0) sit in the middle of the screen.
class Menu : public Layer {
 public:
  enum class State { Waiting, TrackingTouch };

  static Menu* create();
  static Menu* createWithItem(MenuItem* item);
  static Menu* createWithArray(Array* items);
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  ~Menu() override;

  bool init() override;
  virtual bool initWithArray(Array* items);

  void addChild(Node* child) override;
  void addChild(Node* child, int zOrder) override;
  void addChild(Node* child, int zOrder, int tag) override;
  void removeChild(Node* child, bool cleanup) override;
  void onExit() override;

  bool touchBegan(Touch* touch, Event* event) override;
  void touchMoved(Touch* touch, Event* event) override;
  void touchEnded(Touch* touch, Event* event) override;
  void touchCancelled(Touch* touch, Event* event) override;

  // The visible, enabled item under the touch, in child order, or null.
  virtual MenuItem* itemForTouch(Touch* touch);

  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  State getState() const { return m_state; }
  MenuItem* getSelectedItem() const { return m_selectedItem; }

  void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
  void alignItemsHorizontallyWithPadding(float padding);

 protected:
  // Whether this node and all its ancestors are visible.
  bool isVisibleUpToRoot() const;
  // The selected item is held, so that an item removed while the finger is down (a script
  // may empty the menu) is not touched after it is gone.
  void setSelectedItem(MenuItem* item);
  // The selected item while it is still a child; an item that has left is forgotten.
  MenuItem* selectedChild();

  bool m_enabled = true;
  State m_state = State::Waiting;
  MenuItem* m_selectedItem = nullptr;  // retained
};

}  // namespace engine
