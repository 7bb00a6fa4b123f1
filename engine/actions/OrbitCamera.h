#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Swings the target's camera (Node::getCamera) around the camera's centre on a sphere: radius
// (in units of Camera::getZEye()), the angle from the z axis ("angle Z") and the angle about
// the z axis from the x axis ("angle X") go linearly from their start values by their changes
// over the duration (degrees). Radius 1 with angle Z 0 is the default view; angle Z 90 shows
// the node edge-on.
class OrbitCamera : public ActionInterval {
 public:
  static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                             float deltaAngleZ, float angleX, float deltaAngleX);
  OrbitCamera* clone() const override;
  // The swing back: from where this one ends to where it starts, in the same time.
  OrbitCamera* reverse() const;
  void startWithTarget(Node* target) override;

 protected:
  OrbitCamera(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
              float angleX, float deltaAngleX);
  void update(float progress) override;

  float m_radius;
  float m_deltaRadius;
  float m_angleZ;
  float m_deltaAngleZ;
  float m_angleX;
  float m_deltaAngleX;
  float m_centerX = 0.0f;
  float m_centerY = 0.0f;
  float m_centerZ = 0.0f;
};

}  // namespace engine
