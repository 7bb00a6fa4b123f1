/*
 * Calls a member function of a retained object with the running node and a raw pointer, which is
 * neither retained nor freed here, so a clone passes on the very same pointer.
 */
#include "engine/actions/CallFuncND.h"

namespace engine {

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
  auto* action = new CallFuncND(target, selector, data);
  action->autorelease();
  return action;
}

CallFuncND::CallFuncND(Ref* target, SEL_CallFuncND selector, void* data)
    : m_callTarget(target), m_selector(selector), m_data(data) {
  ENGINE_SAFE_RETAIN(m_callTarget);
}

CallFuncND::~CallFuncND() { ENGINE_SAFE_RELEASE(m_callTarget); }

CallFuncND* CallFuncND::clone() const { return create(m_callTarget, m_selector, m_data); }

void CallFuncND::execute() {
  if (m_callTarget && m_selector) (m_callTarget->*m_selector)(m_target, m_data);
}

}  // namespace engine
