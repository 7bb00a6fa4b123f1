#include "engine/menu/MenuItem.h"

#include "engine/lua/LuaEngine.h"

namespace engine {

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
  auto* item = new MenuItem();
  if (!item->initWithTarget(target, selector)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

MenuItem::~MenuItem() { unregisterScriptTapHandler(); }

bool MenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
  if (!Node::init()) return false;
  setAnchorPoint(Point(0.5f, 0.5f));
  m_target = target;
  m_selector = selector;
  m_enabled = true;
  m_selected = false;
  return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
  m_target = target;
  m_selector = selector;
}

void MenuItem::activate() {
  if (!m_enabled) return;
  // The callbacks may remove this item from its menu.
  retain();
  if (m_target && m_selector) (m_target->*m_selector)(this);
  if (m_scriptTapHandler != 0 && LuaEngine::existingInstance()) {
    LuaEngine* lua = LuaEngine::getInstance();
    lua->pushInt(getTag());
    lua->pushObject(this, "MenuItem");
    lua->executeFunctionByHandler(m_scriptTapHandler, 2);
  }
  release();
}

void MenuItem::registerScriptTapHandler(int handler) {
  if (handler == m_scriptTapHandler) return;
  unregisterScriptTapHandler();
  m_scriptTapHandler = handler;
}

void MenuItem::unregisterScriptTapHandler() {
  if (m_scriptTapHandler != 0) LuaEngine::releaseHandler(m_scriptTapHandler);
  m_scriptTapHandler = 0;
}

Rect MenuItem::rect() const {
  const Point origin = m_position - Point(m_anchorPoint.x * m_contentSize.width,
                                          m_anchorPoint.y * m_contentSize.height);
  return Rect(origin, m_contentSize);
}

}  // namespace engine
