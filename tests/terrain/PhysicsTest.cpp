#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Classes/Logic/Physics.h"

using zef::Physics;
using zef::Rectangle;

namespace {
void expectRect(const Rectangle& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
}
}  // namespace

TEST(Physics, Defaults) {
  Physics p;
  expectRect(p.m_rect, -10, 0, 20, 20);
  expectRect(p.m_damageRect, 0, 0, 0, 0);
  expectRect(p.m_rectBomb, -3, -3, 6, 6);
  EXPECT_EQ(p.getX(), 0.0f);
  EXPECT_EQ(p.getY(), 0.0f);
  EXPECT_FALSE(p.m_isMoving);
  EXPECT_EQ(p.m_angle, 0.0f);
  EXPECT_TRUE(p.m_isLiving);
}

TEST(Physics, RectanglesClampBodyAndDamageButNotBomb) {
  Physics p;
  p.setRect(-5.7f, -2.0f, 20, 30);
  expectRect(p.m_rect, -5, 0, 20, 30);
  p.setRect(3.9f, 4.9f, 1, 2);
  expectRect(p.m_rect, 3, 4, 1, 2);
  Rectangle low(1, -1, 2, 3);
  p.setDamageRect(low);
  expectRect(p.m_damageRect, 1, 0, 2, 3);
  expectRect(low, 1, -1, 2, 3);  // the argument is not changed
  p.setDamageRect(-1.5f, -0.5f, 4, 4);
  expectRect(p.m_damageRect, -1, 0, 4, 4);
  p.setRectBomb(-3.0f, -3.0f, 6, 6);
  expectRect(p.m_rectBomb, -3, -3, 6, 6);
  Rectangle bomb(0, -7, 1, 1);
  p.setRectBomb(bomb);
  expectRect(p.m_rectBomb, 0, -7, 1, 1);
  p.setRect(low);
  expectRect(p.m_rect, 1, 0, 2, 3);

  // the numeric forms cut x and y as script numbers reach integers: truncated, the low 32 bits
  // kept, NaN and infinities 0 (body and damage y below 0 still become 0)
  struct Case {
    float number;
    int whole;
  } cases[] = {
      {7.9f, 7},
      {-2.9f, -2},
      {3.0e9f, -1294967296},
      {-2.5e9f, 1794967296},
      {2147483648.0f, -2147483647 - 1},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    p.setRect(c.number, c.number, 5, 6);
    expectRect(p.m_rect, c.whole, std::max(c.whole, 0), 5, 6);
    p.setDamageRect(c.number, c.number, 7, 8);
    expectRect(p.m_damageRect, c.whole, std::max(c.whole, 0), 7, 8);
    p.setRectBomb(c.number, c.number, 9, 10);
    expectRect(p.m_rectBomb, c.whole, c.whole, 9, 10);
  }
}

TEST(Physics, PositionIsSeparateFromTheNode) {
  Physics p;
  p.setPosition(100.0f, 200.0f);
  p.setXY(12.5f, -3.25f);
  EXPECT_EQ(p.getPoint(), engine::Point(12.5f, -3.25f));
  EXPECT_EQ(p.getPosition(), engine::Point(100.0f, 200.0f));
  p.setAngle(33.0f);
  EXPECT_EQ(p.m_angle, 33.0f);

  Rectangle bound = p.getBound();
  bound.x = 999;
  EXPECT_EQ(p.m_rect.x, -10);
  Rectangle bound1 = p.getBound1();
  expectRect(bound1, -3, -3, 6, 6);
  bound1.y = 50;
  EXPECT_EQ(p.m_rectBomb.y, -3);
  p.collidedByObj(nullptr);  // does nothing
}
