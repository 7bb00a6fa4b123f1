#pragma once

#include "Classes/Logic/Physics.h"

namespace zef {

class BombInfo;
class Living;

// Base of every shell in flight. This holds what the battle reports read of a shell (its id in
// the shot, its owner, its kind and its position); the flight is completed with the shells.
class BombObject : public Physics {
 public:
  BombObject();
  ~BombObject() override;

  int getId() const { return m_id; }
  void setId(int id) { m_id = id; }
  Living* getOwner() const { return m_owner; }
  void setOwner(Living* owner) { m_owner = owner; }
  // The kind the shell was fired with (not retained).
  BombInfo* getBombInfo() { return m_bombInfo; }
  virtual void setBombInfo(BombInfo* kind) { m_bombInfo = kind; }

 protected:
  int m_id = 0;
  Living* m_owner = nullptr;       // not owned
  BombInfo* m_bombInfo = nullptr;  // not owned
};

}  // namespace zef
