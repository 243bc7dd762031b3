// Snapping points onto the spline and cutting it in two.
#include "spline_fixture.h"

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using spline_test::DistanceToSpline;
using spline_test::Points;

TEST(LSplineKeepPtOnLine, MovesANearbyPointOntoTheSpline) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 80), LPoint(200, 0), LPoint(300, -60)});
  for (int span = 0; span < 3; ++span) {
    for (double t : {0.25, 0.5, 0.75}) {
      SCOPED_TRACE(testing::Message() << "span " << span << " t " << t);
      // The offset is 2.5 long. The result may lie up to 8 away from the given point, so the test
      // does not ask for the nearest point, just for one on the curve nearby.
      const LPoint given = s.m_aBeziers[span].GetPt(t) + LSize(1.5, -2, 0);
      LPoint p(given);
      EXPECT_EQ(s.KeepPtOnLine(p), 1);
      EXPECT_LT(DistanceToSpline(s, p), 0.05);
      EXPECT_LT(p.Distance(given), 8.0);
    }
  }
}

// Near an end the first and the last span are both tried: on a loop whose
// last span comes back past the start, a point on that span stays on it.
TEST(LSplineKeepPtOnLine, NearTheStartTheLastSpanIsTried) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 0), LPoint(100, 100), LPoint(0, 100), LPoint(-30, -30)});
  const LBezier& last = s.m_aBeziers[3];
  const LPoint& start = *s.m_aCtlPts[0];
  const LPoint& end = *s.m_aCtlPts[4];
  LPoint onLast;
  bool found = false;
  // Looks through the second half of the last span for a point nearer the start than the end,
  // where choosing by the nearer end alone would pick the first span. The loop stops before onLast
  // is overwritten.
  for (int k = 50; k < 100 && !found; ++k) {
    onLast = last.GetPt(k / 100.0);
    found = onLast.Distance(start) < onLast.Distance(end) && onLast.Distance(start) < 40;
  }
  ASSERT_TRUE(found) << "the loop's last span should pass nearer the start than its end";
  LPoint p(onLast);
  EXPECT_EQ(s.KeepPtOnLine(p), 1);
  EXPECT_LT(p.Distance(onLast), 6.0);
  // IsOn gives the index of the span it found, and 3 is the last of the four.
  EXPECT_EQ(s.IsOn(p, 3.0, 1), 3);
}

TEST(LSplineKeepPtOnLine, RefusesWithoutASpan) {
  Points pts;
  LSpline one;
  pts.Fill(one, {LPoint(5, 5)});
  LPoint p(1, 2, 3);
  EXPECT_EQ(one.KeepPtOnLine(p), 0);
  EXPECT_POINT_EQ(p, LPoint(1, 2, 3));

  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 0), LPoint(200, 50)});
  // Three points give spans 0 and 1, so these indices are outside on both sides.
  for (int i : {-1, 2, 7}) {
    EXPECT_EQ(s.KeepPtOnLine(p, i), 0) << i;
    EXPECT_POINT_EQ(p, LPoint(1, 2, 3));
  }
}

TEST(LSplineKeepPtOnLine, APointOnASpanOfNoLengthStaysFinite) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(50, 50), LPoint(50, 50), LPoint(100, 0)});
  LPoint p(50, 50);
  // Span 1 starts and ends at the same place; a division by its length could give NaN here.
  EXPECT_EQ(s.KeepPtOnLine(p, 1), 1);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_LT(p.Distance(LPoint(50, 50)), 1.0);
}

// A spline of four spans, a point on its third span and two splines that
// hold the cut point objects where the cut needs them.
struct SplitScene {
  static constexpr int kSpan = 2;
  SplitScene() {
    pts.Fill(s, {LPoint(0, 0), LPoint(100, 80), LPoint(200, 0), LPoint(300, -60), LPoint(420, 10)});
    at = s.m_aBeziers[kSpan].GetPt(0.37);
    firstCut = pts.Make(-1, -1);
    secondCut = pts.Make(-2, -2);
    // The cut falls in span 2, so the first part needs points 0 to 2 and the cut point after them,
    // four slots. The caller provides the cut points; Split fills the other slots and appends to
    // second.
    first.m_aCtlPts.SetSize(kSpan + 2);
    first.m_aCtlPts[kSpan + 1] = firstCut;
    second.m_aCtlPts.Add(secondCut);
  }
  // Declared before the splines and so destroyed after them, as they hold pointers to the points
  // it made.
  Points pts;
  LSpline s, first, second;
  LPoint at;
  LPoint* firstCut;
  LPoint* secondCut;
};

constexpr int kSpan = SplitScene::kSpan;

TEST(LSplineSplit, BothPartsKeepTheShapeExactly) {
  SplitScene f;
  LSpline &s = f.s, &first = f.first, &second = f.second;
  // Split is given a point and not a parameter, so the parameter is looked up here to map the
  // halves onto the whole span.
  const double tCut = s.m_aBeziers[kSpan].GetT(f.at, 1);
  ASSERT_EQ(s.Split(first, second, f.at), 1);

  ASSERT_EQ(first.m_aCtlPts.GetSize(), kSpan + 2);
  ASSERT_EQ(first.m_aBeziers.GetSize(), kSpan + 1);
  // The parts hold the same point objects as s, not copies, so moving one later affects both
  // splines.
  for (int i = 0; i <= kSpan; ++i) EXPECT_EQ(first.m_aCtlPts[i], s.m_aCtlPts[i]);
  EXPECT_EQ(first.m_aCtlPts[kSpan + 1], f.firstCut);
  ASSERT_EQ(second.m_aCtlPts.GetSize(), 3);
  ASSERT_EQ(second.m_aBeziers.GetSize(), 2);
  EXPECT_EQ(second.m_aCtlPts[0], f.secondCut);
  EXPECT_EQ(second.m_aCtlPts[1], s.m_aCtlPts[3]);
  EXPECT_EQ(second.m_aCtlPts[2], s.m_aCtlPts[4]);

  // The cut points sit where the halves meet, here at the point given.
  EXPECT_POINT_EQ(*f.firstCut, first.m_aBeziers[kSpan].m_ptCtrl[3]);
  EXPECT_POINT_EQ(*f.secondCut, second.m_aBeziers[0].m_ptCtrl[0]);
  EXPECT_LT(f.firstCut->Distance(f.at), 1e-9);

  LBezier& whole = s.m_aBeziers[kSpan];
  // The halves are run at their own pace: for a cut at 0.37, u = 0.5 on the first half is 0.185 on
  // the whole span and on the second half 0.685. Recomputed spans get a tolerance, the copied ones
  // are compared for equality.
  for (int k = 0; k <= 10; ++k) {
    const double u = k / 10.0;
    EXPECT_POINT_NEAR(first.m_aBeziers[kSpan].GetPt(u), whole.GetPt(u * tCut), 1e-9);
    EXPECT_POINT_NEAR(second.m_aBeziers[0].GetPt(u), whole.GetPt(tCut + u * (1 - tCut)), 1e-9);
    for (int i = 0; i < kSpan; ++i)
      EXPECT_POINT_EQ(first.m_aBeziers[i].GetPt(u), s.m_aBeziers[i].GetPt(u));
    EXPECT_POINT_EQ(second.m_aBeziers[1].GetPt(u), s.m_aBeziers[kSpan + 1].GetPt(u));
  }
  // The parts are measurable as they are.
  EXPECT_EQ(first.m_aBeziers[kSpan].m_aSegLen.GetSize(), 6);
  EXPECT_EQ(second.m_aBeziers[1].m_aSegLen.GetSize(), 6);
  EXPECT_NEAR(first.GetLength() + second.GetLength(), s.GetLength(), 0.005 * s.GetLength());
}

TEST(LSplineSplit, OneCutPointMayServeBothParts) {
  SplitScene f;
  f.second.m_aCtlPts[0] = f.firstCut;
  ASSERT_EQ(f.s.Split(f.first, f.second, f.at), 1);
  EXPECT_EQ(f.first.GetLastCtlPt(), f.second.GetFirstCtlPt());
  EXPECT_POINT_EQ(*f.firstCut, f.first.m_aBeziers[kSpan].m_ptCtrl[3]);
}

TEST(LSplineSplit, RefusedWithoutItsPointsOrOffTheSpline) {
  struct Case {
    const char* name;
    void (*prepare)(SplitScene&);
  } cases[] = {
      {"point off the spline", [](SplitScene& f) { f.at = LPoint(200, 300); }},
      {"first too short", [](SplitScene& f) { f.first.m_aCtlPts.SetSize(kSpan + 1); }},
      {"first's slot empty", [](SplitScene& f) { f.first.m_aCtlPts[kSpan + 1] = nullptr; }},
      {"second empty", [](SplitScene& f) { f.second.m_aCtlPts.RemoveAll(); }},
      {"second's slot empty", [](SplitScene& f) { f.second.m_aCtlPts[0] = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitScene f;
    c.prepare(f);
    // Read after prepare, since some cases change the sizes themselves. A refusal has to come
    // before any change: no slot, span or cut point may differ afterwards.
    const int firstSize = f.first.m_aCtlPts.GetSize(), secondSize = f.second.m_aCtlPts.GetSize();
    EXPECT_EQ(f.s.Split(f.first, f.second, f.at), 0);
    EXPECT_EQ(f.first.m_aCtlPts.GetSize(), firstSize);
    EXPECT_EQ(f.second.m_aCtlPts.GetSize(), secondSize);
    EXPECT_EQ(f.first.m_aBeziers.GetSize(), 0);
    EXPECT_EQ(f.second.m_aBeziers.GetSize(), 0);
    EXPECT_POINT_EQ(*f.firstCut, LPoint(-1, -1));
    EXPECT_POINT_EQ(*f.secondCut, LPoint(-2, -2));
  }
}

TEST(LSplineSplit, RefusedIntoItself) {
  SplitScene f;
  const int n = f.s.m_aCtlPts.GetSize();
  // The three splines have to be distinct, since Split reads s while it fills the other two.
  EXPECT_EQ(f.s.Split(f.s, f.second, f.at), 0);
  EXPECT_EQ(f.s.Split(f.first, f.s, f.at), 0);
  EXPECT_EQ(f.s.Split(f.first, f.first, f.at), 0);
  EXPECT_EQ(f.s.m_aCtlPts.GetSize(), n);
  EXPECT_EQ(f.s.m_aBeziers.GetSize(), n - 1);
}

}  // namespace
