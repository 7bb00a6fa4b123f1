#pragma once

#include "engine/base/Ref.h"

namespace zef {

class Living;

namespace logic {

namespace message {
class TimeLineMessage;
}

// Base of the monster behaviours (walk, melee and ranged attacks): what its owner does during
// the owner's turn. The owner is not owned.
class Behaviour : public engine::Ref {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  virtual void setOwner(Living* owner) { m_owner = owner; }
  virtual bool isDo() = 0;
  // Acts for the owner; the monster timeline message the behaviour recorded, or null.
  virtual message::TimeLineMessage* doSomething() = 0;

  Living* getOwner() const { return m_owner; }

 protected:
  Living* m_owner = nullptr;  // not owned
};

}  // namespace logic
}  // namespace zef
