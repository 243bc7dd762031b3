// Relative coordinates: positions along a spline and signed distances
// from it, and back.
#include "spline_fixture.h"

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using spline_test::Points;

class Straight : public testing::Test {
 protected:
  void SetUp() override { pts.Fill(s, {LPoint(0, 0), LPoint(100, 0)}); }
  Points pts;
  LSpline s;
};

TEST_F(Straight, SignFollowsTheSideOfTheDirection) {
  struct Case {
    const char* name;
    LPoint p;
    double rate, dist;
  } cases[] = {
      {"left", LPoint(50, 10), 0.5, 10},
      {"right", LPoint(50, -10), 0.5, -10},
      {"near the start", LPoint(1, 4), 0.01, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ok = 5;
    const LRCoord rc = s.GetRCoord(c.p, &ok);
    EXPECT_EQ(ok, 5);  // success writes nothing
    EXPECT_NEAR(rc.m_dRate, c.rate, 1e-9);
    EXPECT_NEAR(rc.m_dDist, c.dist, 1e-9);
  }
  // On the spline itself the distance is -0 or a small negative value.
  const LRCoord on = s.GetRCoord(LPoint(50, 0), nullptr);
  EXPECT_LE(on.m_dDist, 0);
  EXPECT_GT(on.m_dDist, -1e-9);
  EXPECT_TRUE(std::signbit(on.m_dDist));
}

TEST_F(Straight, PointsFromRelativeCoordinates) {
  int ok = 5;
  EXPECT_POINT_NEAR(s.GetPtFromRCoord(LRCoord(0.5, 10), &ok), LPoint(50, 10, 0), 1e-9);
  EXPECT_POINT_NEAR(s.GetPtFromRCoord(LRCoord(0.5, -10), &ok), LPoint(50, -10, 0), 1e-9);
  // At the start the direction is taken ahead of it.
  EXPECT_POINT_NEAR(s.GetPtFromRCoord(LRCoord(0, 10), &ok), LPoint(0, 10, 0), 1e-9);
  EXPECT_EQ(ok, 5);
}

TEST_F(Straight, BeyondTheEndIsTheLastSampleNeverTheEnd) {
  const LPoint beyond(130, 5);
  EXPECT_NEAR(s.GetRCoord(beyond, nullptr).m_dRate, 0.995, 1e-9);
  LSpline other;
  pts.Fill(other, {LPoint(130, 5)});
  CArray<LRCoord, LRCoord&> out;
  ASSERT_EQ(s.GetRCoordEx(&out, &other), 1);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_NEAR(out[0].m_dRate, 0.996, 1e-12);
}

TEST_F(Straight, ManyAtOnceEmptiesTheListFirst) {
  LSpline other;
  pts.Fill(other, {LPoint(20, 6), LPoint(52, -3), LPoint(90, 0)});
  CArray<LRCoord, LRCoord&> out;
  LRCoord stale(9, 9);
  out.Add(stale);
  ASSERT_EQ(s.GetRCoordEx(&out, &other), 1);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_NEAR(out[0].m_dRate, 0.2, 1e-12);
  EXPECT_NEAR(out[0].m_dDist, 6, 1e-9);
  EXPECT_NEAR(out[1].m_dRate, 0.52, 1e-12);
  EXPECT_NEAR(out[1].m_dDist, -3, 1e-9);
  EXPECT_NEAR(out[2].m_dRate, 0.9, 1e-12);
  EXPECT_LE(out[2].m_dDist, 0);  // on the spline counts as the right side
}

// Fewer than two control points, or a spline without length, cannot relate
// points: every conversion says so through pOk (which may be null).
TEST(LSplineRCoord, FailuresAreReportedThroughOk) {
  const spline_test::PointsCase cases[] = {
      {"no points", {}},
      {"one point", {LPoint(5, 5)}},
      {"no length", {LPoint(5, 5), LPoint(5, 5)}},
  };
  for (const spline_test::PointsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Points pts;
    LSpline s;
    pts.Add(s, c.points);
    s.Build();
    int ok = 1;
    const LRCoord rc = s.GetRCoord(LPoint(3, 4), &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(rc.m_dRate, 0);
    EXPECT_EQ(rc.m_dDist, 0);
    ok = 1;
    EXPECT_POINT_EQ(s.GetPtFromRCoord(LRCoord(0.5, 1), &ok), LPoint(0, 0, 0));
    EXPECT_EQ(ok, 0);
    s.GetRCoord(LPoint(3, 4), nullptr);
    s.GetPtFromRCoord(LRCoord(0.5, 1), nullptr);

    LSpline other;
    pts.Fill(other, {LPoint(1, 1), LPoint(2, 2)});
    CArray<LRCoord, LRCoord&> out;
    LRCoord stale(9, 9);
    out.Add(stale);
    EXPECT_EQ(s.GetRCoordEx(&out, &other), 0);
    ASSERT_EQ(out.GetSize(), 1);  // untouched
    EXPECT_EQ(out[0].m_dRate, 9);
  }
}

// Past the end the spline's positions at the rate and at its neighbour
// coincide: no side exists, so the failure is reported and the spline's
// point at the rate returned.
TEST_F(Straight, NoDirectionAtTheRateIsReported) {
  int ok = 1;
  const LPoint p = s.GetPtFromRCoord(LRCoord(1.5, 10), &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_POINT_NEAR(p, LPoint(100, 0, 0), 1e-9);
}

// Point -> relative coordinate -> point on a curved spline comes back
// within the sampling resolution (half a sample step of the length, and as
// much again for the turn of the direction at that distance).
TEST(LSplineRCoord, RoundTripsOnBothSides) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 80), LPoint(200, 0), LPoint(300, -60)});
  const double step = 0.005 * s.GetLength();
  CArray<LRCoord, LRCoord&> many;
  LSpline probes;
  for (int span = 0; span < 3; ++span) {
    for (double t : {0.2, 0.5, 0.8}) {
      const LBezier& b = s.m_aBeziers[span];
      const LPoint on = b.GetPt(t);
      const LSize tangent = b.GetPt(t + 0.001) - b.GetPt(t - 0.001);
      const double len = tangent.Length();
      const LSize left(-tangent.cy / len, tangent.cx / len, 0);
      for (double d : {12.0, -12.0}) {
        SCOPED_TRACE(testing::Message() << "span " << span << " t " << t << " d " << d);
        const LPoint p = on + left * d;
        int ok = 1;
        const LRCoord rc = s.GetRCoord(p, &ok);
        ASSERT_EQ(ok, 1);
        EXPECT_GT(rc.m_dDist * d, 0) << "same side";
        EXPECT_NEAR(std::fabs(rc.m_dDist), 12, 0.1);
        const LPoint back = s.GetPtFromRCoord(rc, &ok);
        ASSERT_EQ(ok, 1);
        EXPECT_LT(back.Distance(p), step);
        probes.m_aCtlPts.Add(pts.Make(p.x, p.y));
      }
    }
  }
  ASSERT_EQ(s.GetRCoordEx(&many, &probes), 1);
  ASSERT_EQ(many.GetSize(), probes.m_aCtlPts.GetSize());
  for (int i = 0; i < many.GetSize(); ++i) {
    SCOPED_TRACE(i);
    int ok = 1;
    EXPECT_LT(s.GetPtFromRCoord(many[i], &ok).Distance(*probes.m_aCtlPts[i]), step);
  }
}

}  // namespace
