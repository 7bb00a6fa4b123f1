/*
 * Calls a member function of a retained object and passes it the node the action runs on; a clone
 * shares that object and holds its own reference to it.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
  auto* action = new CallFuncN(target, selector);
  action->autorelease();
  return action;
}

CallFuncN::CallFuncN(Ref* target, SEL_CallFuncN selector)
    : m_callTarget(target), m_selector(selector) {
  ENGINE_SAFE_RETAIN(m_callTarget);
}

CallFuncN::~CallFuncN() { ENGINE_SAFE_RELEASE(m_callTarget); }

CallFuncN* CallFuncN::clone() const { return create(m_callTarget, m_selector); }

void CallFuncN::execute() {
  if (m_callTarget && m_selector) (m_callTarget->*m_selector)(m_target);
}

}  // namespace engine
