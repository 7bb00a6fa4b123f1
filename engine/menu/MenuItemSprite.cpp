#include "engine/menu/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
  return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
  auto* item = new MenuItemSprite();
  if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          Ref* target, SEL_MenuHandler selector) {
  if (!initWithTarget(target, selector)) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  if (m_normalImage) setContentSize(m_normalImage->getContentSize());
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
  if (image == slot) return;
  if (image) {
    addChild(image, zOrder);
    image->setAnchorPoint(Point(0, 0));
  }
  if (slot) removeChild(slot, true);
  slot = image;
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(m_normalImage, image, 0);
  if (m_normalImage) setContentSize(m_normalImage->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image, 0); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabledImage, image, 0); }

void MenuItemSprite::updateImagesVisibility() {
  Node* shown = m_normalImage;
  if (!m_enabled && m_disabledImage) shown = m_disabledImage;
  else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
  for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
    if (image) image->setVisible(image == shown);
  }
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

}  // namespace engine
