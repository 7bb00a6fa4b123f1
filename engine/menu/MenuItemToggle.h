#pragma once

#include <vector>

#include "engine/menu/MenuItem.h"

namespace engine {

// A menu item that shows one of its sub-items (retained children of it) and moves to the next
// one each time it is activated, before its callbacks run. The content size follows the shown
// sub-item.
class MenuItemToggle : public MenuItem {
 public:
  // The items in order, the first shown.
  static MenuItemToggle* create(Ref* target, SEL_MenuHandler selector,
                                const std::vector<MenuItem*>& items);

  virtual bool initWithItems(Ref* target, SEL_MenuHandler selector,
                             const std::vector<MenuItem*>& items);
  void addSubItem(MenuItem* item);

  unsigned int getSelectedIndex() const { return m_selectedIndex; }
  void setSelectedIndex(unsigned int index);
  MenuItem* selectedItem() const;
  unsigned int getSubItemCount() const { return static_cast<unsigned int>(m_items.size()); }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  std::vector<MenuItem*> m_items;  // children while shown; retained by the toggle
  unsigned int m_selectedIndex = 0;
  MenuItem* m_shown = nullptr;  // the child shown now

 public:
  ~MenuItemToggle() override;
};

}  // namespace engine
