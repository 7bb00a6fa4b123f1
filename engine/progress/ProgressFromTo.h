#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves a progress timer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float from, float to);
  ProgressFromTo* clone() const override;

 protected:
  ProgressFromTo(float duration, float from, float to)
      : ActionInterval(duration), m_from(from), m_to(to) {}
  void update(float progress) override;

  float m_from;
  float m_to;
};

}  // namespace engine
