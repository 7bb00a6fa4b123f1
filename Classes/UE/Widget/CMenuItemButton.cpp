/*
 * Builds menu buttons whose state pictures come from the sprite-frame cache. The creators check
 * the normal frame, then hand over to one of two init overloads. One adds a text label through
 * setTitle and remembers its colours; the other bakes title pictures into the state sprites and
 * leaves m_title null, so the colour and string calls have nothing to act on there. On each press
 * or release the base class switches the picture first, and then the title is recoloured.
 */
#include "Classes/UE/Widget/CMenuItemButton.h"

#include "engine/log/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextLabel.h"

using engine::Point;
using engine::Sprite;

namespace {
// Looks the name up before creating anything, so a null or unknown name gives null. The init
// methods rely on this: a missing selected or disabled frame is passed on as a null picture
// instead of failing the button.
Sprite* frameSprite(const char* name) {
  if (!name) return nullptr;
  if (!engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) return nullptr;
  return Sprite::createWithSpriteFrameName(name);
}

// The state picture with the title picture centred on it (when both exist).
Sprite* framedSprite(const char* frame, const char* title) {
  // Without a state picture the title picture is dropped too, as it has nothing to sit on. A
  // missing title picture still gives the bare state picture.
  Sprite* sprite = frameSprite(frame);
  if (!sprite) return nullptr;
  if (Sprite* overlay = frameSprite(title)) {
    overlay->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    sprite->addChild(overlay);
  }
  return sprite;
}

// Run by the creators before they allocate, so that a missing frame is logged by name. The init
// methods repeat the lookup but fail silently.
bool hasNormalFrame(const char* normal) {
  if (normal && engine::SpriteFrameCache::getInstance()->spriteFrameByName(normal)) return true;
  engine::log("CMenuItemButton: no sprite frame \"%s\"", normal ? normal : "(null)");
  return false;
}
}  // namespace

CMenuItemButton* CMenuItemButton::createWithFrameAndTitle(
    const char* normal, const char* selected, const char* disabled, const char* title,
    float fontSize, engine::Ref* target, engine::SEL_MenuHandler selector,
    const engine::Color3B& color, const char* fontName) {
  if (!hasNormalFrame(normal)) return nullptr;
  auto* button = new CMenuItemButton();
  if (!button->initFromFrameAndTitle(normal, selected, disabled, title, fontSize, target, selector,
                                     color, fontName)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

CMenuItemButton* CMenuItemButton::createWithFrame(const char* normal, const char* selected,
                                                  const char* disabled, engine::Ref* target,
                                                  engine::SEL_MenuHandler selector) {
  // A null title makes the text overload skip the label, so the size, colour and font passed here
  // are never drawn.
  return createWithFrameAndTitle(normal, selected, disabled, nullptr, 0, target, selector,
                                 engine::Color3B(0, 0, 0), "Helvetica");
}

CMenuItemButton* CMenuItemButton::createWithFrameAndTitle(
    const char* normal, const char* selected, const char* disabled, const char* normalTitle,
    const char* selectedTitle, const char* disabledTitle, engine::Ref* target,
    engine::SEL_MenuHandler selector) {
  if (!hasNormalFrame(normal)) return nullptr;
  auto* button = new CMenuItemButton();
  if (!button->initFromFrameAndTitle(normal, selected, disabled, normalTitle, selectedTitle,
                                     disabledTitle, target, selector)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

bool CMenuItemButton::initFromFrameAndTitle(const char* normal, const char* selected,
                                            const char* disabled, const char* title,
                                            float fontSize, engine::Ref* target,
                                            engine::SEL_MenuHandler selector,
                                            const engine::Color3B& color, const char* fontName) {
  Sprite* normalSprite = frameSprite(normal);
  if (!normalSprite) return false;
  // Only the normal picture is mandatory; the other two may be null at this point.
  if (!initWithNormalSprite(normalSprite, frameSprite(selected), frameSprite(disabled), target,
                            selector)) {
    return false;
  }
  setAnchorPoint(Point(0, 0));
  // Only null means no title; an empty string still creates a label, which setTitleString can fill
  // later.
  if (title) {
    engine::TextLabel* label =
        engine::TextLabel::create(title, fontName ? fontName : "Helvetica", fontSize);
    if (label) {
      label->setColor(color);
      setTitle(label);
    }
  }
  // Both states start with the same colour, so a press leaves the title's colour unchanged until
  // setLabelColor sets a different pair.
  m_normalColor = color;
  m_selectedColor = color;
  return true;
}

bool CMenuItemButton::initFromFrameAndTitle(const char* normal, const char* selected,
                                            const char* disabled, const char* normalTitle,
                                            const char* selectedTitle, const char* disabledTitle,
                                            engine::Ref* target,
                                            engine::SEL_MenuHandler selector) {
  // The title is a child of each state's picture, so it is shown and hidden with that picture and
  // needs no handling in selected and unselected.
  Sprite* normalSprite = framedSprite(normal, normalTitle);
  if (!normalSprite) return false;
  if (!initWithNormalSprite(normalSprite, framedSprite(selected, selectedTitle),
                            framedSprite(disabled, disabledTitle), target, selector)) {
    return false;
  }
  setAnchorPoint(Point(0, 0));
  return true;
}

void CMenuItemButton::setTitle(engine::Node* title) {
  // Without this return, passing the current title again would add it a second time and then
  // remove it below, leaving m_title on a removed node.
  if (title == m_title) return;
  if (title) {
    addChild(title, 1, kTitleTag);
    title->setAnchorPoint(Point(0.5f, 0.5f));
    title->ignoreAnchorPointForPosition(true);
    const engine::Size size =
        m_normalImage ? m_normalImage->getContentSize() : engine::Size(0, 0);
    title->setPosition(size.width / 2, size.height / 2);
    title->setVisible(true);
  }
  // The old title is removed by pointer, not by tag, because at this moment the new one already
  // carries the same kTitleTag.
  if (m_title) removeChild(m_title, true);
  m_title = title;
}

void CMenuItemButton::setTitleString(const char* text) {
  // The cast also gives null when there is no title at all, so that case is logged as well.
  auto* label = dynamic_cast<engine::LabelProtocol*>(m_title);
  if (!label) {
    engine::log("CMenuItemButton: setTitleString on a button without a text title");
    return;
  }
  label->setString(text);
}

void CMenuItemButton::setNormalSpriteImage(const char* frame) {
  engine::SpriteFrame* sf =
      frame ? engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame) : nullptr;
  auto* sprite = dynamic_cast<Sprite*>(m_normalImage);
  // The frame is swapped inside the existing sprite, so its children, such as a title picture,
  // stay. An unknown frame leaves the old picture without a log.
  if (sf && sprite) sprite->setDisplayFrame(sf);
}

void CMenuItemButton::setSelectedSpriteImage(const char* frame) {
  auto* sprite = dynamic_cast<Sprite*>(m_selectedImage);
  if (!sprite) {
    engine::log("CMenuItemButton: setSelectedSpriteImage on a button without a selected image");
    return;
  }
  engine::SpriteFrame* sf =
      frame ? engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame) : nullptr;
  if (sf) sprite->setDisplayFrame(sf);
}

void CMenuItemButton::setLabelColor(const engine::Color3B& normal, const engine::Color3B& selected) {
  m_normalColor = normal;
  m_selectedColor = selected;
}

void CMenuItemButton::selected() {
  engine::MenuItemSprite::selected();
  if (m_title) m_title->setColor(m_selectedColor);
}

void CMenuItemButton::unselected() {
  engine::MenuItemSprite::unselected();
  if (m_title) m_title->setColor(m_normalColor);
}
