// The physics every shell shares: forces, the Euler step against closed forms, the launch,
// detection points, line points, muzzle offsets, matrices and the collision walk.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "ShellFixtures.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using shelltest::Fighter;
using shelltest::PlainShell;
using zef::BombObject;

namespace {

constexpr double kDt = 0.05;
constexpr float kGameGravity = -9.8f;  // the game holds it as a float

// A kind with chosen factors (values not read from a table).
class FactorKind : public zef::BombInfo {
 public:
  FactorKind(float mass, float gravityFactor, float windFactor, float airFactor) {
    m_mass = mass;
    m_gravityFactor = gravityFactor;
    m_windFactor = windFactor;
    m_airFactor = airFactor;
    m_threwID = 5;
    m_path = "own.png";
  }
};

std::vector<Point> detection(Point from, Point to, int step = 3) {
  std::vector<Point> list;
  BombObject::getNeedDetectionPos(list, from, to, step);
  return list;
}

}  // namespace

TEST(BombPhysics, DefaultsAndForces) {
  PlainShell shell;
  EXPECT_DOUBLE_EQ(shell.getMass(), 10.0);
  EXPECT_DOUBLE_EQ(shell.getGravityFactor(), 70.0);
  EXPECT_DOUBLE_EQ(shell.getWindFactor(), 240.0);
  EXPECT_DOUBLE_EQ(shell.getAirFactor(), 1.0);
  EXPECT_FLOAT_EQ(shell.getDamageRate(), 1.0f);
  EXPECT_EQ(shell.getBombPoint(), Point(-1, -1));
  EXPECT_EQ(shell.m_state, BombObject::Bomb_Move);
  EXPECT_TRUE(shell.m_isLiving);
  EXPECT_TRUE(shell.getBound1().equals(zef::Rectangle(-3, -3, 6, 6)));

  // the game's defaults: air 1, gravity -9.8 (a float), wind 0
  shell.updateForceFactor(1.0, kGameGravity, 0.0);
  EXPECT_DOUBLE_EQ(shell.getEulerVectorY().acceleration, 70.0 * static_cast<double>(kGameGravity));
  EXPECT_LT(shell.getEulerVectorY().acceleration * 10.0, -6860.0);  // a little below -6860
  EXPECT_GT(shell.getEulerVectorY().acceleration * 10.0, -6860.001);
  EXPECT_DOUBLE_EQ(shell.getEulerVectorX().acceleration, 0.0);
  shell.updateForceFactor(2.0, -10.0, 0.5);
  EXPECT_DOUBLE_EQ(shell.getEulerVectorX().acceleration, 0.5 * 240.0 / 10.0);
}

// With no air and no wind the Euler positions after n steps are x0 + vx n dt and
// y0 + vy n dt + a dt^2 n (n + 1) / 2 with a = gravity x gravity factor, whatever the mass.
TEST(BombPhysics, EulerStepsMatchTheClosedFormWithoutAir) {
  const double masses[] = {1.0, 10.0, 37.5};
  for (double mass : masses) {
    PlainShell shell;
    FactorKind kind(static_cast<float>(mass), 70.0f, 240.0f, 1.0f);
    shell.setBombInfo(&kind);
    shell.setXY(100.0, 200.0);
    shell.updateForceFactor(0.0, -9.8, 0.0);
    shell.setForceAngle(600.0, 60.0);
    const double vx = 600.0 * std::cos(60.0 / 180.0 * M_PI);
    const double vy = 600.0 * std::sin(60.0 / 180.0 * M_PI);
    const double a = -9.8 * 70.0;
    for (int n = 1; n <= 100; ++n) {
      Point p = shell.computeNextPoint(0.0);
      const double ex = 100.0 + vx * n * kDt;
      const double ey = 200.0 + vy * n * kDt + a * kDt * kDt * n * (n + 1) / 2.0;
      ASSERT_NEAR(shell.getEulerVectorX().position, ex, 1e-9 * std::fabs(ex)) << mass << " step " << n;
      ASSERT_NEAR(shell.getEulerVectorY().position, ey, 1e-9 * std::fabs(ey) + 1e-9) << mass << " step " << n;
      EXPECT_EQ(p.x, std::trunc(shell.getEulerVectorX().position));
      EXPECT_EQ(p.y, std::trunc(shell.getEulerVectorY().position));
    }
    // the physics position is not moved by the step
    EXPECT_EQ(shell.getPoint(), Point(100, 200));
  }
}

// The step gives exactly the doubles of the written formula, with and without air (without air
// the acceleration is taken as force / mass, off the speed's dependency).
TEST(BombPhysics, EulerStepIsTheFormulaBitForBit) {
  for (double air : {0.0, 1.0}) {
    PlainShell shell;
    FactorKind kind(13.0f, 70.0f, 240.0f, 1.0f);
    shell.setBombInfo(&kind);
    shell.setXY(100.0, 200.0);
    shell.updateForceFactor(air, static_cast<double>(-9.8f), -1.25);
    shell.setForceAngle(900.0, 37.0);
    const double m = 13.0, fx = -1.25 * 240.0, fy = 13.0 * static_cast<double>(-9.8f) * 70.0, c = air;
    double x = 100.0, y = 200.0, vx = shell.getEulerVectorX().speed, vy = shell.getEulerVectorY().speed;
    for (int n = 1; n <= 150; ++n) {
      const double ax = (fx - c * vx) / m;
      vx = vx + ax * kDt;
      x = x + vx * kDt;
      const double ay = (fy - c * vy) / m;
      vy = vy + ay * kDt;
      y = y + vy * kDt;
      shell.computeNextPoint(0.04);
      ASSERT_EQ(shell.getEulerVectorX().acceleration, ax) << air << " step " << n;
      ASSERT_EQ(shell.getEulerVectorX().speed, vx) << air << " step " << n;
      ASSERT_EQ(shell.getEulerVectorX().position, x) << air << " step " << n;
      ASSERT_EQ(shell.getEulerVectorY().acceleration, ay) << air << " step " << n;
      ASSERT_EQ(shell.getEulerVectorY().speed, vy) << air << " step " << n;
      ASSERT_EQ(shell.getEulerVectorY().position, y) << air << " step " << n;
    }
  }
}

// With air resistance c and a force F per axis the speed follows v(k+1) = r v(k) + F dt / m with
// r = 1 - c dt / m, so v(n) = v_inf + (v0 - v_inf) r^n and x(n) = x0 + dt sum(v(1..n)).
TEST(BombPhysics, EulerStepsMatchTheGeometricFormWithLinearDrag) {
  PlainShell shell;
  FactorKind kind(12.0f, 70.0f, 240.0f, 1.5f);
  shell.setBombInfo(&kind);
  shell.setXY(50.0, 400.0);
  const double air = 2.0, gravity = -9.8, wind = 0.75;
  shell.updateForceFactor(air, gravity, wind);
  shell.setSpeedXY(300.0, 450.0);
  const double m = 12.0, c = 1.5 * air;
  const double forceX = wind * 240.0, forceY = m * gravity * 70.0;
  const double r = 1.0 - c * kDt / m;
  auto closed = [&](double x0, double v0, double force, int n) {
    const double vInf = force / c;
    const double sum = vInf * n + (v0 - vInf) * r * (1.0 - std::pow(r, n)) / (1.0 - r);
    return x0 + kDt * sum;
  };
  for (int n = 1; n <= 200; ++n) {
    shell.computeNextPoint(0.04);
    const double ex = closed(50.0, 300.0, forceX, n);
    const double ey = closed(400.0, 450.0, forceY, n);
    ASSERT_NEAR(shell.getEulerVectorX().position, ex, 1e-7 * std::fabs(ex)) << n;
    ASSERT_NEAR(shell.getEulerVectorY().position, ey, 1e-7 * std::fabs(ey)) << n;
  }
}

TEST(BombPhysics, LaunchWithTheDefaultsGivesTheKnownPoints) {
  PlainShell shell;
  shell.setXY(100.0, 200.0);
  shell.updateForceFactor(1.0, kGameGravity, 0.0);
  shell.setForceAngle(1000.0, 45.0);
  EXPECT_NEAR(shell.getEulerVectorX().speed, 707.10678, 1e-4);
  const Point expected[] = {{135, 233}, {170, 265}, {205, 294}};
  for (const Point& e : expected) EXPECT_EQ(shell.computeNextPoint(0.04), e);

  // the argument is not used
  PlainShell a, b;
  for (PlainShell* s : {&a, &b}) {
    s->setXY(10.0, 20.0);
    s->updateForceFactor(1.0, kGameGravity, 3.0);
    s->setForceAngle(500.0, 30.0);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.computeNextPoint(0.04), b.computeNextPoint(1.0));
  EXPECT_EQ(a.getEulerVectorY().position, b.getEulerVectorY().position);
}

TEST(BombPhysics, KindFactorsMassAndValueCopies) {
  PlainShell shell;
  FactorKind kind(15.0f, 80.0f, 200.0f, 0.5f);
  shell.setBombInfo(&kind);
  EXPECT_EQ(shell.getBombInfo(), &kind);
  EXPECT_DOUBLE_EQ(shell.getMass(), 15.0);
  EXPECT_DOUBLE_EQ(shell.getGravityFactor(), 80.0);
  EXPECT_DOUBLE_EQ(shell.getWindFactor(), 200.0);
  EXPECT_DOUBLE_EQ(shell.getAirFactor(), 0.5);

  // a kind without mass (no "gravity" column) or with one that is not finite leaves the mass
  const float badMasses[] = {0.0f, NAN, INFINITY};
  for (float mass : badMasses) {
    PlainShell other;
    FactorKind massless(mass, 60.0f, 100.0f, 2.0f);
    LogCapture log;
    other.setBombInfo(&massless);
    EXPECT_DOUBLE_EQ(other.getMass(), 10.0);
    EXPECT_DOUBLE_EQ(other.getGravityFactor(), 60.0);
    EXPECT_TRUE(log.contains("the shell keeps mass 10"));
    other.updateForceFactor(1.0, -9.8, 1.0);
    EXPECT_TRUE(std::isfinite(other.getEulerVectorX().acceleration));
  }

  // by value: a copy out, values in, the kind keeps its own path
  const PlainShell& constant = shell;
  zef::BombInfo copy = constant.getBombInfo();
  EXPECT_EQ(copy.getThrewID(), 5);
  EXPECT_EQ(copy.getPath(), "own.png");
  FactorKind other(1.0f, 2.0f, 3.0f, 4.0f);
  static_cast<zef::BombInfo&>(other).setHurtRadius(77.0f);
  shell.setBombInfo(zef::BombInfo(other));
  EXPECT_FLOAT_EQ(kind.getHurtRadius(), 77.0f);
  EXPECT_FLOAT_EQ(kind.getMass(), 1.0f);
  EXPECT_EQ(kind.getPath(), "own.png");

  PlainShell bare;
  LogCapture log;
  bare.setBombInfo(zef::BombInfo(other));
  EXPECT_TRUE(log.contains("no kind to overwrite"));
  EXPECT_EQ(bare.getBombInfo(), nullptr);
  const PlainShell& bareConstant = bare;
  EXPECT_EQ(bareConstant.getBombInfo().getThrewID(), 0);
}

TEST(BombPhysics, DetectionPointsOfASegment) {
  struct Case {
    Point from, to;
    std::vector<Point> points;
  } cases[] = {
      {{100, 50}, {109, 50}, {{100, 50}, {103, 50}, {106, 50}, {109, 50}}},
      {{100, 50}, {110, 50}, {{100, 50}, {103, 50}, {106, 50}, {109, 50}, {110, 50}, {100, 50}}},
      {{109, 50}, {100, 50}, {{109, 50}, {106, 50}, {103, 50}, {100, 50}}},
      {{100, 50}, {100, 50}, {{100, 50}}},
      {{100.5f, 50.5f}, {101.7f, 50.2f}, {{100, 50}, {101.7f, 50.2f}, {100.5f, 50.5f}}},
  };
  for (const Case& c : cases) EXPECT_EQ(detection(c.from, c.to), c.points) << c.from.x << " to " << c.to.x;

  // steep: along y, x interpolated
  std::vector<Point> steep = detection({100, 50}, {104, 80});
  ASSERT_EQ(steep.size(), 11u);  // 30 is a multiple of 3: no end points
  for (size_t i = 0; i < steep.size(); ++i) EXPECT_EQ(steep[i].y, 50.0f + 3.0f * i);
  EXPECT_EQ(steep[5], Point(102, 65));
  EXPECT_EQ(steep.back(), Point(104, 80));

  // appended, not replaced; a step below 1 appends nothing
  std::vector<Point> list = {{1, 1}};
  BombObject::getNeedDetectionPos(list, {0, 0}, {3, 0}, 3);
  EXPECT_EQ(list.size(), 3u);
  for (int step : {0, -3}) {
    LogCapture log;
    std::vector<Point> none;
    BombObject::getNeedDetectionPos(none, {0, 0}, {30, 0}, step);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log.contains("is below 1"));
  }
  std::vector<Point> far;
  BombObject::getNeedDetectionPos(far, {0, 0}, {NAN, 0}, 3);
  BombObject::getNeedDetectionPos(far, {0, 0}, {3e9f, 0}, 3);
  EXPECT_TRUE(far.empty());

  // Far-apart usable points, as a script may hand them: more points than the cap append nothing
  // with a log (before, 10^9 pixels at step 1 built a list of 10^9 points); at the cap they are
  // all there.
  const int cap = BombObject::kMaxDetectionPoints;
  struct Long {
    Point from, to;
    int step;
    bool refused;
  } longs[] = {
      {{0, 0}, {1e9f, 0}, 1, true},
      {{-5e8f, -5e8f}, {5e8f, 5e8f}, 3, true},
      {{0, 0}, {0, 3.0f * cap}, 3, true},
      {{0, 0}, {static_cast<float>(cap - 4), 0}, 1, false},
      {{0, 0}, {3.0f * (cap - 4), 0}, 3, false},
  };
  for (const Long& c : longs) {
    SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y) + " step " + std::to_string(c.step));
    LogCapture log;
    std::vector<Point> points = {{1, 1}};
    BombObject::getNeedDetectionPos(points, c.from, c.to, c.step);
    EXPECT_EQ(log.contains("no points"), c.refused);
    if (c.refused) {
      EXPECT_EQ(points.size(), 1u);
    } else {
      EXPECT_EQ(points.size(), static_cast<size_t>(cap - 4 + 2));
      EXPECT_EQ(points.back(), c.to);
    }
  }
}

TEST(BombPhysics, PointsOnALine) {
  EXPECT_EQ(BombObject::getNextPointByX(0, 10, 0, 5, 4), Point(4, 2));
  EXPECT_EQ(BombObject::getNextPointByX(0, 10, 0, -5, 3), Point(3, -1));  // toward zero
  EXPECT_EQ(BombObject::getNextPointByX(7, 7, 3, 9, 12), Point(12, 3));
  EXPECT_EQ(BombObject::getNextPointByY(0, 5, 0, 10, 4), Point(2, 4));
  EXPECT_EQ(BombObject::getNextPointByY(0, -5, 0, 10, 3), Point(-1, 3));
  EXPECT_EQ(BombObject::getNextPointByY(3, 9, 7, 7, 12), Point(3, 12));
  // products beyond 32 bits
  EXPECT_EQ(BombObject::getNextPointByX(0, 100000, 0, 100000, 50000), Point(50000, 50000));
  EXPECT_EQ(BombObject::getNextPointByY(-2000000000, 2000000000, -2000000000, 2000000000, 0), Point(0, 0));
}

TEST(BombPhysics, MuzzleOffsets) {
  struct Case {
    bool right;
    double angle;
    Point offset;
  } cases[] = {{true, 0, {30, 35}}, {false, 0, {-30, 35}}, {true, 10, {35, 29}}, {false, 10, {-23, 39}},
               {true, -10, {23, 39}}};
  for (const Case& c : cases) {
    EXPECT_EQ(BombObject::getPlayerStartRunningOffsetPos(c.right, c.angle), c.offset) << c.right << " " << c.angle;
  }
  struct Start {
    double angle;
    Point offset;
  } starts[] = {{0, {0, 30}}, {45, {21, 21}}, {90, {30, 0}}, {-45, {-22, 21}}};
  for (const Start& s : starts) EXPECT_EQ(BombObject::getStartRunningOffsetPos(s.angle), s.offset) << s.angle;
}

TEST(BombPhysics, Matrices) {
  zef::tagMatrix33 m;
  m.m[1][2] = 5;
  EXPECT_EQ(&zef::unitMatrix(m), &m);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[r][c], r == c ? 1.0 : 0.0);
  }
  zef::tagMatrix33 a, b;
  double v = 1;
  for (auto& row : a.m) {
    for (double& x : row) x = v++;
  }
  for (auto& row : b.m) {
    for (double& x : row) x = v++;
  }
  zef::tagMatrix33 p = zef::matMul(a, b);
  EXPECT_EQ(p.m[0][0], 1 * 10 + 2 * 13 + 3 * 16);
  EXPECT_EQ(p.m[2][1], 7 * 11 + 8 * 14 + 9 * 17);
  zef::zeroMatrix(p);
  for (auto& row : p.m) {
    for (double x : row) EXPECT_EQ(x, 0.0);
  }
  zef::tagMatrix33 turn = zef::getAngleMatrix(M_PI / 2);
  EXPECT_NEAR(turn.m[0][1], 1.0, 1e-12);
  EXPECT_NEAR(turn.m[1][0], -1.0, 1e-12);
  EXPECT_EQ(turn.m[2][2], 1.0);
}

class CollisionWalk : public shelltest::TerrainTest {
 protected:
  // 300 x 200, ground up to y = 50, a wall x 150..160 up to y = 120.
  zef::logic::Map* terrain() {
    return loadMap(300, 200, [](int x, int y) { return y <= 50 || (x >= 150 && x <= 160 && y <= 120); });
  }
  void place(PlainShell& shell, double px, double py) {
    shell.setMap(m_map);
    shell.setXY(px, py);
  }
  void SetUp() override {
    TerrainTest::SetUp();
    m_map = terrain();
  }
  zef::logic::Map* m_map = nullptr;
};

TEST_F(CollisionWalk, FreeFlightTerrainEdgeAndCeiling) {
  PlainShell shell;
  place(shell, 20, 100);
  shell.moveTo(60, 110, nullptr);
  EXPECT_EQ(shell.m_state, BombObject::Bomb_Move);
  EXPECT_TRUE(shell.m_isLiving);
  EXPECT_EQ(shell.getPoint(), Point(60, 110));

  // into the wall: stops at the first point whose box touches it
  LogCapture log;
  shell.moveTo(200, 110, nullptr);
  EXPECT_EQ(shell.m_state, BombObject::Bomb_Bomb);
  EXPECT_FALSE(shell.m_isLiving);
  EXPECT_EQ(shell.getPoint().x, 147.0f);  // 60, 63, ... 147: box edge at 150
  EXPECT_TRUE(log.contains("BombObject::MoveTO>>>>>>Point(147.000000,"));

  // the map edge
  PlainShell edge;
  place(edge, 290, 150);
  edge.moveTo(310, 150, nullptr);
  EXPECT_EQ(edge.m_state, BombObject::Bomb_Outside);
  EXPECT_FALSE(edge.m_isLiving);
  EXPECT_EQ(edge.getPoint(), Point(302, 150));  // 290, 293, 296, 299 inside, 302 beyond the edge

  // terrain at a point outside the map is an explosion, not an exit
  PlainShell low;
  place(low, -1, 53);  // box -4..2 x 50..56 meets the ground at (2, 50)
  low.moveTo(-1, 40, nullptr);
  EXPECT_EQ(low.m_state, BombObject::Bomb_Bomb);

  // above the map is inside
  PlainShell high;
  place(high, 100, 400);
  high.moveTo(130, 700, nullptr);
  EXPECT_EQ(high.m_state, BombObject::Bomb_Move);

  // to the current position: nothing changes
  PlainShell still;
  place(still, 100, 100);
  still.m_state = BombObject::Bomb_Outside;
  still.moveTo(100, 100, nullptr);
  EXPECT_EQ(still.m_state, BombObject::Bomb_Outside);
  EXPECT_TRUE(still.m_isLiving);
}

TEST_F(CollisionWalk, FightersAreHitAliveOnlyAndFirstInArrayOrder) {
  Fighter* dead = new Fighter(1, 80, 100);
  dead->m_isLiving = false;
  Fighter* first = new Fighter(2, 100, 100);
  Fighter* second = new Fighter(3, 101, 100);
  engine::Array* fighters = new engine::Array();
  fighters->addObject(dead);
  fighters->addObject(new engine::Array());  // not a fighter: ignored
  fighters->objectAtIndex(1)->release();
  fighters->addObject(first);
  fighters->addObject(second);

  PlainShell shell;
  place(shell, 30, 110);
  shell.moveTo(140, 110, fighters);
  // the dead fighter's box (70..90) is passed; the first living one (body 90..110, y 100..120) hit
  EXPECT_EQ(shell.m_state, BombObject::Bomb_Bomb);
  EXPECT_EQ(shell.getPoint().x, 87.0f);  // box 84..90 touches the body's left edge at 90

  // a box meeting a dead fighter in free air inside the map flies on
  PlainShell past;
  place(past, 60, 110);
  engine::Array* onlyDead = new engine::Array();
  onlyDead->addObject(dead);
  past.moveTo(85, 110, onlyDead);
  EXPECT_EQ(past.m_state, BombObject::Bomb_Move);

  // the fighter test alone
  PlainShell probe;
  probe.collidedObjects(zef::Rectangle(95, 105, 6, 6), nullptr);
  EXPECT_TRUE(probe.m_isLiving);
  probe.collidedObjects(zef::Rectangle(95, 105, 6, 6), fighters);
  EXPECT_FALSE(probe.m_isLiving);
  EXPECT_EQ(probe.m_state, BombObject::Bomb_Bomb);
  // the bomb rectangle of a fighter is hit too: (-3, -3, 6, 6) reaches 3 below its feet
  PlainShell feet;
  feet.collidedObjects(zef::Rectangle(78, 94, 2, 3), onlyDead);
  EXPECT_TRUE(feet.m_isLiving);
  dead->m_isLiving = true;
  feet.collidedObjects(zef::Rectangle(78, 94, 2, 3), onlyDead);
  EXPECT_FALSE(feet.m_isLiving);

  onlyDead->release();
  fighters->release();
  dead->release();
  first->release();
  second->release();
}

// The map is 300 x 200: its diagonal is 360.56. A longer step (only a script-given speed makes
// one) ends the walk as outside at once, with a log, also where its end would be inside (above
// the map); a step of the diagonal's length is walked.
TEST_F(CollisionWalk, StepsLongerThanTheMapsDiagonalEndAsOutside) {
  struct Case {
    Point from, to;
    BombObject::BombState state;
  } cases[] = {
      {{100, 100}, {100, 460}, BombObject::Bomb_Move},        // 360: above the map, inside
      {{100, 100}, {100, 461}, BombObject::Bomb_Outside},     // 361
      {{20, 100}, {320, 300}, BombObject::Bomb_Outside},      // 300 x 200 exactly: walked, leaves at the edge
      {{100, 100}, {100, 1.0e8f}, BombObject::Bomb_Outside},  // 33 million detection points
      {{100, 60}, {-3.0e8f, 1.0e8f}, BombObject::Bomb_Outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.y);
    PlainShell shell;
    place(shell, c.from.x, c.from.y);
    LogCapture log;
    shell.moveTo(c.to.x, c.to.y, nullptr);
    EXPECT_EQ(shell.m_state, c.state);
    EXPECT_EQ(shell.m_isLiving, c.state == BombObject::Bomb_Move);
    const bool tooLong = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y) > std::hypot(300.0, 200.0);
    EXPECT_EQ(log.contains("is longer than the map's diagonal, the shell leaves the map"), tooLong);
    if (tooLong) {
      EXPECT_EQ(shell.getPoint(), c.from);  // not moved
    }
  }
}

TEST_F(CollisionWalk, PointsOutOfRangeEndTheWalkAsOutside) {
  for (double bad : {double(NAN), double(INFINITY), 3e9}) {
    PlainShell shell;
    place(shell, 100, 100);
    shell.moveTo(bad, 100, nullptr);
    EXPECT_EQ(shell.m_state, BombObject::Bomb_Outside) << bad;
    EXPECT_FALSE(shell.m_isLiving);
  }
  PlainShell nowhere;
  nowhere.moveTo(10, 10, nullptr);  // no map
  EXPECT_EQ(nowhere.m_state, BombObject::Bomb_Move);
}
