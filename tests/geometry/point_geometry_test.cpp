// The point geometry of LPoint: angles, distances, orientation, polygons,
// moves, rotations and the ratio constructions.
#include <quorl/geometry/LPoint.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

struct AngleCase {
  const char* name;
  LPoint self, p;  // self.Angle(p): the direction of the vector from p to self
  double expected;
};

TEST(LPointAngles, DirectionFromAnotherPoint) {
  const AngleCase cases[] = {
      {"equal points", LPoint(3, 4), LPoint(3, 4), -kHalfPi},
      {"straight towards +y", LPoint(3, 9), LPoint(3, 4), kHalfPi},
      {"straight towards -y", LPoint(3, 4), LPoint(3, 9), -kHalfPi},
      {"same y, smaller x", LPoint(1, 4), LPoint(3, 4), kPi},
      {"same y, larger x", LPoint(5, 4), LPoint(3, 4), 0},
      {"diagonal", LPoint(1, 1), LPoint(0, 0), std::atan2(1.0, 1.0)},
      {"third quadrant", LPoint(-1, -2), LPoint(0, 0), std::atan2(-2.0, -1.0)},
  };
  for (const AngleCase& c : cases) EXPECT_EQ(c.self.Angle(c.p), c.expected) << c.name;
}

TEST(LPointAngles, SignedVertexAnglesHaveOppositeSenses) {
  const LPoint p(0, 1), p1(0, 0), p2(1, 0);
  EXPECT_EQ(p.AngleXY(p1, p2), -kHalfPi);
  EXPECT_NEAR(p.Angle(p1, p2), kHalfPi, 1e-15);
  // The same turns in the other coordinate planes.
  EXPECT_EQ(LPoint(0, 0, 1).AngleXZ(p1, LPoint(1, 0, 0)), -kHalfPi);
  EXPECT_EQ(LPoint(0, 0, 1).AngleYZ(p1, LPoint(0, 1, 0)), -kHalfPi);
  // Coinciding points give 0.
  EXPECT_EQ(p1.AngleXY(p1, p2), 0.0);
  EXPECT_EQ(p.AngleXY(p1, p1), 0.0);
  EXPECT_EQ(p.Angle(p2, p2), 0.0);

  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> coord(-100, 100);
  for (int i = 0; i < 200; ++i) {
    const LPoint a(coord(rng), coord(rng)), v(coord(rng), coord(rng)), b(coord(rng), coord(rng));
    const double planar = a.AngleXY(v, b);
    const double spatial = a.Angle(v, b);
    EXPECT_NEAR(planar, -spatial, 1e-9)
        << quorl::test::Describe(a) << quorl::test::Describe(v) << quorl::test::Describe(b);
    // Independent formula: the signed angle from (a - v) to (b - v).
    const double ux = a.x - v.x, uy = a.y - v.y, wx = b.x - v.x, wy = b.y - v.y;
    EXPECT_NEAR(planar, std::atan2(ux * wy - uy * wx, ux * wx + uy * wy), 1e-9);
  }
}

TEST(LPointDistances, SignedDistanceToALine) {
  const LPoint p1(0, 0), p2(1, 0);
  EXPECT_EQ(LPoint(0, -1).Distance(p1, p2), 1.0);  // right of p1->p2
  EXPECT_EQ(LPoint(0, 1).Distance(p1, p2), -1.0);
  EXPECT_EQ(LPoint(7, 3).Distance(LPoint(0, 5), LPoint(0, 9)), 7.0);
  EXPECT_EQ(LPoint(7, 3).Distance(LPoint(0, 9), LPoint(0, 5)), -7.0);
  EXPECT_EQ(LPoint(7, 3).Distance(LPoint(2, 2), LPoint(2, 2)), 5.0);  // this.x - p1.x
  // A general line against cross(this - p1, p2 - p1) / |p2 - p1|.
  const LPoint q1(1, 2), q2(4, 6), p(5, -1);
  EXPECT_NEAR(p.Distance(q1, q2), ((p.x - 1) * 4 - (p.y - 2) * 3) / 5.0, 1e-12);
}

TEST(LPointDistances, PlaneAndSpaceDistances) {
  const LPoint a(1, 2, 3), b(4, 6, 15);
  EXPECT_EQ(a.Distance(b), 13.0);
  EXPECT_EQ(a.DistanceXY(b), 5.0);
  EXPECT_EQ(a.DistanceXZ(LPoint(4, 0, 7)), 5.0);
  EXPECT_EQ(a.DistanceYZ(LPoint(0, 5, 7)), 5.0);
}

TEST(LPointDistances, PolylineCountsOnlyStripsThatHoldThePoint) {
  EXPECT_EQ(LPoint(1, 1).Distance(nullptr, 0), 2147483647.0);
  const LPoint line[] = {LPoint(0, 0), LPoint(10, 0), LPoint(10, 10)};
  EXPECT_EQ(LPoint(5, 3).Distance(line, 3), 3.0);
  EXPECT_EQ(LPoint(12, 5).Distance(line, 3), 2.0);
  EXPECT_EQ(LPoint(10, 0).Distance(line, 3), 0.0);
  // Beyond the end of the last segment only the vertices count.
  EXPECT_EQ(LPoint(10, 13).Distance(line, 3), 3.0);
  EXPECT_DOUBLE_EQ(LPoint(-3, -4).Distance(line, 3), 5.0);
}

TEST(LPointOrientation, DirectionAndStrip) {
  const LPoint p1(0, 0), p2(10, 0);
  EXPECT_EQ(LPoint(5, 1).Direction(p1, p2), 1.0);
  EXPECT_EQ(LPoint(5, -1).Direction(p1, p2), -1.0);
  EXPECT_EQ(LPoint(50, 0).Direction(p1, p2), 0.0);

  EXPECT_EQ(LPoint(5, 100).IsInLine(p1, p2), 1);
  EXPECT_EQ(LPoint(10, -7).IsInLine(p1, p2), 1);
  EXPECT_EQ(LPoint(10.5, 0).IsInLine(p1, p2), 0);
  EXPECT_EQ(LPoint(5, 5).IsInLine(LPoint(0, 0), LPoint(10, 10)), 1);
  EXPECT_EQ(LPoint(-1, 12).IsInLine(LPoint(0, 0), LPoint(10, 10)), 1);
  EXPECT_EQ(LPoint(12, 9).IsInLine(LPoint(0, 0), LPoint(10, 10)), 0);
  // A zero-length segment holds nothing, not even its own point.
  EXPECT_EQ(LPoint(3, 3).IsInLine(LPoint(3, 3), LPoint(3, 3)), 0);
}

struct PolygonCase {
  const char* name;
  LPoint p;
  int expected;
};

TEST(LPointPolygon, UnitSquare) {
  const LPoint square[] = {LPoint(0, 0), LPoint(1, 0), LPoint(1, 1), LPoint(0, 1)};
  const PolygonCase cases[] = {
      {"centre", LPoint(0.5, 0.5), 1},
      {"outside right", LPoint(2, 0.5), 0},
      {"outside left", LPoint(-1, 0.5), 0},
      {"outside above", LPoint(0.5, 2), 0},
      {"vertex", LPoint(1, 1), 2},
      {"right vertical edge", LPoint(1, 0.5), 2},
      {"left vertical edge", LPoint(0, 0.5), 2},
      // A horizontal edge running towards +x is boundary; one running
      // towards -x is decided by the vertex rules.
      {"edge towards +x", LPoint(0.5, 0), 2},
      {"edge towards -x", LPoint(0.5, 1), 1},
  };
  for (const PolygonCase& c : cases) EXPECT_EQ(c.p.IsInPolygon(square, 4), c.expected) << c.name;
}

TEST(LPointPolygon, SlantedEdgesAndConcaveOutline) {
  const LPoint triangle[] = {LPoint(0, 0), LPoint(10, 0), LPoint(0, 10)};
  EXPECT_EQ(LPoint(3, 3).IsInPolygon(triangle, 3), 1);
  EXPECT_EQ(LPoint(6, 6).IsInPolygon(triangle, 3), 0);
  EXPECT_EQ(LPoint(5, 5).IsInPolygon(triangle, 3), 2);  // on the slanted edge
  EXPECT_EQ(LPoint(-2, 3).IsInPolygon(triangle, 3), 0);

  // A U shape: the notch between the arms is outside.
  const LPoint u[] = {LPoint(0, 0), LPoint(9, 0), LPoint(9, 9), LPoint(6, 9),
                      LPoint(6, 3), LPoint(3, 3), LPoint(3, 9), LPoint(0, 9)};
  EXPECT_EQ(LPoint(4.5, 6).IsInPolygon(u, 8), 0);
  EXPECT_EQ(LPoint(1.5, 6).IsInPolygon(u, 8), 1);
  EXPECT_EQ(LPoint(7.5, 6).IsInPolygon(u, 8), 1);
  EXPECT_EQ(LPoint(4.5, 1.5).IsInPolygon(u, 8), 1);
  EXPECT_EQ(LPoint(1, 1).IsInPolygon(u, 0), 0);
}

TEST(LPointMoves, DisplacementByAngle) {
  const LPoint p(1, 2, 5);
  // The axis directions are exact, and z is always dropped.
  EXPECT_POINT_EQ(p.Displacement(0.0, 3), LPoint(4, 2, 0));
  EXPECT_POINT_EQ(p.Displacement(kPi, 3), LPoint(-2, 2, 0));
  EXPECT_POINT_EQ(p.Displacement(kHalfPi, 3), LPoint(1, 5, 0));
  EXPECT_POINT_EQ(p.Displacement(-kHalfPi, 3), LPoint(1, -1, 0));
  EXPECT_POINT_NEAR(p.Displacement(kPi / 4, std::sqrt(2.0)), LPoint(2, 3, 0), 1e-15);
}

TEST(LPointMoves, DisplacementAlongAndAcrossADirection) {
  const LPoint p(1, 2, 5);
  // A positive across moves to the right of p1->p2.
  EXPECT_POINT_EQ(p.Displacement(LPoint(0, 0), LPoint(1, 0), 3, 4), LPoint(4, -2, 0));
  EXPECT_POINT_EQ(p.Displacement(LPoint(0, 0), LPoint(0, 1), 3, 4), LPoint(5, 5, 0));
  EXPECT_POINT_EQ(p.Displacement(LPoint(0, 0), LPoint(0, -1), 3, 4), LPoint(-3, -1, 0));
  EXPECT_POINT_EQ(p.Displacement(LPoint(3, 3), LPoint(3, 3), 3, 4), p);
  // In space only along counts.
  EXPECT_POINT_EQ(p.Displacement(LPoint(0, 0, 0), LPoint(0, 0, 2), 3, 4), LPoint(1, 2, 8));
  // Oblique: against the unit direction and its right-hand normal; z kept.
  const LPoint d = p.Displacement(LPoint(0, 0), LPoint(3, -4), 5, 10);
  EXPECT_POINT_NEAR(d, LPoint(1 + 3 + (-8), 2 - 4 + (-6), 5), 1e-12);
  // The one-point form measures from this point towards p.
  EXPECT_POINT_NEAR(LPoint(0, 0).Displacement(LPoint(3, 4), 5, 0), LPoint(3, 4, 0), 1e-12);
}

TEST(LPointMoves, RotationsInThePlaneAndInSpace) {
  EXPECT_POINT_NEAR(LPoint(2, 1, 7).Rotation(LPoint(1, 1), kHalfPi), LPoint(1, 2, 7), 1e-15);
  LPoint p(2, 1, 7);
  p.RotationBy(p, 1.0);  // about itself: unchanged
  EXPECT_POINT_NEAR(p, LPoint(2, 1, 7), 1e-15);

  LPoint rx(0, 1, 0), ry(0, 0, 1), rz(1, 0, 0);
  rx.Rx(kHalfPi);
  ry.Ry(kHalfPi);
  rz.Rz(kHalfPi);
  EXPECT_POINT_NEAR(rx, LPoint(0, 0, 1), 1e-15);
  EXPECT_POINT_NEAR(ry, LPoint(1, 0, 0), 1e-15);
  EXPECT_POINT_NEAR(rz, LPoint(0, 1, 0), 1e-15);

  LPoint about(2, 1, 0);
  about.Rz(LPoint(1, 1, 0), kHalfPi);
  EXPECT_POINT_NEAR(about, LPoint(1, 2, 0), 1e-15);
  LPoint self(3, 4, 5);
  self.Rx(self, 1.0);
  self.Ry(self, 1.0);
  self.Rz(self, 1.0);
  EXPECT_POINT_NEAR(self, LPoint(3, 4, 5), 1e-15);

  // Right-hand rule about an arbitrary axis: a quarter turn about (1,1,1)
  // through the origin against Rodrigues' formula.
  LPoint r(1, 0, 0);
  EXPECT_EQ(r.Ro(LPoint(1, 1, 1), kHalfPi), 1);
  const double k = 1 / std::sqrt(3.0);
  EXPECT_POINT_NEAR(r, LPoint(1.0 / 3, 1.0 / 3 + k, 1.0 / 3 - k), 1e-12);

  LPoint through(3, 1, 0);
  EXPECT_EQ(through.Ro(LPoint(2, 1, 0), LPoint(0, 0, 5), kHalfPi), 1);
  EXPECT_POINT_NEAR(through, LPoint(2, 2, 0), 1e-12);

  LPoint fixed(1, 2, 3);
  EXPECT_EQ(fixed.Ro(LPoint(0, 0, 0), 1.0), 0);
  EXPECT_EQ(fixed.Ro(LPoint(5, 5, 5), LPoint(0, 0, 0), 1.0), 0);
  EXPECT_POINT_EQ(fixed, LPoint(1, 2, 3));
}

TEST(LPointMoves, ScaleMirrorAndFoot) {
  LPoint p(3, 5, 7);
  EXPECT_POINT_EQ(p.Scale(LPoint(1, 1, 1), 2, 3, 0.5), LPoint(5, 13, 4));
  p.ScaleBy(LPoint(1, 1, 1), 2, 3, 0.5);
  EXPECT_POINT_EQ(p, LPoint(5, 13, 4));

  const LPoint q(3, 5, 7);
  EXPECT_POINT_EQ(q.Mirror(LPoint(1, 1, 1)), LPoint(-1, -3, 0));
  EXPECT_POINT_EQ(q.Mirror(LPoint(0, 0), LPoint(1, 0)), LPoint(3, -5, 0));
  EXPECT_POINT_NEAR(q.Mirror(LPoint(0, 0), LPoint(1, 1)), LPoint(5, 3, 0), 1e-12);
  EXPECT_POINT_EQ(q.MapToLine(LPoint(2, 0), LPoint(2, 9)), LPoint(2, 5, 0));
  EXPECT_POINT_EQ(q.MapToLine(LPoint(0, 1), LPoint(9, 1)), LPoint(3, 1, 0));
  EXPECT_POINT_NEAR(q.MapToLine(LPoint(0, 0), LPoint(1, 1)), LPoint(4, 4, 0), 1e-12);
  // A degenerate line gives its point whole, z included.
  EXPECT_POINT_EQ(q.MapToLine(LPoint(1, 2, 9), LPoint(1, 2, 9)), LPoint(1, 2, 9));

  LPoint n;
  q.CalcNormalVector(LPoint(1, 0, 0), LPoint(0, 1, 0), n);
  EXPECT_POINT_EQ(n, LPoint(0, 0, 1));
}

TEST(LPointConstructions, RatioPointsLieWhereTheirOffsetsSay) {
  const LPoint p1(0, 0, 0), p2(10, 0, 4);
  LPoint a;
  EXPECT_POINT_EQ(a.FromScale(p1, p2, 1, 0), LPoint(5, 0, 2));
  EXPECT_POINT_EQ(a, LPoint(5, 0, 2));
  EXPECT_POINT_EQ(a.FromScale(p1, p2, 0, 0.5), LPoint(0, -5, 0));

  LPoint h(0, 0, 9);
  EXPECT_POINT_EQ(h.FromScaleH(p1, p2, 1, 2), LPoint(5, -2, 9));  // z kept
  // On an oblique chord the offset is h to the right of p1->p2.
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> coord(-50, 50);
  for (int i = 0; i < 100; ++i) {
    const LPoint q1(coord(rng), coord(rng)), q2(coord(rng), coord(rng));
    const double s = std::fabs(coord(rng)) / 10, off = coord(rng);
    LPoint r;
    r.FromScaleH(q1, q2, s, off);
    EXPECT_NEAR(r.Distance(q1, q2), off, 1e-9)
        << quorl::test::Describe(q1) << quorl::test::Describe(q2);
    LPoint t;
    t.FromScale(q1, q2, s, off / q1.DistanceXY(q2));
    EXPECT_POINT_NEAR(t, r, 1e-9);
  }
}

TEST(LPointConstructions, QuadrilateralRatioRoundTrip) {
  const LPoint square[] = {LPoint(0, 0), LPoint(1, 0), LPoint(0, 1), LPoint(1, 1)};
  LPoint p(7, 7, 3);
  p.FromScale4P(square, 0.25, 0.5);
  EXPECT_POINT_EQ(p, LPoint(0.25, 0.5, 3));  // z never written
  EXPECT_EQ(p.CalScale4P(square), 0.25);

  const LPoint quad[] = {LPoint(0, 0), LPoint(10, 1), LPoint(-1, 8), LPoint(12, 11)};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ratio(0.05, 0.95);
  for (int i = 0; i < 100; ++i) {
    const double s = ratio(rng), t = ratio(rng);
    LPoint q;
    q.FromScale4P(quad, s, t);
    EXPECT_NEAR(q.CalScale4P(quad), s, 1e-9) << "s " << s << " t " << t;
  }

  // Parallel construction lines leave the point as it was.
  const LPoint flat[] = {LPoint(0, 0), LPoint(1, 0), LPoint(2, 0), LPoint(3, 0)};
  LPoint untouched(4, 5, 6);
  untouched.FromScale4P(flat, 0.5, 0.5);
  EXPECT_POINT_EQ(untouched, LPoint(4, 5, 6));
}

TEST(LPointConstructions, AngleDeuceMovesAlongTheBisector) {
  const LPoint corner(0, 0), b(10, 0), c(0, 10);
  const LPoint g = corner.AngleDeuce(b, c, std::sqrt(2.0));
  EXPECT_POINT_NEAR(g, LPoint(1, 1, 0), 1e-12);
  // Coinciding points fall back to a move towards one of them.
  EXPECT_POINT_NEAR(corner.AngleDeuce(b, b, 2), LPoint(2, 0, 0), 1e-12);
  EXPECT_POINT_NEAR(corner.AngleDeuce(corner, c, 2), LPoint(0, 2, 0), 1e-12);
}

TEST(LPoint, OffsetByMovesAPointWithoutLinks) {
  LPoint p(1, 2, 3);
  p.m_dwType = 5;
  p.OffsetBy(LSize(1, -1, 2));
  EXPECT_POINT_EQ(p, LPoint(2, 1, 5));
  EXPECT_EQ(p.m_dwType, 5u);
  EXPECT_POINT_EQ(LPoint(1, 2, 3).Offset(LSize(1, 1, 1)), LPoint(2, 3, 4));
}

}  // namespace
