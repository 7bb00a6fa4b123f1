#pragma once

#include "engine/base/Point.h"

namespace engine {

// A 4 x 4 matrix of floats, column-major (as GL takes it): m[column * 4 + row].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return Mat4(); }
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ,
                           float farZ);
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                     float centerZ, float upX, float upY, float upZ);
  static Mat4 translation(float x, float y, float z);
  // A 2D affine transform (a b c d tx ty: x' = a x + c y + tx, y' = b x + d y + ty).
  static Mat4 affine(float a, float b, float c, float d, float tx, float ty);

  Mat4 operator*(const Mat4& other) const;
  // (x, y, 0, 1) transformed; the result's x and y (w is 1 for every affine matrix).
  Point transformPoint(float x, float y) const;
  void transformPoint(float x, float y, float z, float& outX, float& outY, float& outZ) const;
};

}  // namespace engine
