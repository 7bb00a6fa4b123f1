#include <gtest/gtest.h>

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/SegmentIntersect.h"
#include "engine/base/Size.h"

namespace {

using engine::Point;

struct SegmentCase {
  const char* name;
  Point a1, a2, b1, b2;
  bool expected;
};

class SegmentIntersect : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentIntersect, MatchesExpectation) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(engine::segmentIntersect(c.a1, c.a2, c.b1, c.b2), c.expected) << c.name;
  // The answer does not depend on the order of the segments or of their ends.
  EXPECT_EQ(engine::segmentIntersect(c.b1, c.b2, c.a1, c.a2), c.expected) << c.name;
  EXPECT_EQ(engine::segmentIntersect(c.a2, c.a1, c.b2, c.b1), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersect,
    ::testing::Values(
        SegmentCase{"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        SegmentCase{"shared end point", {0, 0}, {5, 5}, {5, 5}, {10, 0}, true},
        SegmentCase{"end point on the other's middle", {0, 0}, {10, 0}, {5, 0}, {5, 7}, true},
        SegmentCase{"T just short", {0, 0}, {10, 0}, {5, 0.01f}, {5, 7}, false},
        SegmentCase{"lines cross beyond the segments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
        SegmentCase{"parallel apart", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        SegmentCase{"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
        SegmentCase{"collinear touching", {0, 0}, {10, 0}, {10, 0}, {20, 0}, false},
        SegmentCase{"zero length", {3, 3}, {3, 3}, {0, 0}, {6, 6}, false},
        SegmentCase{"fractional crossing", {0.5f, 0.25f}, {0.5f, 800.75f}, {-100, 400}, {100, 401},
                    true}));

TEST(Rect, EdgesAndIntersection) {
  engine::Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.getMinX(), 10);
  EXPECT_EQ(r.getMidX(), 25);
  EXPECT_EQ(r.getMaxX(), 40);
  EXPECT_EQ(r.getMinY(), 20);
  EXPECT_EQ(r.getMidY(), 40);
  EXPECT_EQ(r.getMaxY(), 60);
  EXPECT_TRUE(r.containsPoint(Point(10, 20)));
  EXPECT_TRUE(r.containsPoint(Point(40, 60)));
  EXPECT_FALSE(r.containsPoint(Point(40.5f, 30)));
  EXPECT_FALSE(r.containsPoint(Point(20, 19.5f)));
  EXPECT_TRUE(r.intersectsRect(engine::Rect(35, 55, 100, 100)));
  EXPECT_TRUE(r.intersectsRect(engine::Rect(40, 60, 1, 1)));  // touching corner
  EXPECT_TRUE(r.intersectsRect(engine::Rect(0, 0, 100, 100)));  // containing
  EXPECT_FALSE(r.intersectsRect(engine::Rect(41, 20, 5, 5)));
  EXPECT_FALSE(r.intersectsRect(engine::Rect(10, 0, 5, 19)));
  EXPECT_EQ(r, engine::Rect(Point(10, 20), engine::Size(30, 40)));
  EXPECT_NE(r, engine::Rect(10, 20, 30, 41));
}

TEST(Point, Arithmetic) {
  Point p(3, 4);
  EXPECT_EQ(p + Point(1, 1), Point(4, 5));
  EXPECT_EQ(p - Point(1, 1), Point(2, 3));
  EXPECT_EQ(p * 2, Point(6, 8));
  EXPECT_FLOAT_EQ(p.getLength(), 5);
  EXPECT_FLOAT_EQ(p.getDistance(Point(0, 0)), 5);
  EXPECT_EQ(engine::Size(2, 3) * 2, engine::Size(4, 6));
}

}  // namespace
