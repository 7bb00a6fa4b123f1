#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target from its scale at the start to a factor (one for both axes, or one each).
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  ScaleTo(float duration, float scaleX, float scaleY)
      : ActionInterval(duration), m_endX(scaleX), m_endY(scaleY) {}
  void update(float progress) override;

  float m_endX;
  float m_endY;
  float m_startX = 1.0f;
  float m_startY = 1.0f;
};

}  // namespace engine
