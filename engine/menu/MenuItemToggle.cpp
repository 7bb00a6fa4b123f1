#include "engine/menu/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create(Ref* target, SEL_MenuHandler selector,
                                       const std::vector<MenuItem*>& items) {
  auto* toggle = new MenuItemToggle();
  if (!toggle->initWithItems(target, selector, items)) {
    delete toggle;
    return nullptr;
  }
  toggle->autorelease();
  return toggle;
}

MenuItemToggle::~MenuItemToggle() {
  for (MenuItem* item : m_items) item->release();
}

bool MenuItemToggle::initWithItems(Ref* target, SEL_MenuHandler selector,
                                   const std::vector<MenuItem*>& items) {
  if (!initWithTarget(target, selector)) return false;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  for (MenuItem* item : items) addSubItem(item);
  m_selectedIndex = static_cast<unsigned int>(-1);
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  item->retain();
  m_items.push_back(item);
}

MenuItem* MenuItemToggle::selectedItem() const {
  return m_selectedIndex < m_items.size() ? m_items[m_selectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
  if (index == m_selectedIndex || index >= m_items.size()) return;
  m_selectedIndex = index;
  if (m_shown) removeChild(m_shown, false);
  MenuItem* item = m_items[index];
  m_shown = item;
  addChild(item, 0);
  const Size size = item->getContentSize();
  setContentSize(size);
  item->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::activate() {
  if (m_enabled && !m_items.empty()) {
    setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned int>(m_items.size()));
  }
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  MenuItem::setEnabled(enabled);
  for (MenuItem* item : m_items) item->setEnabled(enabled);
}

}  // namespace engine
