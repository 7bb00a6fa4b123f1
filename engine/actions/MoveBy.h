#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Point.h"

namespace engine {

// Moves the target by an offset from where it is at the start.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Point& offset);
  MoveBy* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  MoveBy(float duration, const Point& offset) : ActionInterval(duration), m_offset(offset) {}
  void update(float progress) override;

  Point m_offset;
  Point m_start;
};

}  // namespace engine
