// LBezier: construction, evaluation, parameter search, lengths, splitting,
// reshaping, bounding box and hit test.
#include <quorl/geometry/LBezier.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Control points a third of the length apart make x = 3t with a constant speed of 3, so arc length
// and parameter stay proportional: t = 0.5 lies 1.5 units along. The length tests below take their
// expected values from this.
LBezier Straight() {
  return LBezier(LPoint(0, 0, 0), LPoint(1, 0, 0), LPoint(2, 0, 0), LPoint(3, 0, 0));
}

// Coordinates are drawn uniformly from [0, size) on all three axes. C++ leaves the evaluation
// order of the arguments open, so one seed may give different segments on different compilers;
// callers should check only properties that hold for any segment.
LBezier RandomSegment(std::mt19937& rng, double size) {
  std::uniform_real_distribution<double> c(0, size);
  return LBezier(LPoint(c(rng), c(rng), c(rng)), LPoint(c(rng), c(rng), c(rng)),
                 LPoint(c(rng), c(rng), c(rng)), LPoint(c(rng), c(rng), c(rng)));
}

// Joins the four control points into one string, so that a failing random trial prints the segment
// needed to repeat it.
std::string Describe(const LBezier& b) {
  std::string s;
  for (const LPoint& p : b.m_ptCtrl) s += quorl::test::Describe(p);
  return s;
}

TEST(LBezier, StraightSegmentHasItsExactLength) {
  LBezier b = Straight();
  b.Build();
  ASSERT_EQ(b.m_aSegLen.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b.m_aSegLen[i], 0.5) << "sixth " << i;
  EXPECT_EQ(b.m_dLength, 3.0);
  LPoint out;
  // Each sixth is 0.5 long, so a length of 1.5 uses up three of them and ends at t = 0.5, where x
  // = 1.5.
  EXPECT_EQ(b.GetLengthPt(0, out, 1.5), 1);
  EXPECT_POINT_NEAR(out, LPoint(1.5, 0, 0), 1e-15);
  EXPECT_EQ(b.GetLengthPt(0, out, 7.0), 1);
  EXPECT_POINT_EQ(out, LPoint(3, 0, 0));  // beyond the end: P3
  EXPECT_EQ(b.GetLengthPt(0, out, 0.0), 1);
  EXPECT_POINT_EQ(out, LPoint(0, 0, 0));
  EXPECT_NEAR(b.GetLength(0, 1), 3.0, 1e-15);
  EXPECT_NEAR(b.GetLength(0.5, 1), 1.5, 1e-15);
}

TEST(LBezier, LengthPointCountsFromTheStartParameter) {
  LBezier b = Straight();
  b.Build();
  LPoint out;
  // From t0 = 1/3, one unit on: the point at two units from P0.
  b.GetLengthPt(1.0 / 3, out, 1.0);
  EXPECT_POINT_NEAR(out, LPoint(2, 0, 0), 1e-12);
  // The curve lies on the x axis, so the 7 in y adds the same amount to every squared distance and
  // leaves the nearest sample unchanged. The result is 0.6 + 1 = 1.6.
  b.GetLengthPt(LPoint(0.6, 7, 0), out, 1.0);  // from the sampled parameter of (0.6, 7): 0.2
  EXPECT_POINT_NEAR(out, LPoint(1.6, 0, 0), 1e-9);
  // The start is already 2.7 units along, so one more unit would reach 3.7, past the length of 3,
  // and the result is held at P3.
  b.GetLengthPt(0.9, out, 1.0);
  EXPECT_POINT_EQ(out, LPoint(3, 0, 0));
}

TEST(LBezier, ZeroLengthSixthIsNotDividedBy) {
  // Here x = 6t^2 - 3t^3, so the curve has reached about 0.153 at t = 1/6 although the table holds
  // 0 for that sixth. Interpolating inside it would mean 0 / 0.
  LBezier b(LPoint(0, 0), LPoint(0, 0), LPoint(2, 0), LPoint(3, 0));
  b.Build();
  EXPECT_EQ(b.m_aSegLen[0], 0.0);  // the speed at P0 is 0 when P1 == P0
  // Starts away from the expected origin, so a call that leaves the output untouched fails the
  // check.
  LPoint out(9, 9, 9);
  b.GetLengthPt(0, out, 0.0);
  EXPECT_POINT_EQ(out, LPoint(0, 0, 0));
  // Without a table every length lies beyond the end.
  const LBezier unbuilt(b);
  unbuilt.GetLengthPt(0, out, 0.5);
  EXPECT_POINT_EQ(out, LPoint(3, 0, 0));
}

// The copy constructor takes the control points but leaves the length table empty, while
// assignment carries the table and total length along. Code that copies a built segment must call
// Build again before it asks for lengths.
TEST(LBezier, CopiesAndAssignmentsDifferInDerivedData) {
  LBezier b = Straight();
  b.Build();
  const LBezier copy(b);
  EXPECT_EQ(copy.m_aSegLen.GetSize(), 0);
  EXPECT_POINT_EQ(copy.m_ptCtrl[2], LPoint(2, 0, 0));
  LBezier assigned;
  assigned = b;
  EXPECT_EQ(assigned.m_aSegLen.GetSize(), 6);
  EXPECT_EQ(assigned.m_dLength, 3.0);
}

TEST(LBezier, EvaluationAgreesWithThePolynomials) {
  std::mt19937 rng(3);
  for (int i = 0; i < 50; ++i) {
    LBezier b = RandomSegment(rng, 1000);
    b.Build();
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.81, 1.0}) {
      const LPoint p = b.GetPt(t);
      // Coefficients run from the cubic term down to the constant, which suits Horner's scheme,
      // and they are read only after Build.
      const double x =
          ((b.m_dCoefX[0] * t + b.m_dCoefX[1]) * t + b.m_dCoefX[2]) * t + b.m_dCoefX[3];
      const double y =
          ((b.m_dCoefY[0] * t + b.m_dCoefY[1]) * t + b.m_dCoefY[2]) * t + b.m_dCoefY[3];
      EXPECT_NEAR(p.x, x, 1e-9) << Describe(b) << " t " << t;
      EXPECT_NEAR(p.y, y, 1e-9) << Describe(b) << " t " << t;
    }
    // The ends are compared without a tolerance: evaluation must return P0 and P3 themselves, so
    // that neighbouring segments can share an end point exactly.
    EXPECT_POINT_EQ(b.GetPt(0.0), b.m_ptCtrl[0]);
    EXPECT_POINT_EQ(b.GetPt(1.0), b.m_ptCtrl[3]);
  }
}

TEST(LBezier, ParameterSearchSamplesEveryHundredth) {
  LBezier b(LPoint(0, 0), LPoint(10, 30), LPoint(60, 30), LPoint(90, 0));
  b.Build();
  // The end parameter is never sampled: P3 gives the last sample.
  const double last = b.GetT(b.m_ptCtrl[3], 1);
  EXPECT_NEAR(last, 0.99, 1e-12);
  EXPECT_LT(last, 1.0);
  EXPECT_EQ(b.GetT(b.m_ptCtrl[0], 1), 0.0);
  // 0.37 is itself a sample, so the search recovers it up to rounding; a parameter between two
  // hundredths would come back as one of the samples.
  EXPECT_NEAR(b.GetT(b.GetPt(0.37), 1), 0.37, 1e-12);
  EXPECT_POINT_NEAR(b.GetPt(LPoint(b.GetPt(0.37).x, b.GetPt(0.37).y, 0)), b.GetPt(0.37), 1e-9);
  // A point high above the curve: measured in the plane its height does not count.
  const LPoint above(b.GetPt(0.62).x, b.GetPt(0.62).y, 500);
  EXPECT_NEAR(b.GetT(above, 0), 0.62, 1e-12);
}

TEST(LBezier, SplitHalvesTraceTheOriginal) {
  const LBezier s(LPoint(0, 0), LPoint(0, 1), LPoint(1, 1), LPoint(1, 0));
  LBezier first, second;
  // Repeated midpoints give the halves: (0, 0.5), (0.5, 1), (1, 0.5), then (0.25, 0.75), (0.75,
  // 0.75), and finally the shared point (0.5, 0.75). All of these are exact in binary, hence the
  // equality checks.
  s.Split(first, second, 0.5);
  const LPoint expectFirst[] = {LPoint(0, 0), LPoint(0, 0.5), LPoint(0.25, 0.75),
                                LPoint(0.5, 0.75)};
  const LPoint expectSecond[] = {LPoint(0.5, 0.75), LPoint(0.75, 0.75), LPoint(1, 0.5),
                                 LPoint(1, 0)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_POINT_EQ(first.m_ptCtrl[i], expectFirst[i]);
    EXPECT_POINT_EQ(second.m_ptCtrl[i], expectSecond[i]);
  }
  EXPECT_EQ(first.m_aSegLen.GetSize(), 0);  // not built

  std::mt19937 rng(5);
  std::uniform_real_distribution<double> param(0.05, 0.95);
  for (int i = 0; i < 50; ++i) {
    LBezier b = RandomSegment(rng, 1000);
    const double t = param(rng);
    b.Split(first, second, t);
    // Each half has its own parameter from 0 to 1. With t = 0.4 and s = 0.3 the first half is
    // compared at 0.12 of the original and the second at 0.4 + 0.3 * 0.6 = 0.58.
    for (double s : {0.0, 0.3, 0.6, 1.0}) {
      EXPECT_POINT_NEAR(first.GetPt(s), b.GetPt(s * t), 1e-9) << Describe(b) << " t " << t;
      EXPECT_POINT_NEAR(second.GetPt(s), b.GetPt(t + s * (1 - t)), 1e-9)
          << Describe(b) << " t " << t;
    }
    // The receiver may be one of the halves.
    LBezier self(b), rest;
    // Split has to read all the control points it needs before it writes to the first half;
    // otherwise the second would be computed from points already replaced.
    self.Split(self, rest, t);
    EXPECT_POINT_NEAR(self.GetPt(1), b.GetPt(t), 1e-9);
    EXPECT_POINT_NEAR(rest.GetPt(1), b.GetPt(1), 1e-9);
  }
  // Splitting at a point cuts at its sampled parameter.
  LBezier at(LPoint(0, 0), LPoint(10, 30), LPoint(60, 30), LPoint(90, 0));
  at.Split(first, second, at.GetPt(0.25));
  EXPECT_POINT_NEAR(first.m_ptCtrl[3], at.GetPt(0.25), 1e-9);
}

TEST(LBezier, ReversalRunsTheOtherWay) {
  std::mt19937 rng(6);
  const LBezier b = RandomSegment(rng, 100);
  LBezier r(b);
  r.Revers();
  for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) EXPECT_POINT_NEAR(r.GetPt(t), b.GetPt(1 - t), 1e-12);
}

TEST(LBezier, MoveAtReshapesThroughTheTarget) {
  LBezier middle = Straight();
  // At t = 0.5 each inner handle has weight 3/8, together 3/4. Raising the curve by 1 therefore
  // lifts both handles by 1 / (3/4) = 4/3.
  middle.MoveAt(0.5, LPoint(1.5, 1, 0));
  EXPECT_POINT_NEAR(middle.m_ptCtrl[1], LPoint(1, 4.0 / 3, 0), 1e-15);
  EXPECT_POINT_NEAR(middle.m_ptCtrl[2], LPoint(2, 4.0 / 3, 0), 1e-15);
  EXPECT_POINT_NEAR(middle.GetPt(0.5), LPoint(1.5, 1, 0), 1e-15);

  struct Case {
    double t;
    int moved;  // the only inner handle that moves
  } cases[] = {{0.2, 1}, {0.33, 1}, {0.67, 2}, {0.9, 2}};
  // Outside the middle third a single handle carries the whole change, divided by its weight. At t
  // = 0.2 the weight of P1 is 3 * 0.2 * 0.64 = 0.384, so the shift of 5 in x moves P1 by about
  // 13.02.
  for (const Case& c : cases) {
    LBezier b(LPoint(0, 0), LPoint(10, 30), LPoint(60, 30), LPoint(90, 0));
    const LBezier before(b);
    const LPoint target(b.GetPt(c.t).x + 5, b.GetPt(c.t).y - 7, 2);
    b.MoveAt(c.t, target);
    EXPECT_POINT_NEAR(b.GetPt(c.t), target, 1e-9) << "t " << c.t;
    EXPECT_POINT_EQ(b.m_ptCtrl[0], before.m_ptCtrl[0]);
    EXPECT_POINT_EQ(b.m_ptCtrl[3], before.m_ptCtrl[3]);
    // 3 - moved names the other inner handle: 2 when handle 1 moves, 1 when handle 2 does.
    EXPECT_POINT_EQ(b.m_ptCtrl[3 - c.moved], before.m_ptCtrl[3 - c.moved]);
  }
  // Inside the middle third both handles move part of the way.
  LBezier b(LPoint(0, 0), LPoint(10, 30), LPoint(60, 30), LPoint(90, 0));
  const LPoint target(b.GetPt(0.4).x, b.GetPt(0.4).y + 10, 0);
  const double before = b.GetPt(0.4).Distance(target);
  b.MoveAt(0.4, target);
  // The curve is only required to come closer than the initial distance of 10, not to pass through
  // the target as in the cases above.
  EXPECT_LT(b.GetPt(0.4).Distance(target), before);
}

TEST(LBezier, RoundBoxHoldsTheControlPoints) {
  // Each control point supplies at least one bound, P0 the largest x and P3 the smallest z for
  // example, so leaving any of them out fails. The curve may stay well inside this box.
  const LBezier b(LPoint(5, 1, 2), LPoint(-3, 7, 0), LPoint(4, -2, 9), LPoint(1, 3, -1));
  const LBox box = b.GetRoundBox();
  EXPECT_EQ(box.x1, -3);
  EXPECT_EQ(box.x2, 5);
  EXPECT_EQ(box.y1, -2);
  EXPECT_EQ(box.y2, 7);
  EXPECT_EQ(box.z1, -1);
  EXPECT_EQ(box.z2, 9);
}

TEST(LBezier, HitTestWithinTolerance) {
  LBezier b(LPoint(0, 0), LPoint(10, 30), LPoint(60, 30), LPoint(90, 0));
  const LPoint on = b.GetPt(0.3);
  EXPECT_EQ(b.IsOn(on, 1, 0), 1);
  EXPECT_EQ(b.m_aSegLen.GetSize(), 6);  // the receiver is built
  EXPECT_EQ(b.IsOn(LPoint(on.x, on.y + 0.8), 1, 0), 1);
  EXPECT_EQ(b.IsOn(LPoint(on.x, on.y + 0.8), 0.2, 0), 1);  // a tolerance below 1 counts as 1
  // The curve slopes here, so a point 3 above it is only about 2.8 away: beyond a tolerance of 1,
  // within one of 4.
  EXPECT_EQ(b.IsOn(LPoint(on.x, on.y + 3), 1, 0), 0);
  EXPECT_EQ(b.IsOn(LPoint(on.x, on.y + 3), 4, 0), 1);
  EXPECT_EQ(b.IsOn(LPoint(200, 200), 5, 0), 0);
  // In the plane the curve lies at z = 0, and the point's own z counts.
  EXPECT_EQ(b.IsOn(LPoint(on.x, on.y, 0.5), 1, 0), 1);
  EXPECT_EQ(b.IsOn(LPoint(on.x, on.y, 5), 1, 0), 0);
  LBezier raised(LPoint(0, 0, 10), LPoint(10, 30, 10), LPoint(60, 30, 10), LPoint(90, 0, 10));
  // With a last argument of 1 the curve keeps its height of 10 and the point matches. With 0 the
  // curve is flattened to z = 0, so the same point is 10 away and only the one at z = 0 hits.
  EXPECT_EQ(raised.IsOn(LPoint(on.x, on.y, 10), 1, 1), 1);
  EXPECT_EQ(raised.IsOn(LPoint(on.x, on.y, 10), 1, 0), 0);
  EXPECT_EQ(raised.IsOn(LPoint(on.x, on.y, 0), 1, 0), 1);
}

TEST(LBezier, HitTestEndsOnDegenerateInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LBezier infinite(LPoint(inf, 0), LPoint(1, 1), LPoint(2, 2), LPoint(3, 0));
  // Even a point equal to P0 misses, since inf - inf is NaN.
  EXPECT_EQ(infinite.IsOn(LPoint(inf, 0), 1, 0), 0);
  EXPECT_EQ(infinite.IsOn(LPoint(2, 1), 1, 0), 0);
  LBezier undefined(LPoint(nan, 0), LPoint(1, 1), LPoint(2, 2), LPoint(3, 0));
  EXPECT_EQ(undefined.IsOn(LPoint(2, 1), 1, 0), 0);
  // A NaN height does not matter in the plane.
  LBezier flatNan(LPoint(0, 0, nan), LPoint(1, 1, 0), LPoint(2, 2, 0), LPoint(3, 0, 0));
  EXPECT_EQ(flatNan.IsOn(LPoint(0, 0, 0), 1, 0), 1);
  // Huge tolerances and coordinates still end.
  LBezier b(LPoint(0, 0), LPoint(10, 30), LPoint(60, 30), LPoint(90, 0));
  // The square of 1e308 overflows to infinity, and the answer must still be a hit.
  EXPECT_EQ(b.IsOn(LPoint(1e100, 0), 1e308, 0), 1);
  EXPECT_EQ(b.IsOn(LPoint(1e100, 0), inf, 0), 1);
  // Pieces of a huge segment stop halving where doubles stop resolving them.
  LBezier vast(LPoint(-1e160, 0), LPoint(0, 1e160), LPoint(1e160, 1e160), LPoint(1e160, -1e160));
  // Squares of coordinates near 1e160 overflow as well, so distances cannot rest on plain squared
  // sums.
  EXPECT_EQ(vast.IsOn(vast.GetPt(0.5), 1e150, 0), 1);
  EXPECT_EQ(vast.IsOn(LPoint(-1e160, 1e160), 1, 0), 0);
  LBezier large(LPoint(-1e20, 0), LPoint(0, 1e20), LPoint(1e20, 1e20), LPoint(1e20, -1e20));
  // Just above 1e20 neighbouring doubles are 16384 apart, so a tolerance of 1e6 spans about 60 of
  // them and can still tell a hit from a point 1e8 away.
  EXPECT_EQ(large.IsOn(large.GetPt(0.3), 1e6, 0), 1);
  EXPECT_EQ(large.IsOn(LPoint(large.GetPt(0.3).x, large.GetPt(0.3).y + 1e8), 1e6, 0), 0);
  EXPECT_EQ(b.IsOn(LPoint(5, 5), nan, 0), 0);
  // A point segment.
  LBezier dot(LPoint(4, 4), LPoint(4, 4), LPoint(4, 4), LPoint(4, 4));
  // The segment has no length, but distance to its single point still counts: about 0.71 here, and
  // 2 for the next point.
  EXPECT_EQ(dot.IsOn(LPoint(4.5, 4.5), 1, 0), 1);
  EXPECT_EQ(dot.IsOn(LPoint(6, 4), 1, 0), 0);
}

}  // namespace
