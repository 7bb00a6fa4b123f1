#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed bool for containers and scripts.
class Bool : public Ref {
 public:
  explicit Bool(bool value = false) : m_value(value) {}

  static Bool* create(bool value) {
    auto* object = new Bool(value);
    object->autorelease();
    return object;
  }

  bool getValue() const { return m_value; }

 private:
  bool m_value;
};

}  // namespace engine
