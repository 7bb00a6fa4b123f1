#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed int for containers and scripts.
class Integer : public Ref {
 public:
  explicit Integer(int value = 0) : m_value(value) {}

  static Integer* create(int value) {
    auto* object = new Integer(value);
    object->autorelease();
    return object;
  }

  int getValue() const { return m_value; }

 private:
  int m_value;
};

}  // namespace engine
