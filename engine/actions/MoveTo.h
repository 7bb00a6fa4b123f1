#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Point.h"

namespace engine {

// Moves the target in a straight line from where it is at the start to a position.
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Point& position);
  MoveTo* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  MoveTo(float duration, const Point& position) : ActionInterval(duration), m_end(position) {}
  void update(float progress) override;

  Point m_end;
  Point m_start;
};

}  // namespace engine
