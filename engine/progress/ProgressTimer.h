#pragma once

#include "engine/base/Point.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows a part of a sprite (retained, not a child) in proportion to a percentage, 0 to 100.
// Bar type: the shown part grows from the midpoint (a fraction of the sprite, (0, 0) the
// lower-left corner) along the axes whose change rate is 1; along an axis with rate 0 the
// sprite is shown whole. Midpoint (0, 0) with rate (1, 0) reveals the sprite from its left
// edge. The timer's content size is the sprite's; its anchor is the centre.
class ProgressTimer : public Node {
 public:
  enum class Type { Bar };

  static ProgressTimer* create(Sprite* sprite);
  ~ProgressTimer() override;
  virtual bool initWithSprite(Sprite* sprite);

  Sprite* getSprite() const { return m_sprite; }
  void setSprite(Sprite* sprite);
  void setType(Type type) { m_type = type; }
  Type getType() const { return m_type; }
  // Kept between 0 and 100 (NaN counts as 0).
  void setPercentage(float percentage);
  float getPercentage() const { return m_percentage; }
  // Each component kept between 0 and 1.
  void setMidpoint(const Point& midpoint);
  const Point& getMidpoint() const { return m_midpoint; }
  void setBarChangeRate(const Point& rate);
  const Point& getBarChangeRate() const { return m_barChangeRate; }

  // The part of the sprite shown: lower-left and upper-right corners as fractions of it.
  void shownFraction(Point* low, Point* high) const;

  void setColor(const Color3B& color) override;
  void setOpacity(uint8_t opacity) override;

  void draw() override;

 private:
  Sprite* m_sprite = nullptr;
  Type m_type = Type::Bar;
  float m_percentage = 0;
  Point m_midpoint{0.5f, 0.5f};
  Point m_barChangeRate{1, 1};
};

}  // namespace engine
