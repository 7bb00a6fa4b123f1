#pragma once

#include <string>

#include "engine/menu/MenuItemSprite.h"

// A menu button made from sprite-frame names, with a title on top: a text label whose colour
// follows the state (selected colour while pressed, normal colour otherwise), or title
// pictures laid over each state's picture. Creators give null when the cache lacks the normal
// frame.
class CMenuItemButton : public engine::MenuItemSprite {
 public:
  static constexpr int kTitleTag = 1000;

  // Text title (none for a null title).
  static CMenuItemButton* createWithFrameAndTitle(const char* normal, const char* selected,
                                                  const char* disabled, const char* title,
                                                  float fontSize, engine::Ref* target,
                                                  engine::SEL_MenuHandler selector,
                                                  const engine::Color3B& color,
                                                  const char* fontName);
  static CMenuItemButton* createWithFrame(const char* normal, const char* selected,
                                          const char* disabled, engine::Ref* target,
                                          engine::SEL_MenuHandler selector);
  // Title pictures over each state's picture.
  static CMenuItemButton* createWithFrameAndTitle(const char* normal, const char* selected,
                                                  const char* disabled, const char* normalTitle,
                                                  const char* selectedTitle,
                                                  const char* disabledTitle, engine::Ref* target,
                                                  engine::SEL_MenuHandler selector);

  bool initFromFrameAndTitle(const char* normal, const char* selected, const char* disabled,
                             const char* title, float fontSize, engine::Ref* target,
                             engine::SEL_MenuHandler selector, const engine::Color3B& color,
                             const char* fontName);
  bool initFromFrameAndTitle(const char* normal, const char* selected, const char* disabled,
                             const char* normalTitle, const char* selectedTitle,
                             const char* disabledTitle, engine::Ref* target,
                             engine::SEL_MenuHandler selector);

  virtual void setIsEnabled(bool enabled) { setEnabled(enabled); }
  virtual engine::Node* getTitle() const { return m_title; }
  // The node becomes the title (null removes it); the current title is kept as it is.
  virtual void setTitle(engine::Node* title);
  // For a text title only (logged otherwise).
  void setTitleString(const char* text);
  void setNormalSpriteImage(const char* frame);
  // Only for a button with a selected image (logged otherwise).
  void setSelectedSpriteImage(const char* frame);
  // Both are stored; the title keeps its colour until the next state change.
  void setLabelColor(const engine::Color3B& normal, const engine::Color3B& selected);

  void selected() override;
  void unselected() override;

 private:
  engine::Color3B m_normalColor = engine::colors::kWhite;
  engine::Color3B m_selectedColor = engine::colors::kWhite;
  engine::Node* m_title = nullptr;  // a child
};
