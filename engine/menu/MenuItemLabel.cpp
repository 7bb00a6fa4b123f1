#include "engine/menu/MenuItemLabel.h"

#include "engine/scene/LabelProtocol.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
  auto* item = new MenuItemLabel();
  if (!item->initWithLabel(label, target, selector)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
  if (!initWithTarget(target, selector)) return false;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  if (label == m_label) return;
  if (label) {
    addChild(label);
    label->setAnchorPoint(Point(0, 0));
    setContentSize(label->getContentSize());
  }
  if (m_label) removeChild(m_label, true);
  m_label = label;
}

void MenuItemLabel::setString(const char* text) {
  auto* protocol = dynamic_cast<LabelProtocol*>(m_label);
  if (!protocol) return;
  protocol->setString(text);
  setContentSize(m_label->getContentSize());
}

void MenuItemLabel::selected() {
  if (!m_enabled) return;
  if (!m_selected) m_originalScale = getScale();
  MenuItem::selected();
  setScale(m_originalScale * 1.2f);
}

void MenuItemLabel::unselected() {
  if (!m_enabled) return;
  if (m_selected) setScale(m_originalScale);
  MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  if (!enabled) {
    m_colorBackup = getColor();
    setColor(m_disabledColor);
  } else {
    setColor(m_colorBackup);
  }
  MenuItem::setEnabled(enabled);
}

}  // namespace engine
