#pragma once

#include "engine/menu/MenuItem.h"

namespace engine {

// A menu item showing one of three images (children of the item): the normal one, the
// selected one while selected (the normal one when there is none), the disabled one while
// disabled (the normal one when there is none). The content size is the normal image's.
// Colour and opacity are passed on to the images.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                SEL_MenuHandler selector);

  virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                    SEL_MenuHandler selector);

  Node* getNormalImage() const { return m_normalImage; }
  Node* getSelectedImage() const { return m_selectedImage; }
  Node* getDisabledImage() const { return m_disabledImage; }
  // Each replaces the image (the old one leaves the item) and shows what the state asks.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  void updateImagesVisibility();
  void replaceImage(Node*& slot, Node* image, int zOrder);

  Node* m_normalImage = nullptr;
  Node* m_selectedImage = nullptr;
  Node* m_disabledImage = nullptr;
};

}  // namespace engine
