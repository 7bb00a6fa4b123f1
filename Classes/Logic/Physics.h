#pragma once

#include "Classes/Logic/Rectangle.h"
#include "engine/base/Point.h"
#include "engine/scene/Node.h"

namespace engine {
class Array;
}

namespace zef {

// Base of everything on the battlefield (shells and fighters): the simulation position in map
// space, the angle and three hit rectangles relative to the position. The simulation position
// is separate from the node's own position, which the scene sets.
class Physics : public engine::Node {
 public:
  Physics();
  ~Physics() override;

  void setXY(float newX, float newY) {
    x = newX;
    y = newY;
  }
  float getX() const { return x; }
  float getY() const { return y; }
  engine::Point getPoint() const { return engine::Point(x, y); }
  void setAngle(float angle) { m_angle = angle; }

  // Body rectangle; a negative y becomes 0. The numeric forms cut x and y to whole numbers as
  // script numbers are converted (truncated, the low 32 bits kept, NaN and infinities 0).
  void setRect(Rectangle& rect);
  void setRect(float rectX, float rectY, int width, int height);
  // Damage rectangle; a negative y becomes 0.
  void setDamageRect(Rectangle& rect);
  void setDamageRect(float rectX, float rectY, int width, int height);
  // Shell collision rectangle, kept as given.
  void setRectBomb(Rectangle& rect);
  void setRectBomb(float rectX, float rectY, int width, int height);

  Rectangle getBound() const { return m_rect; }
  Rectangle getBound1() const { return m_rectBomb; }

  // Called when objects hit this one; nothing by default.
  virtual void collidedByObj(engine::Array* objects);

  Rectangle m_rect;
  Rectangle m_damageRect;
  Rectangle m_rectBomb;
  float x = 0.0f;
  float y = 0.0f;
  bool m_isMoving = false;
  float m_angle = 0.0f;
  bool m_isLiving = true;
};

}  // namespace zef
