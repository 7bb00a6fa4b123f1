#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Opacity from 255 to 0 (whatever it was at the start).
class FadeOut : public ActionInterval {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;

 protected:
  explicit FadeOut(float duration) : ActionInterval(duration) {}
  void update(float progress) override;
};

}  // namespace engine
