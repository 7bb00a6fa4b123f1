/*
 * Moves the eye of the target's camera over a sphere around the centre read at the start. Each
 * update turns the current radius and two angles into an x, y, z offset and adds it to that
 * centre.
 */
#include "engine/actions/OrbitCamera.h"

#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
  auto* action =
      new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
  action->autorelease();
  return action;
}

OrbitCamera::OrbitCamera(float duration, float radius, float deltaRadius, float angleZ,
                         float deltaAngleZ, float angleX, float deltaAngleX)
    : ActionInterval(duration),
      m_radius(radius),
      m_deltaRadius(deltaRadius),
      m_angleZ(angleZ),
      m_deltaAngleZ(deltaAngleZ),
      m_angleX(angleX),
      m_deltaAngleX(deltaAngleX) {}

OrbitCamera* OrbitCamera::clone() const {
  return create(m_duration, m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX,
                m_deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const {
  // Starts from this swing's end values with the changes negated: angle Z from 0 by 90 becomes
  // from 90 by -90.
  return create(m_duration, m_radius + m_deltaRadius, -m_deltaRadius, m_angleZ + m_deltaAngleZ,
                -m_deltaAngleZ, m_angleX + m_deltaAngleX, -m_deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The centre is kept as plain numbers, so moving the camera's centre later does not shift an
  // orbit under way.
  const Camera::Vec3& center = target->getCamera()->getCenter();
  m_centerX = center.x;
  m_centerY = center.y;
  m_centerZ = center.z;
}

void OrbitCamera::update(float progress) {
  const double radius = (m_radius + double(m_deltaRadius) * progress) * Camera::getZEye();
  const double zenith = (m_angleZ + double(m_deltaAngleZ) * progress) * kRadiansPerDegree;
  const double azimuth = (m_angleX + double(m_deltaAngleX) * progress) * kRadiansPerDegree;
  // Zenith tilts away from the z axis and azimuth turns about it. At radius 1, zenith 90 and
  // azimuth 0 give an offset of getZEye() along x; zenith 0 puts it all on z, whatever the
  // azimuth.
  const double x = std::sin(zenith) * std::cos(azimuth) * radius;
  const double y = std::sin(zenith) * std::sin(azimuth) * radius;
  const double z = std::cos(zenith) * radius;
  m_target->getCamera()->setEye(static_cast<float>(m_centerX + x),
                                static_cast<float>(m_centerY + y),
                                static_cast<float>(m_centerZ + z));
}

}  // namespace engine
