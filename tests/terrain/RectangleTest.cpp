#include <gtest/gtest.h>

#include "Classes/Logic/Rectangle.h"

using zef::Rectangle;

namespace {
void expectRect(const Rectangle& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
}
}  // namespace

TEST(Rectangle, ConstructionCopyAndAccessors) {
  expectRect(Rectangle(), 0, 0, 0, 0);
  Rectangle r(5, 7, 10, 20);
  EXPECT_EQ(r.getMinX(), 5);
  EXPECT_EQ(r.getMinY(), 7);
  EXPECT_EQ(r.getMaxX(), 15);
  EXPECT_EQ(r.getMaxY(), 27);
  EXPECT_EQ(r.getMidX(), 10);
  EXPECT_EQ(r.getMidY(), 17);
  EXPECT_EQ(Rectangle(5, 0, -3, 0).getMidX(), 4);  // -3 / 2 truncates to -1
  Rectangle negative(0, 0, -4, -6);                 // kept as given
  expectRect(negative, 0, 0, -4, -6);

  // Copies take the values, not the reference count.
  r.retain();
  Rectangle copy(r);
  expectRect(copy, 5, 7, 10, 20);
  EXPECT_EQ(copy.retainCount(), 1u);
  Rectangle assigned;
  assigned = r;
  expectRect(assigned, 5, 7, 10, 20);
  EXPECT_EQ(assigned.retainCount(), 1u);
  EXPECT_EQ(r.retainCount(), 2u);
  EXPECT_NE(assigned.getID(), r.getID());
  r.release();

  EXPECT_TRUE(Rectangle(0, 0, 10, 10).equals(Rectangle(0, 0, 10, 10)));
  EXPECT_FALSE(Rectangle(0, 0, 10, 10).equals(Rectangle(0, 0, 10, 11)));
  EXPECT_FALSE(Rectangle(0, 0, 10, 10).equals(Rectangle(1, 0, 10, 10)));
  Rectangle moved(1, 2, 3, 4);
  expectRect(moved.offset(-5, 10), -4, 12, 3, 4);
  moved.setRect(9, 8, 7, 6);
  expectRect(moved, 9, 8, 7, 6);
}

TEST(Rectangle, ContainsAndIntersectsIncludeEdges) {
  const Rectangle r(0, 0, 10, 10);
  EXPECT_TRUE(r.containsPoint(10, 10));
  EXPECT_TRUE(r.containsPoint(0, 10));
  EXPECT_TRUE(r.containsPoint(0, 0));
  EXPECT_FALSE(r.containsPoint(11, 5));
  EXPECT_FALSE(r.containsPoint(5, -1));
  EXPECT_TRUE(r.intersectsRect(Rectangle(10, 10, 5, 5)));  // corner only
  EXPECT_TRUE(r.intersectsRect(Rectangle(-5, 3, 5, 1)));   // left edge only
  EXPECT_FALSE(r.intersectsRect(Rectangle(11, 0, 5, 5)));
  EXPECT_FALSE(r.intersectsRect(Rectangle(0, -6, 5, 5)));
  EXPECT_TRUE(r.intersectsRect(Rectangle(2, 2, 2, 2)));  // inside
}

TEST(Rectangle, IntersectTable) {
  struct Case {
    Rectangle a, b;
    int x, y, w, h;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {20, 20, 5, 5}, 0, 0, 0, 0},
      {{20, 20, 5, 5}, {0, 0, 10, 10}, 0, 0, 0, 0},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, 10, 0, 0, 5},
      {{-5, -5, 10, 10}, {0, 0, 100, 100}, 0, 0, 5, 5},
      {{0, 0, 100, 100}, {-5, -5, 10, 10}, 0, 0, 5, 5},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, 2, 3, 4, 5},
      {{0, 0, 10, 10}, {5, 5, 10, 10}, 5, 5, 5, 5},
      {{0, 0, 10, 10}, {0, 11, 10, 10}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Rectangle r(c.a);
    r.intersect(c.b);
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y);
    expectRect(r, c.x, c.y, c.w, c.h);
  }
}

TEST(Rectangle, SegmentCrossesAnEdge) {
  const Rectangle r(0, 0, 10, 10);
  using P = engine::Point;
  EXPECT_TRUE(r.ccpSegmentIntersectWithRect(P(-5, 5), P(5, 5)));    // left edge
  EXPECT_TRUE(r.ccpSegmentIntersectWithRect(P(-5, 5), P(15, 5)));   // through both sides
  EXPECT_TRUE(r.ccpSegmentIntersectWithRect(P(5, -5), P(5, 5)));    // bottom edge
  EXPECT_TRUE(r.ccpSegmentIntersectWithRect(P(5, 15), P(5, 5)));    // top edge
  EXPECT_TRUE(r.ccpSegmentIntersectWithRect(P(15, 5), P(5, 5)));    // right edge
  EXPECT_TRUE(r.ccpSegmentIntersectWithRect(P(-5, 10), P(0, 10)));  // ends on a corner
  EXPECT_FALSE(r.ccpSegmentIntersectWithRect(P(2, 2), P(8, 8)));    // wholly inside
  EXPECT_FALSE(r.ccpSegmentIntersectWithRect(P(-5, -5), P(-1, 20)));
  EXPECT_FALSE(r.ccpSegmentIntersectWithRect(P(0, -5), P(0, -1)));  // on the edge's line, apart
}
