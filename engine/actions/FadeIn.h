#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Opacity from 0 to 255 (whatever it was at the start).
class FadeIn : public ActionInterval {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;

 protected:
  explicit FadeIn(float duration) : ActionInterval(duration) {}
  void update(float progress) override;
};

}  // namespace engine
