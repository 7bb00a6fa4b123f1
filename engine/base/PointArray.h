#pragma once

#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Ref.h"

namespace engine {

// An engine object holding a list of points (what scripts build paths and polygons with).
class PointArray : public Ref {
 public:
  static PointArray* create(unsigned int capacity = 0);

  void addControlPoint(const Point& point) { m_points.push_back(point); }
  // Out of range: (0, 0).
  Point getControlPointAtIndex(unsigned int index) const {
    return index < m_points.size() ? m_points[index] : Point(0, 0);
  }
  void replaceControlPoint(const Point& point, unsigned int index) {
    if (index < m_points.size()) m_points[index] = point;
  }
  void removeControlPointAtIndex(unsigned int index) {
    if (index < m_points.size()) m_points.erase(m_points.begin() + index);
  }
  unsigned int count() const { return static_cast<unsigned int>(m_points.size()); }
  const std::vector<Point>& getControlPoints() const { return m_points; }

 private:
  PointArray() = default;
  std::vector<Point> m_points;
};

inline PointArray* PointArray::create(unsigned int capacity) {
  auto* array = new PointArray();
  array->m_points.reserve(capacity);
  array->autorelease();
  return array;
}

}  // namespace engine
