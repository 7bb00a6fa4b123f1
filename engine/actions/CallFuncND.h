#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Node;
using SEL_CallFuncND = void (Ref::*)(Node*, void*);

// Calls back at once a member function of an object (retained while the action lives) with the
// node the action runs on and a pointer given at creation (not owned; it must outlive the
// action's run).
class CallFuncND : public ActionInstant {
 public:
  // A null target or selector makes a call-back that does nothing.
  static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
  ~CallFuncND() override;

  CallFuncND* clone() const override;

 protected:
  CallFuncND(Ref* target, SEL_CallFuncND selector, void* data);
  void execute() override;

  Ref* m_callTarget;  // retained
  SEL_CallFuncND m_selector;
  void* m_data;
};

}  // namespace engine

#define callfuncND_selector(_SELECTOR) static_cast<engine::SEL_CallFuncND>(&_SELECTOR)
