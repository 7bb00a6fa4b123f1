/*
 * Calls a member function of a retained object with a second retained object as its argument; a
 * clone shares both.
 */
#include "engine/actions/CallFuncO.h"

namespace engine {

CallFuncO* CallFuncO::create(Ref* target, SEL_CallFuncO selector, Ref* object) {
  auto* action = new CallFuncO(target, selector, object);
  action->autorelease();
  return action;
}

CallFuncO::CallFuncO(Ref* target, SEL_CallFuncO selector, Ref* object)
    : m_callTarget(target), m_selector(selector), m_object(object) {
  ENGINE_SAFE_RETAIN(m_callTarget);
  ENGINE_SAFE_RETAIN(m_object);
}

CallFuncO::~CallFuncO() {
  ENGINE_SAFE_RELEASE(m_callTarget);
  ENGINE_SAFE_RELEASE(m_object);
}

CallFuncO* CallFuncO::clone() const { return create(m_callTarget, m_selector, m_object); }

void CallFuncO::execute() {
  // Only the target and the selector are checked; a null m_object is passed on as null.
  if (m_callTarget && m_selector) (m_callTarget->*m_selector)(m_object);
}

}  // namespace engine
