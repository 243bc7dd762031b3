// LBezier's intersections with lines, circles and other segments, and its
// offset segments.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>

#include "reference_intersect.h"

#include <support/geometry_asserts.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Runs Build() so that the derived data, such as m_aSegLen, matches the control points. A test
// that edits m_ptCtrl afterwards has to call Build() again.
LBezier Built(const LPoint& p0, const LPoint& p1, const LPoint& p2, const LPoint& p3) {
  LBezier b(p0, p1, p2, p3);
  b.Build();
  return b;
}

// The crossings of two segments, found independently: both flattened into
// 4000 chords, chord against chord.
std::vector<LPoint> CrossingsByChords(const LBezier& a, const LBezier& b) {
  // 4001 samples bound 4000 chords, so one call tests 16 million chord pairs. Keep it for a few
  // chosen curves, not for the random loops.
  const int n = 4000;
  std::vector<LPoint> pa, pb, out;
  for (int i = 0; i <= n; ++i) {
    pa.push_back(a.GetPt(double(i) / n));
    pb.push_back(b.GetPt(double(i) / n));
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double d1x = pa[i + 1].x - pa[i].x, d1y = pa[i + 1].y - pa[i].y;
      const double d2x = pb[j + 1].x - pb[j].x, d2y = pb[j + 1].y - pb[j].y;
      const double det = d1x * d2y - d1y * d2x;
      // Parallel and zero-length chords have no single crossing and would divide by zero.
      // Overlapping curves therefore yield little or nothing here, so this check suits only curves
      // that really cross.
      if (det == 0) continue;
      const double ex = pb[j].x - pa[i].x, ey = pb[j].y - pa[i].y;
      // Solves pa + t * d1 = pb + s * d2 with cross products. For d1 = (2, 0) from (0, 0) and d2 =
      // (0, 2) from (1, -1), det is 4 and both t and s come out as 0.5.
      const double t = (ex * d2y - ey * d2x) / det, s = (ex * d1y - ey * d1x) / det;
      // The half-open ranges count a crossing at a joint between two chords once, with the chord
      // that starts there. A crossing exactly at the final end of a curve is not counted.
      if (t >= 0 && t < 1 && s >= 0 && s < 1)
        out.push_back(LPoint(pa[i].x + t * d1x, pa[i].y + t * d1y));
    }
  return out;
}

std::string Describe(const LBezier& b) {
  std::string s;
  for (const LPoint& p : b.m_ptCtrl) s += quorl::test::Describe(p);
  return s;
}

// With n == 0 the result stays 1e300, so an upper bound on it fails when no point was found.
double Nearest(const LPoint& p, const LPoint* pts, int n) {
  double best = 1e300;
  for (int i = 0; i < n; ++i) best = std::fmin(best, p.DistanceXY(pts[i]));
  return best;
}

TEST(BezierIntersect, WithALine) {
  const LBezier arch = Built(LPoint(0, 0), LPoint(100, 100), LPoint(200, 100), LPoint(300, 0));
  double ts[3];
  // Two equal points define no line, so there is nothing to report.
  EXPECT_EQ(arch.Intersect(LPoint(5, 5), LPoint(5, 5), ts), 0);
  // y(t) = 300 t (1 - t) = 50 at t = (1 -+ sqrt(1/3)) / 2.
  ASSERT_EQ(arch.Intersect(LPoint(0, 50), LPoint(300, 50), ts), 2);
  EXPECT_NEAR(ts[0], (1 - std::sqrt(1.0 / 3)) / 2, 1e-3);
  EXPECT_NEAR(ts[1], (1 + std::sqrt(1.0 / 3)) / 2, 1e-3);
  LPoint pts[3];
  ASSERT_EQ(arch.Intersect(LPoint(0, 50), LPoint(300, 50), pts), 2);
  // Both overloads have to agree: the points are the curve evaluated at the parameters, in the
  // same order.
  EXPECT_POINT_EQ(pts[0], arch.GetPt(ts[0]));
  EXPECT_NEAR(pts[1].y, 50, 0.05);  // a bisected root: its bracket is narrower than 1/382
  // The arch peaks at y(0.5) = 300 * 0.25 = 75, so a line at 80 passes above it.
  EXPECT_EQ(arch.Intersect(LPoint(0, 80), LPoint(300, 80), ts), 0);
  // Only parameters in [0, 1] count: the line x = 320 meets the curve's extension.
  EXPECT_EQ(arch.Intersect(LPoint(320, 0), LPoint(320, 1), ts), 0);

  // Scaled down, the tolerance is loose (about 0.26) and the first crossing
  // is reported three times before the limit of three roots stops the search.
  const LBezier small = Built(LPoint(0, 0), LPoint(1, 1), LPoint(2, 1), LPoint(3, 0));
  // Here y(t) = 3t(1 - t), so the true roots are the arch's, near 0.211 and 0.789. The three slots
  // fill up around the first one and the second is never reported.
  ASSERT_EQ(small.Intersect(LPoint(0, 0.5), LPoint(3, 0.5), ts), 3);
  EXPECT_NEAR(ts[0], 0.18, 1e-12);
  EXPECT_NEAR(ts[1], 0.19, 1e-12);
  EXPECT_NEAR(ts[2], 0.20, 1e-12);
}

TEST(BezierIntersect, WithACircle) {
  // A straight segment from (0,0) to (1000,0) and the circle of radius 10.5
  // about (990, 0): crossings at x = 979.5 and, just beyond the end, 1000.5.
  const LBezier line =
      Built(LPoint(0, 0), LPoint(1000.0 / 3, 0), LPoint(2000.0 / 3, 0), LPoint(1000, 0));
  LArc circle;
  circle.m_ptCenter = LPoint(990, 0);
  circle.m_dRadius = 10.5;
  // A cubic can meet a circle in up to six points, hence six slots where a line needs three.
  double ts[6];
  ASSERT_EQ(line.Intersect(circle, ts), 2);
  // The control points are evenly spaced, so x(t) = 1000t and a crossing at x = 979.5 has the
  // parameter 0.9795.
  EXPECT_NEAR(ts[0], 0.9795, 1e-3);
  EXPECT_NEAR(ts[1], 1.0005, 1e-3);
  EXPECT_GT(ts[1], 1.0);  // the scan runs a little beyond the end
  circle.m_ptCenter = LPoint(500, 300);
  EXPECT_EQ(line.Intersect(circle, ts), 0);

  const LBezier arch = Built(LPoint(0, 0), LPoint(100, 100), LPoint(200, 100), LPoint(300, 0));
  circle.m_ptCenter = LPoint(150, 0);
  circle.m_dRadius = 100;
  const int n = arch.Intersect(circle, ts);
  // Both ends lie 150 from the centre, outside the circle, while the top at (150, 75) lies inside
  // it, so the arch crosses once on each flank.
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(arch.GetPt(ts[i]).Distance(circle.m_ptCenter), 100, 0.5);
}

TEST(BezierIntersect, SegmentsThatDoNotMeet) {
  // The second curve is the first raised by 200. The first stays at or below y = 75 and the second
  // never goes below 200, so their extents are disjoint.
  const LBezier a = Built(LPoint(0, 0), LPoint(100, 100), LPoint(200, 100), LPoint(300, 0));
  const LBezier b = Built(LPoint(0, 200), LPoint(100, 300), LPoint(200, 300), LPoint(300, 200));
  double ts[LBezier::kMaxCrossings];
  LPoint pts[LBezier::kMaxCrossings];
  EXPECT_EQ(a.Intersect(b, ts), 0);
  EXPECT_EQ(a.Intersect(b, pts), 0);
}

TEST(BezierIntersect, FlatSegmentIsSubdividedOnlyNearTheCrossing) {
  // A straight horizontal receiver: its outline rectangle has no height.
  const LBezier flat = Built(LPoint(0, 0), LPoint(100, 0), LPoint(200, 0), LPoint(300, 0));
  const LBezier cross =
      Built(LPoint(180, -100), LPoint(190, -30), LPoint(200, 30), LPoint(210, 100));
  // By symmetry the other curve passes y = 0 at t = 0.5, where x = (180 + 3 * 190 + 3 * 200 + 210)
  // / 8 = 195, so the one crossing is at (195, 0).
  const std::vector<LPoint> truth = CrossingsByChords(flat, cross);
  ASSERT_EQ(truth.size(), 1u);
  LPoint pts[LBezier::kMaxCrossings];
  const int n = flat.Intersect(cross, pts);
  // Several points may be reported around one crossing, so the count is not fixed. Instead the
  // nearest has to be within 0.5 and none may stray 2 units or more.
  ASSERT_GT(n, 0);
  EXPECT_LT(Nearest(truth[0], pts, n), 0.5);
  for (int i = 0; i < n; ++i)
    EXPECT_LT(pts[i].DistanceXY(truth[0]), 2.0) << quorl::test::Describe(pts[i]);
}

TEST(BezierIntersect, CrossingsAreFoundWhereBothCurvesPass) {
  const LBezier pairs[][2] = {
      {Built(LPoint(0, 0), LPoint(100, 100), LPoint(200, 100), LPoint(300, 0)),
       Built(LPoint(0, 80), LPoint(100, -20), LPoint(200, -20), LPoint(300, 80))},
      // An S against a gentle arc: three crossings.
      {Built(LPoint(0, 0), LPoint(100, 300), LPoint(200, -300), LPoint(300, 0)),
       Built(LPoint(-10, 10), LPoint(100, 30), LPoint(200, -10), LPoint(310, 5))},
      {Built(LPoint(624, 34), LPoint(412, 783), LPoint(142, 290), LPoint(198, 412)),
       Built(LPoint(903, 96), LPoint(469, 73), LPoint(222, 446), LPoint(298, 660))},
  };
  for (const auto& pair : pairs) {
    const LBezier& a = pair[0];
    const LBezier& b = pair[1];
    // In the first pair both curves have x = 300t, with heights 300t(1 - t) and 80 - 300t(1 - t).
    // They meet at height 40, near x = 47.5 and x = 252.5.
    const std::vector<LPoint> truth = CrossingsByChords(a, b);
    ASSERT_FALSE(truth.empty());
    LPoint pts[LBezier::kMaxCrossings];
    const int n = a.Intersect(b, pts);
    // The two directions catch different errors: this one a crossing that was missed, the next
    // loop a reported point that belongs to no crossing.
    for (const LPoint& t : truth) EXPECT_LT(Nearest(t, pts, n), 0.5) << quorl::test::Describe(t);
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(Nearest(pts[i], truth.data(), static_cast<int>(truth.size())), 2.0)
          << quorl::test::Describe(pts[i]);
      // A point of the receiver, near the other curve.
      EXPECT_LT(pts[i].Distance(b.GetPt(b.GetT(pts[i], 0))), 6.0);
    }
    // Kept points are more than the merge distance apart.
    for (int i = 1; i < n; ++i) EXPECT_GT(pts[i].Distance(pts[i - 1]), 0.5);
    // The parameters are the receiver's.
    double ts[LBezier::kMaxCrossings];
    const int r = a.Intersect(b, ts);
    // r is not compared with n, because the point list is thinned by the merge distance and the
    // parameter list is not held to it.
    ASSERT_GT(r, 0);
    EXPECT_LT(Nearest(a.GetPt(ts[0]), pts, n), 0.5);
  }
}

TEST(BezierIntersect, ListsAreBoundedForOverlapsAndManyCrossings) {
  const LBezier a = Built(LPoint(0, 0), LPoint(100, 300), LPoint(200, -300), LPoint(300, 0));
  // The curve against itself overlaps everywhere.
  std::vector<double> three(3, -1.0);
  // The last argument is the room in the caller's array. An overlap would produce far more
  // entries, so the search must stop exactly when the array is full.
  EXPECT_EQ(a.Intersect(a, three.data(), 3), 3);
  std::vector<double> many(1000, -1.0);
  const int r = a.Intersect(a, many.data(), 1000);
  EXPECT_EQ(r, 1000);
  std::vector<double> standard(LBezier::kMaxCrossings);
  // Without a limit argument the bound is kMaxCrossings, so the caller's array must have at least
  // that many elements.
  EXPECT_EQ(a.Intersect(a, standard.data()), LBezier::kMaxCrossings);
  LPoint pts[LBezier::kMaxCrossings];
  const int n = a.Intersect(a, pts);
  EXPECT_EQ(n, LBezier::kMaxCrossings);
  // Only neighbours in the list are compared; two points further apart in the list may still lie
  // close together.
  for (int i = 1; i < n; ++i) EXPECT_GT(pts[i].Distance(pts[i - 1]), 0.5);
  EXPECT_EQ(a.Intersect(a, three.data(), 0), 0);

  // A curve crossing many times: its reflection in a nearly level line.
  const LBezier b = Built(LPoint(0, 5), LPoint(100, -295), LPoint(200, 305), LPoint(300, 5));
  std::vector<double> raw(LBezier::kMaxCrossings);
  // The mirror line is y = 2.5, which turns a control height v into 5 - v, for example 300 into
  // -295. Only the bound is checked here, not the number of crossings.
  EXPECT_LE(a.Intersect(b, raw.data()), LBezier::kMaxCrossings);
  EXPECT_LE(a.Intersect(b, pts), LBezier::kMaxCrossings);

  // One subdivision step, bounded by the room left.
  int count = 2;
  std::vector<double> box(4, -1.0);
  // count goes in as the number of entries already stored and comes back as the new total. With 2
  // used and a limit of 4, the step may add just two entries.
  a.Box(0, 0.5, box.data(), count, a, 4);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(box[1], -1.0);  // earlier entries are kept
}

// Bit for bit: the same parameters and points as the step-by-step reference.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ASSERT macros leave only this helper on a failure, so a calling loop goes on to its next
// pair; `what` tells the pairs apart in the output.
void ExpectSameAsReference(const LBezier& a, const LBezier& b, const std::string& what) {
  const std::vector<double> expected = reference::Parameters(a, b, 400);
  std::vector<double> ts(400);
  // The limit of 400 is the same as the reference's, so a list that gets cut off is cut at the
  // same entry in both.
  const int n = a.Intersect(b, ts.data(), 400);
  ASSERT_EQ(n, static_cast<int>(expected.size())) << what;
  // Entries are compared by position, so the order in which the subdivision finds its leaves is
  // fixed too, not just the set of values.
  for (int i = 0; i < n; ++i) ASSERT_TRUE(SameBits(ts[i], expected[i])) << what << " leaf " << i;
  const std::vector<LPoint> points = reference::Points(a, b);
  LPoint pts[LBezier::kMaxCrossings];
  const int m = a.Intersect(b, pts);
  ASSERT_EQ(m, static_cast<int>(points.size())) << what;
  for (int i = 0; i < m; ++i) ASSERT_POINT_EQ(pts[i], points[i]) << what;
  for (const LPoint& p : {LPoint(0, 0), LPoint(300, 200), b.m_ptCtrl[1], b.GetPt(0.4)}) {
    // The sixteen combinations include p == q, for example (0, 0) with (0, 0), so the case of no
    // line is compared as well.
    for (const LPoint& q : {LPoint(0, 0), LPoint(300, 200), LPoint(300, 0), a.GetPt(0.7)}) {
      double r1[3], r2[3];
      const int k = b.Intersect(p, q, r1);
      ASSERT_EQ(k, reference::LineRoots(b, p, q, r2)) << what;
      for (int i = 0; i < k; ++i) ASSERT_TRUE(SameBits(r1[i], r2[i])) << what;
    }
  }
}

// The generator is taken by reference so that each call continues its sequence. With a copy, two
// calls in a row would return the same curve.
LBezier RandomBuilt(std::mt19937& rng, double size) {
  std::uniform_real_distribution<double> c(0, size);
  return Built(LPoint(c(rng), c(rng)), LPoint(c(rng), c(rng)), LPoint(c(rng), c(rng)),
               LPoint(c(rng), c(rng)));
}

TEST(BezierIntersect, MatchesTheStepByStepSubdivision) {
  std::mt19937 rng(31);
  const double sizes[] = {1000, 40, 3, 1e5};
  for (int i = 0; i < 400; ++i) {
    // The sizes take turns, 100 pairs each, because tolerances that are tight on a large curve are
    // loose on one a few units wide.
    const double size = sizes[i % 4];
    const LBezier a = RandomBuilt(rng, size), b = RandomBuilt(rng, size);
    ExpectSameAsReference(a, b, "pair " + std::to_string(i));
  }
  // Nearly touching pairs: the second curve is the first moved a little.
  std::uniform_real_distribution<double> shift(-2, 2);
  for (int i = 0; i < 100; ++i) {
    const LBezier a = RandomBuilt(rng, 500);
    const double dx = shift(rng), dy = shift(rng);
    LBezier b(a);
    for (LPoint& p : b.m_ptCtrl) p = LPoint(p.x + dx, p.y + dy);
    // Moving one handle separately keeps the second curve from being an exact translation of the
    // first.
    b.m_ptCtrl[1].y += shift(rng);
    // The copy still carries what was built for the old control points, so it has to be rebuilt
    // before it is intersected.
    b.Build();
    ExpectSameAsReference(a, b, "near pair " + std::to_string(i));
  }
  // Degenerate pairs: straight, axis-parallel, point-like, overlapping, coincident.
  const LBezier cases[][2] = {
      {Built(LPoint(0, 0), LPoint(100, 0), LPoint(200, 0), LPoint(300, 0)),
       Built(LPoint(150, -50), LPoint(150, 0), LPoint(150, 10), LPoint(150, 50))},
      {Built(LPoint(0, 0), LPoint(100, 0), LPoint(200, 0), LPoint(300, 0)),
       Built(LPoint(0, 0), LPoint(50, 0), LPoint(250, 0), LPoint(300, 0))},
      {Built(LPoint(5, 5), LPoint(5, 5), LPoint(5, 5), LPoint(5, 5)),
       Built(LPoint(0, 0), LPoint(10, 10), LPoint(0, 10), LPoint(10, 0))},
      {Built(LPoint(0, 0), LPoint(100, 300), LPoint(200, -300), LPoint(300, 0)),
       Built(LPoint(0, 0), LPoint(100, 300), LPoint(200, -300), LPoint(300, 0))},
      {Built(LPoint(0, 0), LPoint(100, 300), LPoint(200, -300), LPoint(300, 0)),
       Built(LPoint(0, 5), LPoint(100, -295), LPoint(200, 305), LPoint(300, 5))},
  };
  for (const auto& c : cases) ExpectSameAsReference(c[0], c[1], "degenerate " + Describe(c[0]));
}

// The benchmark's pairs: it draws candidates from this seed in a
// 1000-unit square and keeps the first 1,000 that cross; its 1,000 are
// among these first 1,900 candidates, drawn the same way.
TEST(BezierIntersect, MatchesTheStepByStepSubdivisionOnTheBenchmarkPairs) {
  // The seed, the 1000-unit square and drawing a before b all have to match the benchmark;
  // changing one of them gives different pairs.
  std::mt19937 rng(20240611u);
  for (int i = 0; i < 1900; ++i) {
    const LBezier a = RandomBuilt(rng, 1000);
    const LBezier b = RandomBuilt(rng, 1000);
    ExpectSameAsReference(a, b, "benchmark candidate " + std::to_string(i));
  }
}

TEST(BezierIntersect, LineCrossingsMatchTheGenericRootScan) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> c(-100, 1100);
  for (int i = 0; i < 500; ++i) {
    // The lines span -100 to 1100 whatever the curve's size, so many miss the 5-unit curves
    // entirely and the empty result is compared often.
    const LBezier curve = RandomBuilt(rng, i % 2 ? 1000 : 5);
    for (int k = 0; k < 8; ++k) {
      LPoint a(c(rng), c(rng)), b(c(rng), c(rng));
      if (k % 3 == 1) b.x = a.x;  // vertical
      if (k % 3 == 2) b.y = a.y;  // horizontal
      // This must come after the two adjustments above: k = 7 also satisfies k % 3 == 1, and
      // copying a last makes the points equal in both coordinates.
      if (k == 7) b = a;          // no line at all
      double fast[3], plain[3];
      const int n = curve.Intersect(a, b, fast);
      ASSERT_EQ(n, reference::LineRoots(curve, a, b, plain)) << Describe(curve) << " line " << k;
      for (int j = 0; j < n; ++j) ASSERT_TRUE(SameBits(fast[j], plain[j])) << Describe(curve);
    }
  }
}

TEST(BezierIntersect, PointsAlongAnAxisParallelSegment) {
  const LBezier arch = Built(LPoint(0, 0), LPoint(100, 100), LPoint(200, 100), LPoint(300, 0));
  const double t = 0.3;
  // p is (90, 63), from x = 300 * 0.3 and y = 300 * 0.3 * 0.7. The horizontal segment from x = 80
  // to 100 contains it, while the one starting at x = 91 does not.
  const LPoint p = arch.GetPt(t);
  EXPECT_EQ(arch.IsPtOnLine(LPoint(p.x - 10, p.y), LPoint(p.x + 10, p.y), &t, 1), 1);
  EXPECT_EQ(arch.IsPtOnLine(LPoint(p.x + 1, p.y), LPoint(p.x + 10, p.y), &t, 1), 0);
  EXPECT_EQ(arch.IsPtOnLine(LPoint(p.x, p.y - 10), LPoint(p.x, p.y + 10), &t, 1), 1);
  // The ends may come in either order.
  EXPECT_EQ(arch.IsPtOnLine(LPoint(p.x, p.y + 10), LPoint(p.x, p.y - 10), &t, 1), 1);
  EXPECT_EQ(arch.IsPtOnLine(LPoint(p.x, p.y + 1), LPoint(p.x, p.y + 10), &t, 1), 0);
  // A segment below one unit in both directions always counts.
  EXPECT_EQ(arch.IsPtOnLine(LPoint(500, 500), LPoint(500.5, 500.5), nullptr, 0), 1);
  // Nine units long, this segment is past the short-segment rule, and with no parameters given
  // there is no point that could lie on it.
  EXPECT_EQ(arch.IsPtOnLine(LPoint(500, 500), LPoint(500, 509), nullptr, 0), 0);
}

TEST(BezierOffset, OffsetThroughTheMovedMiddle) {
  RecordingMessages messages;
  const LBezier b = Built(LPoint(0, 0), LPoint(0, 100), LPoint(100, 200), LPoint(200, 200));
  LBezier out;
  b.FangHong(out, 10);
  // The offset goes to the left of travel: the curve starts upwards, so its start moves by -10 in
  // x, and it ends along +x, so its end moves by +10 in y.
  EXPECT_POINT_NEAR(out.m_ptCtrl[0], LPoint(-10, 0), 1e-12);
  // The handles keep the end directions and are sized so that the middle moves by 10. The middle
  // (62.5, 137.5) goes to about (55.43, 144.57), and (-10 + 3 * -10 + 3x + 200) / 8 = 55.43 gives
  // x = 94.477 for the second handle.
  EXPECT_POINT_NEAR(out.m_ptCtrl[1], LPoint(-10, 105.523, 0), 1e-3);
  EXPECT_POINT_NEAR(out.m_ptCtrl[2], LPoint(94.477, 210, 0), 1e-3);
  EXPECT_POINT_NEAR(out.m_ptCtrl[3], LPoint(200, 210), 1e-12);
  EXPECT_EQ(out.m_aSegLen.GetSize(), 0);  // not built
  // GetPt needs only the control points, so it works on the result even though Build() has not
  // run.
  EXPECT_NEAR(out.GetPt(0.5).Distance(b.GetPt(0.5)), 10, 1e-9);
  EXPECT_TRUE(messages.texts.empty());

  LBezier first, second;
  b.FangHong(first, second, 10);
  // The two-piece form offsets each half separately; the pieces must still join, and their outer
  // ends must equal those of the single offset.
  EXPECT_POINT_NEAR(first.m_ptCtrl[3], second.m_ptCtrl[0], 1e-9);
  EXPECT_POINT_NEAR(first.m_ptCtrl[0], out.m_ptCtrl[0], 1e-12);
  EXPECT_POINT_NEAR(second.m_ptCtrl[3], out.m_ptCtrl[3], 1e-12);
  LBezier half1, half2;
  b.Split(half1, half2, 0.5);
  // Each piece is matched at the middle of its own half, so the half curves are needed for the
  // comparison.
  EXPECT_NEAR(first.GetPt(0.5).Distance(half1.GetPt(0.5)), 10, 1e-9);
}

TEST(BezierOffset, ParallelEndTangentsKeepTheHandles) {
  RecordingMessages messages;
  const LBezier straight = Built(LPoint(0, 0), LPoint(100, 0), LPoint(200, 0), LPoint(300, 0));
  LBezier out;
  straight.FangHong(out, 5);
  // With parallel end tangents, the moved middle cannot determine both handle lengths. The call
  // reports this through a message and still fills `out`, with each handle shifted along with its
  // end point.
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "fail");
  // To the left of +x is +y: the parallel straight segment.
  EXPECT_POINT_NEAR(out.m_ptCtrl[0], LPoint(0, 5), 1e-12);
  EXPECT_POINT_NEAR(out.m_ptCtrl[1], LPoint(100, 5), 1e-12);
  EXPECT_POINT_NEAR(out.m_ptCtrl[2], LPoint(200, 5), 1e-12);
  EXPECT_POINT_NEAR(out.m_ptCtrl[3], LPoint(300, 5), 1e-12);

  const LBezier hairpin = Built(LPoint(0, 0), LPoint(0, 100), LPoint(100, 100), LPoint(100, 0));
  hairpin.FangHong(out, 10);
  // The recorder keeps the message from the first call, so the second one brings the total to two.
  EXPECT_EQ(messages.texts.size(), 2u);
  EXPECT_POINT_NEAR(out.m_ptCtrl[0], LPoint(-10, 0), 1e-12);
  EXPECT_POINT_NEAR(out.m_ptCtrl[1], LPoint(-10, 100), 1e-12);
  // The curve comes back down at this end, so its left is +x and the handle moves from 100 to 110,
  // while the start moved towards -x.
  EXPECT_POINT_NEAR(out.m_ptCtrl[2], LPoint(110, 100), 1e-12);
  EXPECT_POINT_NEAR(out.m_ptCtrl[3], LPoint(110, 0), 1e-12);
}

}  // namespace
