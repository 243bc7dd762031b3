// Solving the spans through the control points; the second derivatives of
// the chord-length spline and its tridiagonal solver.
#include "spline_fixture.h"

#include <quorl/model/LRgn.h>

#include <support/geometry_asserts.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using spline_test::Points;

constexpr double kExact = 1e-9;

// Derivatives of a span at its ends, from the Bernstein form.
LSize StartTangent(const LBezier& b) { return (b.m_ptCtrl[1] - b.m_ptCtrl[0]) * 3; }
LSize EndTangent(const LBezier& b) { return (b.m_ptCtrl[3] - b.m_ptCtrl[2]) * 3; }
// The second derivative at the start is 6 (P0 - 2 P1 + P2), written as a difference of differences
// so that points are subtracted from each other and not scaled.
LSize StartCurvature(const LBezier& b) {
  return ((b.m_ptCtrl[0] - b.m_ptCtrl[1]) - (b.m_ptCtrl[1] - b.m_ptCtrl[2])) * 6;
}
LSize EndCurvature(const LBezier& b) {
  return ((b.m_ptCtrl[3] - b.m_ptCtrl[2]) - (b.m_ptCtrl[2] - b.m_ptCtrl[1])) * 6;
}

double Dot(const LSize& a, const LSize& b) { return a.cx * b.cx + a.cy * b.cy + a.cz * b.cz; }

TEST(LSplineBuild, ThreePointsGiveTheWorkedSpans) {
  Points pts;
  LSpline s;
  // Equal chords and free ends make the tangent at the middle point horizontal, (100, 0), with the
  // handles a third of it away. A free end has no second derivative, which puts its handle halfway
  // between the end point and the other handle: (0 + 200/3) / 2 = 100/3 and (0 + 100) / 2 = 50.
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 100), LPoint(200, 0)});
  ASSERT_EQ(s.m_aBeziers.GetSize(), 2);
  const LPoint expected[2][4] = {
      {LPoint(0, 0), LPoint(100.0 / 3, 50), LPoint(200.0 / 3, 100), LPoint(100, 100)},
      {LPoint(100, 100), LPoint(400.0 / 3, 100), LPoint(500.0 / 3, 50), LPoint(200, 0)}};
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 4; ++c)
      EXPECT_POINT_NEAR(s.m_aBeziers[i].m_ptCtrl[c], expected[i][c], kExact);
}

TEST(LSplineBuild, TwoPointsWithFreeEndsGiveAnEvenStraightSpan) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(10, 20, 3), LPoint(40, -10, 9)});
  ASSERT_EQ(s.m_aBeziers.GetSize(), 1);
  const LBezier& b = s.m_aBeziers[0];
  // The handles sit at thirds of the chord, z included: 10 + 30/3 = 20, 20 - 30/3 = 10, 3 + 6/3 =
  // 5.
  EXPECT_POINT_NEAR(b.m_ptCtrl[1], LPoint(20, 10, 5), kExact);
  EXPECT_POINT_NEAR(b.m_ptCtrl[2], LPoint(30, 0, 7), kExact);
}

TEST(LSplineBuild, EndOffsetsFixTheOuterHandles) {
  struct Case {
    const char* name;
    LSize start, end;
  } cases[] = {
      {"start only", LSize(0, 30, 0), LSize()},
      {"end only", LSize(), LSize(-5, 0, 2)},
      {"both", LSize(0, 30, 0), LSize(-5, 0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With two points one span carries both ends, so both offsets act on the same curve; with four
    // the first and last spans are separate.
    for (int n : {2, 4}) {
      Points pts;
      LSpline s;
      // The offsets are set before Fill, because the spans are read right after it without another
      // Build. A null offset means a free end, not a handle lying on the point.
      s.m_szStart = c.start;
      s.m_szEnd = c.end;
      if (n == 2)
        pts.Fill(s, {LPoint(0, 0), LPoint(100, 0)});
      else
        pts.Fill(s, {LPoint(0, 0), LPoint(100, 0), LPoint(150, 80), LPoint(260, 40)});
      ASSERT_EQ(s.m_aBeziers.GetSize(), n - 1);
      const LBezier& first = s.m_aBeziers[0];
      const LBezier& last = s.m_aBeziers[n - 2];
      // A given offset fixes the handle; a free end has no second derivative.
      if (c.start.IsNull()) {
        EXPECT_NEAR(StartCurvature(first).Length(), 0, kExact);
      } else {
        EXPECT_POINT_EQ(first.m_ptCtrl[1], first.m_ptCtrl[0] + c.start);
      }
      if (c.end.IsNull()) {
        EXPECT_NEAR(EndCurvature(last).Length(), 0, kExact);
      } else {
        EXPECT_POINT_EQ(last.m_ptCtrl[2], last.m_ptCtrl[3] + c.end);
      }
    }
  }
}

// Through many points in space, every joint is smooth: the spans meet at
// the control points with tangents in the same direction, in the ratio of
// the chords on either side, and with equal second derivatives.
TEST(LSplineBuild, ManyPointsJoinSmoothly) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> coord(-500, 500);
  for (int trial = 0; trial < 20; ++trial) {
    Points pts;
    LSpline s;
    const int n = 3 + trial % 9;
    for (int i = 0; i < n; ++i) s.m_aCtlPts.Add(pts.Make(coord(rng), coord(rng), coord(rng) / 10));
    ASSERT_EQ(s.Build(), 1);
    ASSERT_EQ(s.m_aBeziers.GetSize(), n - 1);
    for (int i = 0; i < n - 1; ++i) {
      EXPECT_POINT_EQ(s.m_aBeziers[i].m_ptCtrl[0], *s.m_aCtlPts[i]);
      EXPECT_POINT_EQ(s.m_aBeziers[i].m_ptCtrl[3], *s.m_aCtlPts[i + 1]);
    }
    for (int j = 1; j < n - 1; ++j) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", joint " << j << " of " << n);
      const LBezier& before = s.m_aBeziers[j - 1];
      const LBezier& after = s.m_aBeziers[j];
      const LSize t1 = EndTangent(before), t2 = StartTangent(after);
      const double hBefore = s.m_aCtlPts[j - 1]->Distance(*s.m_aCtlPts[j]);
      const double hAfter = s.m_aCtlPts[j]->Distance(*s.m_aCtlPts[j + 1]);
      const double scale = t1.Length() + t2.Length();
      // The product of the two vectors is a cross product, zero when they are parallel. It grows
      // with both lengths, so the tolerance is scaled by their square.
      EXPECT_NEAR((t1 * t2).Distance(LPoint()), 0, 1e-9 * scale * scale);  // parallel
      EXPECT_GT(Dot(t1, t2), 0);                                           // same way
      // With chords of 100 before and 50 after the joint, the tangent before must be twice as
      // long. Cross multiplying avoids a division.
      EXPECT_NEAR(t1.Length() * hAfter, t2.Length() * hBefore, 1e-9 * scale * (hBefore + hAfter));
      // The second derivatives are compared as they stand, without weighing by the chords. Adding
      // 1 keeps the tolerance above zero where the curve is nearly straight.
      EXPECT_NEAR((EndCurvature(before) - StartCurvature(after)).Length(), 0,
                  1e-9 * (EndCurvature(before).Length() + 1));
    }
  }
}

TEST(LSplineBuild, BuildMakesEverySpanMeasurable) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 100), LPoint(200, 0), LPoint(300, 50)});
  for (int i = 0; i < s.m_aBeziers.GetSize(); ++i) {
    // A copy is built afresh; exact equality with it shows that the spline's Build left the span's
    // length and coefficients up to date with its control points.
    LBezier fresh(s.m_aBeziers[i]);
    fresh.Build();
    EXPECT_EQ(s.m_aBeziers[i].m_aSegLen.GetSize(), 6);
    EXPECT_GT(s.m_aBeziers[i].m_dLength, 0);
    EXPECT_EQ(s.m_aBeziers[i].m_dLength, fresh.m_dLength);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(s.m_aBeziers[i].m_dCoefX[c], fresh.m_dCoefX[c]);
      EXPECT_EQ(s.m_aBeziers[i].m_dCoefY[c], fresh.m_dCoefY[c]);
    }
  }
}

TEST(LSplineBuild, FewerThanTwoPointsLeaveTheSpansAsTheyWere) {
  Points pts;
  LSpline s;
  EXPECT_EQ(s.BuildBezierCtrlP(), 0);
  EXPECT_EQ(s.Build(), 0);
  EXPECT_EQ(s.m_aBeziers.GetSize(), 0);

  pts.Fill(s, {LPoint(0, 0), LPoint(90, 30)});
  // Taking a point out leaves the span list alone, so one span stands beside a single control
  // point and the refused builds must not clear it.
  s.UnAssocWithCtlPt(s.m_aCtlPts[1]);
  EXPECT_EQ(s.BuildBezierCtrlP(), 0);
  EXPECT_EQ(s.Build(), 0);
  ASSERT_EQ(s.m_aBeziers.GetSize(), 1);
  EXPECT_POINT_NEAR(s.m_aBeziers[0].m_ptCtrl[2], LPoint(60, 20), kExact);
}

TEST(LSplineBuild, AddingAKnownPointIsRefusedWithoutRebuilding) {
  Points pts;
  LSpline s;
  LPoint* a = pts.Make(0, 0);
  LPoint* b = pts.Make(30, 0);
  // The result tells whether the point was taken, not whether spans could be built: one point
  // gives 1 and no span.
  EXPECT_EQ(s.AddCtlPoint(a), 1);
  EXPECT_EQ(s.m_aBeziers.GetSize(), 0);
  EXPECT_EQ(s.AddCtlPoint(b), 1);
  ASSERT_EQ(s.m_aBeziers.GetSize(), 1);
  b->x = 60;  // moved, not yet rebuilt
  // A point is known by its address, not its place: b is refused although it has moved.
  EXPECT_EQ(s.AddCtlPoint(b), 0);
  EXPECT_EQ(s.AddCtlPoint(nullptr), 0);
  EXPECT_EQ(s.m_aCtlPts.GetSize(), 2);
  EXPECT_POINT_EQ(s.m_aBeziers[0].m_ptCtrl[3], LPoint(30, 0));
  // A new point rebuilds every span, so the earlier move of b to 60 shows at the joint now.
  EXPECT_EQ(s.AddCtlPoint(pts.Make(60, 60)), 1);
  ASSERT_EQ(s.m_aBeziers.GetSize(), 2);
  EXPECT_POINT_EQ(s.m_aBeziers[0].m_ptCtrl[3], LPoint(60, 0));
}

TEST(LSplineBuild, RebuildsItsRegionsOnceItHasSpans) {
  RecordingMessages messages;
  Points pts;
  LSpline s;
  LRgn a(nullptr, 0), b(nullptr, 0);
  s.m_aRgns.Add(&a);
  s.m_aRgns.Add(&b);
  a.SetDirty(1);
  b.SetDirty(1);
  s.AddCtlPoint(pts.Make(0, 0));
  EXPECT_EQ(a.IsDirty(), 1);
  EXPECT_EQ(b.IsDirty(), 1);
  s.AddCtlPoint(pts.Make(50, 0));
  EXPECT_EQ(a.IsDirty(), 0);
  EXPECT_EQ(b.IsDirty(), 0);
  // Also when the spans fall back to chords (three points in one place).
  s.AddCtlPoint(pts.Make(50, 0));
  // Three points with two in one place still solve. The next makes three there, a new object and
  // so not refused, which brings the single message and the chords, and the region is rebuilt all
  // the same.
  a.SetDirty(1);
  s.AddCtlPoint(pts.Make(50, 0));
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(a.IsDirty(), 0);
}

TEST(LSplineBuild, TwoCoincidingPointsStillSolve) {
  RecordingMessages messages;
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(50, 50), LPoint(50, 50), LPoint(100, 0)});
  // A single chord of no length does not make the system singular. Just finite handles are asked
  // for, not where they lie.
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(s.m_aBeziers.GetSize(), 3);
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 4; ++c) {
      EXPECT_TRUE(std::isfinite(s.m_aBeziers[i].m_ptCtrl[c].x));
      EXPECT_TRUE(std::isfinite(s.m_aBeziers[i].m_ptCtrl[c].y));
    }
}

// Three control points at one place leave the system without a solution:
// the solver says so once, and the spline falls back to straight spans
// through its points, so it stays drawable and measurable.
TEST(LSplineBuild, SingularSystemFallsBackToChords) {
  RecordingMessages messages;
  Points pts;
  LSpline s;
  s.m_szStart = LSize(0, 10, 0);
  for (const LPoint& p :
       {LPoint(0, 0), LPoint(50, 50), LPoint(50, 50), LPoint(50, 50), LPoint(110, 20)})
    s.m_aCtlPts.Add(pts.Make(p.x, p.y));
  // The result is 0 although four spans exist, so callers cannot take 0 to mean that the spline is
  // empty.
  EXPECT_EQ(s.Build(), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "fail");
  ASSERT_EQ(s.m_aBeziers.GetSize(), 4);
  EXPECT_POINT_EQ(s.m_aBeziers[0].m_ptCtrl[1], LPoint(0, 10));  // the start offset is kept
  EXPECT_POINT_NEAR(s.m_aBeziers[0].m_ptCtrl[2], LPoint(100.0 / 3, 100.0 / 3), kExact);
  EXPECT_POINT_NEAR(s.m_aBeziers[3].m_ptCtrl[1], LPoint(70, 40), kExact);
  EXPECT_POINT_NEAR(s.m_aBeziers[3].m_ptCtrl[2], LPoint(90, 30), kExact);
  EXPECT_EQ(s.m_aBeziers[3].m_aSegLen.GetSize(), 6);  // built
  EXPECT_NEAR(s.m_aBeziers[3].GetLength(0, 1), std::hypot(60, 30), 1e-9);
}

TEST(LSplineSecondDerivatives, FreeEndsOnAHandExample) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(1, 1), LPoint(2, 0)});
  double mx[3] = {9, 9, 9}, my[3] = {9, 9, 9};
  ASSERT_EQ(s.BuildM(mx, my), 1);
  // Chords sqrt 2 each: 2 M1 = 6 (slope after - slope before) / (2 sqrt 2),
  // slopes of y +-1/sqrt 2, of x equal; free ends have M = 0.
  const double expectX[3] = {0, 0, 0}, expectY[3] = {0, -1.5, 0};
  // For y the slope drops from 1/sqrt 2 to -1/sqrt 2, so 2 M1 = -6 sqrt 2 / (2 sqrt 2) = -3 and M1
  // = -1.5.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mx[i], expectX[i], kExact);
    EXPECT_NEAR(my[i], expectY[i], kExact);
  }
}

TEST(LSplineSecondDerivatives, DegenerateInputWritesNothing) {
  const spline_test::PointsCase cases[] = {
      {"no points", {}},
      {"one point", {LPoint(1, 1)}},
      {"coinciding neighbours", {LPoint(0, 0), LPoint(5, 5), LPoint(5, 5), LPoint(9, 0)}},
  };
  for (const spline_test::PointsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Points pts;
    LSpline s;
    pts.Add(s, c.points);
    // One pair of coinciding points is enough for BuildM to give up, while Build solves such a
    // spline. The 7s show that nothing was written before the refusal.
    double mx[4] = {7, 7, 7, 7}, my[4] = {7, 7, 7, 7};
    EXPECT_EQ(s.BuildM(mx, my), 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(mx[i], 7);
      EXPECT_EQ(my[i], 7);
    }
  }
}

// The solution is checked by multiplying it back with the full matrix.
TEST(LSplineTridiagonal, SolvesTheBandSystem) {
  // The band is stored row by row without the zeros, 3 n - 2 numbers in all: ten for four rows,
  // with two in the first and last.
  LSpline s;
  // Rows: (4 1 . .), (1 4 2 .), (. 3 5 1), (. . 2 6).
  const double band[10] = {4, 1, 1, 4, 2, 3, 5, 1, 2, 6};
  const double dense[4][4] = {{4, 1, 0, 0}, {1, 4, 2, 0}, {0, 3, 5, 1}, {0, 0, 2, 6}};
  const double rhs[4] = {1, -2, 7, 3};
  double x[4] = {};
  ASSERT_EQ(s.M_3diagonal(band, x, rhs, 4), 1);
  for (int r = 0; r < 4; ++r) {
    double sum = 0;
    for (int c = 0; c < 4; ++c) sum += dense[r][c] * x[c];
    EXPECT_NEAR(sum, rhs[r], 1e-12) << "row " << r;
  }
  double one = 0;
  const double single[1] = {4};
  const double rhsOne[1] = {2};
  ASSERT_EQ(s.M_3diagonal(single, &one, rhsOne, 1), 1);
  EXPECT_EQ(one, 0.5);
}

TEST(LSplineTridiagonal, ZeroPivotFailsAndLeavesTheResult) {
  LSpline s;
  // The system (0 1), (1 2) has a solution, but the solver fails on it: a zero pivot is not
  // avoided by swapping rows.
  const double firstPivotZero[4] = {0, 1, 1, 2};
  const double lastPivotZero[4] = {1, 1, 1, 1};  // 1 - 1 * 1 = 0
  const double rhs[2] = {1, 1};
  for (const double* band : {firstPivotZero, lastPivotZero}) {
    double x[2] = {5, 5};
    EXPECT_EQ(s.M_3diagonal(band, x, rhs, 2), 0);
    EXPECT_EQ(x[0], 5);
    EXPECT_EQ(x[1], 5);
  }
  double x = 5;
  EXPECT_EQ(s.M_3diagonal(rhs, &x, rhs, 0), 0);
  EXPECT_EQ(x, 5);
}

}  // namespace
