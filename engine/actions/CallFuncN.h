#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Node;
using SEL_CallFuncN = void (Ref::*)(Node*);

// Calls back at once a member function of an object (retained while the action lives) with the
// node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  // A null target or selector makes a call-back that does nothing.
  static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
  ~CallFuncN() override;

  CallFuncN* clone() const override;

 protected:
  CallFuncN(Ref* target, SEL_CallFuncN selector);
  void execute() override;

  Ref* m_callTarget;  // retained
  SEL_CallFuncN m_selector;
};

}  // namespace engine

#define callfuncN_selector(_SELECTOR) static_cast<engine::SEL_CallFuncN>(&_SELECTOR)
