#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

// Callback of a menu item: a member function of the target taking the item.
using SEL_MenuHandler = void (Ref::*)(Ref*);

// A node a menu can select and activate. Activation calls the target's member function with the
// item (a null target or function is not called; the target is not retained) and then the
// script tap handler, when one is registered, with the item's tag and the item. Disabled items
// do not activate. The item owns its script tap handler id and releases it when it is replaced
// or the item goes.
class MenuItem : public Node {
 public:
  static MenuItem* create();
  static MenuItem* create(Ref* target, SEL_MenuHandler selector);
  ~MenuItem() override;

  bool init() override;
  virtual bool initWithTarget(Ref* target, SEL_MenuHandler selector);

  virtual void activate();
  virtual void selected() { m_selected = true; }
  virtual void unselected() { m_selected = false; }
  bool isSelected() const { return m_selected; }
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }

  void setTarget(Ref* target, SEL_MenuHandler selector);
  void registerScriptTapHandler(int handler);
  void unregisterScriptTapHandler();
  int getScriptTapHandler() const { return m_scriptTapHandler; }

  // The content rectangle in the parent's space (unturned, unscaled).
  Rect rect() const;

 protected:
  Ref* m_target = nullptr;
  SEL_MenuHandler m_selector = nullptr;
  int m_scriptTapHandler = 0;
  bool m_selected = false;
  bool m_enabled = true;
};

}  // namespace engine

#define menu_selector(_SELECTOR) static_cast<engine::SEL_MenuHandler>(&_SELECTOR)
