#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls back at once a member function of an object with another object; both are retained
// while the action lives.
class CallFuncO : public ActionInstant {
 public:
  // A null target or selector makes a call-back that does nothing.
  static CallFuncO* create(Ref* target, SEL_CallFuncO selector, Ref* object);
  ~CallFuncO() override;

  CallFuncO* clone() const override;

 protected:
  CallFuncO(Ref* target, SEL_CallFuncO selector, Ref* object);
  void execute() override;

  Ref* m_callTarget;  // retained
  SEL_CallFuncO m_selector;
  Ref* m_object;  // retained
};

}  // namespace engine
