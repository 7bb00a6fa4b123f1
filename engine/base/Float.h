#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed float for containers and scripts.
class Float : public Ref {
 public:
  explicit Float(float value = 0.0f) : m_value(value) {}

  static Float* create(float value) {
    auto* object = new Float(value);
    object->autorelease();
    return object;
  }

  float getValue() const { return m_value; }

 private:
  float m_value;
};

}  // namespace engine
