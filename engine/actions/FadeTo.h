#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's opacity from its value at the start to another (0-255).
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}
  void update(float progress) override;

  uint8_t m_end;
  uint8_t m_start = 255;
};

}  // namespace engine
