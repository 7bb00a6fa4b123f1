#include "engine/scene/Camera.h"

#include <cmath>

namespace engine {
namespace {
using Vec3 = Camera::Vec3;

Vec3 cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// False (and the vector unchanged) when it has no direction.
bool normalize(Vec3& v) {
  const float length = std::sqrt(dot(v, v));
  if (!(length > 1e-12f)) return false;
  v = Vec3{v.x / length, v.y / length, v.z / length};
  return true;
}
}  // namespace

void Camera::restore() {
  m_eye = Vec3{0.0f, 0.0f, getZEye()};
  m_center = Vec3{0.0f, 0.0f, 0.0f};
  m_up = Vec3{0.0f, 1.0f, 0.0f};
}

bool Camera::isDefault() const {
  return m_eye.x == 0.0f && m_eye.y == 0.0f && m_eye.z == getZEye() && m_center.x == 0.0f &&
         m_center.y == 0.0f && m_center.z == 0.0f && m_up.x == 0.0f && m_up.y == 1.0f &&
         m_up.z == 0.0f;
}

void Camera::getViewMatrix(float out[16]) const {
  for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  Vec3 forward{m_center.x - m_eye.x, m_center.y - m_eye.y, m_center.z - m_eye.z};
  Vec3 up = m_up;
  if (!normalize(forward) || !normalize(up)) return;
  Vec3 side = cross(forward, up);
  if (!normalize(side)) return;
  const Vec3 trueUp = cross(side, forward);
  // Rows: side, up, -forward: a turn about the centre (p' = R (p - centre) + centre).
  out[0] = side.x;
  out[4] = side.y;
  out[8] = side.z;
  out[1] = trueUp.x;
  out[5] = trueUp.y;
  out[9] = trueUp.z;
  out[2] = -forward.x;
  out[6] = -forward.y;
  out[10] = -forward.z;
  out[12] = m_center.x - dot(side, m_center);
  out[13] = m_center.y - dot(trueUp, m_center);
  out[14] = m_center.z + dot(forward, m_center);
}

}  // namespace engine
