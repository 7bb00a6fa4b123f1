#pragma once

namespace engine {

// The view of one node: an eye looking at a centre, with an up direction, in the node's own
// space (points, origin at the node's anchor point). A node whose camera is not the default is
// drawn through the camera's view, turned about its anchor point; the default camera (eye
// (0, 0, getZEye()), centre (0, 0, 0), up (0, 1, 0)) changes nothing. Only the direction from
// the centre to the eye counts, not its length: an eye turned 90 degrees about the y axis shows
// the node edge-on (zero width).
class Camera {
 public:
  struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
  };

  // Distance of the default eye from the centre.
  static float getZEye() { return 1.0f; }

  Camera() { restore(); }

  void setEye(float x, float y, float z) { m_eye = Vec3{x, y, z}; }
  void setCenter(float x, float y, float z) { m_center = Vec3{x, y, z}; }
  void setUp(float x, float y, float z) { m_up = Vec3{x, y, z}; }
  const Vec3& getEye() const { return m_eye; }
  const Vec3& getCenter() const { return m_center; }
  const Vec3& getUp() const { return m_up; }

  // Back to the default.
  void restore();
  bool isDefault() const;

  // The view as a turn about the centre (column-major 4x4, as OpenGL takes it): the line from
  // the eye to the centre becomes the -z axis and the up direction the y axis. Eye and centre
  // in one place, or an up direction along the line of sight, give the identity.
  void getViewMatrix(float out[16]) const;

 private:
  Vec3 m_eye;
  Vec3 m_center;
  Vec3 m_up;
};

}  // namespace engine
