// Hit tests, nearest points, lengths along the spline and points at a length.
#include "spline_fixture.h"

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

namespace {

using spline_test::DistanceToSpline;
using spline_test::Points;
using spline_test::PolylineLength;

class Wave : public testing::Test {
 protected:
  void SetUp() override {
    pts.Fill(s, {LPoint(0, 0), LPoint(100, 80), LPoint(200, 0), LPoint(300, -60), LPoint(420, 10)});
  }
  Points pts;
  LSpline s;
};

TEST_F(Wave, IsOnFindsTheSpanAndSharedPointsOnTheEarlierOne) {
  EXPECT_EQ(s.IsOn(s.m_aBeziers[2].GetPt(0.5), 1.0, 1), 2);
  EXPECT_EQ(s.IsOn(*s.m_aCtlPts[2], 1.0, 1), 1);
  EXPECT_EQ(s.IsOn(LPoint(200, 200), 3.0, 1), -1);
  // Heights count: a point 50 above the curve is off it.
  const LPoint above = s.m_aBeziers[0].GetPt(0.3) + LSize(0, 0, 50);
  EXPECT_EQ(s.IsOn(above, 3.0, 1), -1);
}

TEST_F(Wave, WholeLengthAgreesWithAFinePolyline) {
  // Six midpoint samples per span: within a few tenths of a percent here.
  const double fine = PolylineLength(s);
  EXPECT_NEAR(s.GetLength(), fine, 0.005 * fine);
}

TEST_F(Wave, LengthBetweenPointsAgreesWithAFinePolyline) {
  struct Case {
    const char* name;
    int spanA;
    double ta;
    int spanB;
    double tb;
  } cases[] = {
      {"same span", 1, 0.2, 1, 0.7},
      {"neighbouring spans", 0, 0.6, 1, 0.3},
      {"across the spline", 0, 0.1, 3, 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sampled parameters of the spans, so that the spline's own search
    // finds them exactly.
    const LPoint a = s.m_aBeziers[c.spanA].GetPt(c.ta);
    const LPoint b = s.m_aBeziers[c.spanB].GetPt(c.tb);
    double fine = 0;
    if (c.spanA == c.spanB) {
      fine = PolylineLength(s.m_aBeziers[c.spanA], c.ta, c.tb);
    } else {
      fine = PolylineLength(s.m_aBeziers[c.spanA], c.ta, 1) +
             PolylineLength(s.m_aBeziers[c.spanB], 0, c.tb);
      for (int i = c.spanA + 1; i < c.spanB; ++i) fine += PolylineLength(s.m_aBeziers[i], 0, 1);
    }
    EXPECT_NEAR(s.GetLength(a, b), fine, 0.005 * fine);
    if (c.spanA != c.spanB) {
      EXPECT_DOUBLE_EQ(s.GetLength(b, a), s.GetLength(a, b));
    }
  }
  // Within one span the order of the points gives the sign.
  const LPoint a = s.m_aBeziers[2].GetPt(0.2), b = s.m_aBeziers[2].GetPt(0.6);
  EXPECT_DOUBLE_EQ(s.GetLength(b, a), -s.GetLength(a, b));
  EXPECT_NEAR(s.GetLength(b), s.GetLength(*s.m_aCtlPts[0], b), 1e-12);
}

TEST_F(Wave, LengthOfOnePointOrAPointOffTheSpline) {
  const LPoint a = s.m_aBeziers[1].GetPt(0.4);
  EXPECT_EQ(s.GetLength(a, a), 0);
  EXPECT_EQ(s.GetLength(a, LPoint(200, 300)), -1);
  EXPECT_EQ(s.GetLength(LPoint(200, 300), a), -1);
  EXPECT_EQ(s.GetLength(LPoint(200, 300)), -1);
  LSpline empty;
  EXPECT_EQ(empty.GetLength(a), -1);
  EXPECT_EQ(empty.GetLength(), 0);
}

TEST_F(Wave, PointAtALengthLiesOnTheSpline) {
  const double total = s.GetLength();
  LPoint previous = *s.m_aCtlPts[0];
  for (double f : {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95}) {
    SCOPED_TRACE(f);
    LPoint q;
    EXPECT_EQ(s.GetLengthPt(q, f * total), 1);
    EXPECT_LT(DistanceToSpline(s, q), 0.05);
    // Further along, further from the start.
    EXPECT_GT(s.GetLength(q), s.GetLength(previous));
    previous = q;
  }
}

TEST_F(Wave, PointAtALengthBeyondTheEndIsTheLastControlPoint) {
  LPoint q;
  s.GetLengthPt(q, s.GetLength() * 2);
  EXPECT_POINT_EQ(q, *s.m_aCtlPts[4]);
  s.GetLengthPt(q, 0);
  EXPECT_POINT_EQ(q, *s.m_aCtlPts[0]);
  LSpline empty;
  LPoint unchanged(7, 8, 9);
  EXPECT_EQ(empty.GetLengthPt(unchanged, 10), 1);
  EXPECT_POINT_EQ(unchanged, LPoint(7, 8, 9));
}

TEST_F(Wave, NearestPointOnAndOffTheSpline) {
  const LPoint on = s.m_aBeziers[1].GetPt(0.43);
  EXPECT_LT(s.GetPt(on + LSize(0, 1, 0)).Distance(on), 1.0);
  // Off the spline the nearest point of all spans is taken.
  const LPoint far(310, -160);
  const LPoint near = s.GetPt(far);
  EXPECT_NEAR(near.Distance(far), DistanceToSpline(s, far), 0.5);
  LSpline empty;
  EXPECT_POINT_EQ(empty.GetPt(far), far);
}

}  // namespace
