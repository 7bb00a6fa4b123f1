#pragma once

#include "engine/menu/MenuItem.h"

namespace engine {

// A menu item showing a text node (a child at the item's origin): the item's content size is
// the label's. Selected, the label is shown 1.2 times its size around its centre; disabled, it
// takes the disabled colour (grey unless set).
class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Node* label, Ref* target = nullptr,
                               SEL_MenuHandler selector = nullptr);
  virtual bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);

  Node* getLabel() const { return m_label; }
  void setLabel(Node* label);
  // For labels that show a text (LabelProtocol); the item takes the label's new size.
  void setString(const char* text);

  void setDisabledColor(const Color3B& color) { m_disabledColor = color; }
  const Color3B& getDisabledColor() const { return m_disabledColor; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  Node* m_label = nullptr;
  float m_originalScale = 1.0f;
  Color3B m_colorBackup = colors::kWhite;
  Color3B m_disabledColor{126, 126, 126};
};

}  // namespace engine
