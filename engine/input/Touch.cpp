#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id) {
  auto* touch = new Touch();
  touch->m_id = id;
  touch->autorelease();
  return touch;
}

void Touch::setTouchStart(const Point& location, const Point& locationInView) {
  m_location = location;
  m_previous = location;
  m_start = location;
  m_locationInView = locationInView;
}

void Touch::setTouchMove(const Point& location, const Point& locationInView) {
  m_previous = m_location;
  m_location = location;
  m_locationInView = locationInView;
}

}  // namespace engine
