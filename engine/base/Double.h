#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed double for containers and scripts.
class Double : public Ref {
 public:
  explicit Double(double value = 0.0) : m_value(value) {}

  static Double* create(double value) {
    auto* object = new Double(value);
    object->autorelease();
    return object;
  }

  double getValue() const { return m_value; }

 private:
  double m_value;
};

}  // namespace engine
