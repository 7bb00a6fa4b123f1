#pragma once

#include "engine/base/Point.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen, from the moment it lands until it is lifted or cancelled. Locations
// are in design points from the lower left corner of the design area; the view location is the
// frame pixel the view reported (from the upper left corner).
class Touch : public Ref {
 public:
  static Touch* create(int id);

  int getID() const { return m_id; }
  Point getLocation() const { return m_location; }
  Point getPreviousLocation() const { return m_previous; }
  Point getStartLocation() const { return m_start; }
  // getLocation() - getPreviousLocation().
  Point getDelta() const { return m_location - m_previous; }
  Point getLocationInView() const { return m_locationInView; }

  // Where the finger landed: location, previous and start location all become the point.
  void setTouchStart(const Point& location, const Point& locationInView);
  // A move: the old location becomes the previous one.
  void setTouchMove(const Point& location, const Point& locationInView);

 private:
  Touch() = default;

  int m_id = 0;
  Point m_location;
  Point m_previous;
  Point m_start;
  Point m_locationInView;
};

}  // namespace engine
