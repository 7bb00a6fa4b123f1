#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

using SEL_CallFunc = void (Ref::*)();

// Calls back at once: a member function of an object (retained while the action lives), or a
// Lua function by handler id, which receives the node the action runs on. The action owns the
// handler id and removes it when it goes.
class CallFunc : public ActionInstant {
 public:
  // A null target or selector makes a call-back that does nothing.
  static CallFunc* create(Ref* target, SEL_CallFunc selector);
  static CallFunc* create(int scriptHandler);
  ~CallFunc() override;

  CallFunc* clone() const override;
  int getScriptHandler() const { return m_scriptHandler; }

 protected:
  CallFunc(Ref* target, SEL_CallFunc selector, int scriptHandler);
  void execute() override;

  Ref* m_callTarget;  // retained
  SEL_CallFunc m_selector;
  int m_scriptHandler;
  unsigned long m_luaSerial = 0;  // the Lua engine the handler id belongs to
};

}  // namespace engine

#define callfunc_selector(_SELECTOR) static_cast<engine::SEL_CallFunc>(&_SELECTOR)
