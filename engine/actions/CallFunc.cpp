/*
 * Runs a one-shot call-back, either a member function of a retained object or a Lua function known
 * by a handler id above 0. An id is used only while the engine with the recorded serial exists, so
 * the destructor, clone and execute each compare serials first.
 */
#include "engine/actions/CallFunc.h"

#include <lua.hpp>

#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
  auto* action = new CallFunc(target, selector, 0);
  action->autorelease();
  return action;
}

CallFunc* CallFunc::create(int scriptHandler) {
  auto* action = new CallFunc(nullptr, nullptr, scriptHandler);
  action->autorelease();
  return action;
}

CallFunc::CallFunc(Ref* target, SEL_CallFunc selector, int scriptHandler)
    : m_callTarget(target), m_selector(selector), m_scriptHandler(scriptHandler) {
  ENGINE_SAFE_RETAIN(m_callTarget);
  if (m_scriptHandler > 0) {
    LuaEngine* lua = LuaEngine::existingInstance();
    if (lua) m_luaSerial = lua->getSerial();
  }
}

CallFunc::~CallFunc() {
  ENGINE_SAFE_RELEASE(m_callTarget);
  if (m_scriptHandler > 0) {
    LuaEngine* lua = LuaEngine::existingInstance();
    if (lua && lua->getSerial() == m_luaSerial) lua->removeHandler(m_scriptHandler);
  }
}

CallFunc* CallFunc::clone() const {
  if (m_scriptHandler <= 0) return create(m_callTarget, m_selector);
  // The copy gets its own handler id for the same function.
  LuaEngine* lua = LuaEngine::existingInstance();
  // create(0) gives a copy with neither handler nor target, which does nothing when run.
  if (!lua || lua->getSerial() != m_luaSerial) return create(0);
  lua_State* L = lua->getLuaState();
  if (!LuaEngine::pushFunctionByHandler(L, m_scriptHandler)) return create(0);
  // With a shared id, the first of the two actions to be destroyed would remove the handler the
  // other still needs. The pushed function is popped afterwards to keep the Lua stack level.
  const int handler = LuaEngine::registerHandler(L, -1);
  lua_pop(L, 1);
  return create(handler);
}

void CallFunc::execute() {
  if (m_scriptHandler > 0) {
    LuaEngine* lua = LuaEngine::existingInstance();
    if (!lua || lua->getSerial() != m_luaSerial) {
      log("CallFunc: the Lua engine of handler %d is gone", m_scriptHandler);
      return;
    }
    lua->pushObject(m_target, "Node");
    lua->executeFunctionByHandler(m_scriptHandler, 1);
    return;  // the script may have removed the node or stopped this action
  }
  if (m_callTarget && m_selector) (m_callTarget->*m_selector)();
}

}  // namespace engine
