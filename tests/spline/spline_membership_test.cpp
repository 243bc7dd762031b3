// Control points, attached points and regions of a spline; the points that
// link two splines.
#include "spline_fixture.h"

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

namespace {

using spline_test::DistanceToSpline;
using spline_test::Points;

// The points go straight into m_aCtlPts with no Build, so these lookups have to work from the list
// of pointers alone, on an empty spline too.
TEST(LSplineMembership, ControlPointLookups) {
  Points pts;
  LSpline s;
  EXPECT_EQ(s.GetFirstCtlPt(), nullptr);
  EXPECT_EQ(s.GetLastCtlPt(), nullptr);
  EXPECT_EQ(s.GetLastCtlPtIndex(), -1);
  LPoint* a = pts.Make(0, 0);
  LPoint* b = pts.Make(10, 0);
  LPoint* c = pts.Make(20, 5);
  s.m_aCtlPts.Add(a);
  s.m_aCtlPts.Add(b);
  s.m_aCtlPts.Add(a);  // a spline may pass a point twice
  s.m_aCtlPts.Add(c);
  EXPECT_EQ(s.GetFirstCtlPt(), a);
  EXPECT_EQ(s.GetLastCtlPt(), c);
  EXPECT_EQ(s.GetLastCtlPtIndex(), 3);
  // a sits at indexes 0 and 2; the lookup gives the earlier one.
  EXPECT_EQ(s.GetCtlPtIndex(a), 0);
  EXPECT_EQ(s.GetCtlPtIndex(pts.Make(0, 0)), -1);  // by pointer, not position
  EXPECT_EQ(s.RefCountByCtlPt(), 4);
  EXPECT_EQ(s.PtTypeOnLine(b), 0u);

  // One call drops both entries of a, taking the count from 4 to 2, so the result 1 means "found",
  // not the number removed.
  EXPECT_EQ(s.UnAssocWithCtlPt(a), 1);
  EXPECT_EQ(s.RefCountByCtlPt(), 2);
  EXPECT_EQ(s.IsCtlPoint(a), 0);
  EXPECT_EQ(s.UnAssocWithCtlPt(a), 0);
  EXPECT_EQ(s.GetFirstCtlPt(), b);
}

TEST(LSplineMembership, RegionsAreListedNotOwned) {
  LSpline s;
  // Made-up addresses with no object behind them: the list calls may compare these pointers but
  // must not follow them.
  LRgn* r1 = reinterpret_cast<LRgn*>(0x1000);
  LRgn* r2 = reinterpret_cast<LRgn*>(0x2000);
  s.m_aRgns.Add(r1);
  s.m_aRgns.Add(r2);
  s.m_aRgns.Add(r1);
  EXPECT_EQ(s.RefCountByRgn(), 3);
  EXPECT_EQ(s.UnAssocWithRgn(r1), 1);  // the first occurrence only
  // An ASSERT, because the indexing below needs two entries. Removing the first r1 from r1, r2, r1
  // keeps the rest in order: r2, r1.
  ASSERT_EQ(s.RefCountByRgn(), 2);
  EXPECT_EQ(s.m_aRgns[0], r2);
  EXPECT_EQ(s.m_aRgns[1], r1);
  EXPECT_EQ(s.UnAssocWithRgn(reinterpret_cast<LRgn*>(0x3000)), 0);
}

TEST(LSplineMembership, AssignmentTakesPointsAndOffsetsOnly) {
  Points pts;
  LSpline from, to;
  pts.Fill(from, {LPoint(0, 0), LPoint(50, 20), LPoint(90, 0)});
  from.m_szStart = LSize(1, 2, 3);
  from.m_szEnd = LSize(4, 5, 6);
  from.AddAttachPoint(pts.Make(50, 25));
  LPoint* kept = pts.Make(1, 1);
  // Each side gets a different attached point, so that a copied, merged or cleared list would show
  // in the checks at the end.
  to.AddAttachPoint(kept);
  to = from;
  ASSERT_EQ(to.RefCountByCtlPt(), 3);
  // The pointers themselves are equal: both splines now share the same nodes, and moving one
  // affects the next Build of either.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(to.m_aCtlPts[i], from.m_aCtlPts[i]);
  EXPECT_TRUE(to.m_szStart == from.m_szStart);
  EXPECT_TRUE(to.m_szEnd == from.m_szEnd);
  EXPECT_EQ(to.m_aBeziers.GetSize(), 0);  // not rebuilt
  ASSERT_EQ(to.RefCountByAttachPt(), 1);
  EXPECT_EQ(to.m_aAttachPts[0], kept);
}

TEST(LSplineAttach, AttachingNamesTheSpline) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 0)});
  LPoint* p = pts.Make(30, 0);
  EXPECT_EQ(s.AddAttachPoint(p), 1);
  EXPECT_EQ(p->m_pSpline, &s);
  EXPECT_EQ(s.IsAttPoint(p), 1);
  EXPECT_EQ(s.PtTypeOnLine(p), 1u);
  EXPECT_EQ(s.AddAttachPoint(p), 1);  // again: still listed once
  EXPECT_EQ(s.RefCountByAttachPt(), 1);
  EXPECT_EQ(s.GetAttachPtIndex(p), 0);

  EXPECT_EQ(s.AddAttachPoint(nullptr), 0);
  EXPECT_EQ(s.AddAttachPoint(s.m_aCtlPts[0]), 0);  // a control point cannot follow itself
  EXPECT_EQ(s.m_aCtlPts[0]->m_pSpline, nullptr);
  // The three results seen in these tests are 0 for a control point, 1 for an attached point and 2
  // for neither.
  EXPECT_EQ(s.PtTypeOnLine(pts.Make(1, 1)), 2u);

  EXPECT_EQ(s.UnAssocWithAttachPt(p), 1);
  EXPECT_EQ(p->m_pSpline, nullptr);
  EXPECT_EQ(s.IsAttPoint(p), 0);
  EXPECT_EQ(s.UnAssocWithAttachPt(p), 0);
}

// A point has a single m_pSpline, so the second attach redirects it while the first spline's list
// still holds it. IsAttPoint therefore needs more than a list entry: the index is 0, yet the
// answer is no.
TEST(LSplineAttach, APointListedButAttachedElsewhereIsNotAttachedHere) {
  Points pts;
  LSpline s, other;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 0)});
  pts.Fill(other, {LPoint(0, 50), LPoint(100, 50)});
  LPoint* p = pts.Make(40, 0);
  s.AddAttachPoint(p);
  other.AddAttachPoint(p);
  EXPECT_EQ(s.GetAttachPtIndex(p), 0);
  EXPECT_EQ(s.IsAttPoint(p), 0);
  EXPECT_EQ(other.IsAttPoint(p), 1);
  // Reshaping the first spline leaves the point to the spline it follows.
  s.m_aCtlPts[1]->x = 300;
  s.Build();
  // If p still followed s, its fraction 0.4 of the length would carry it from x = 40 to 120.
  s.AdjAttachPts();
  EXPECT_POINT_EQ(*p, LPoint(40, 0));
  // Letting go of it here leaves its link to the other spline alone.
  EXPECT_EQ(s.UnAssocWithAttachPt(p), 1);
  EXPECT_EQ(p->m_pSpline, &other);
}

// Attached points keep their fraction of the length and their distance.
TEST(LSplineAttach, AttachedPointsFollowAReshapedSpline) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 0)});
  LPoint* on = pts.Make(30, 0);
  LPoint* beside = pts.Make(70, 10);
  s.AddAttachPoint(on);
  s.AddAttachPoint(beside);

  s.AdjAttachPts();  // nothing changed: nothing moves
  EXPECT_POINT_NEAR(*on, LPoint(30, 0), 1e-6);
  EXPECT_POINT_NEAR(*beside, LPoint(70, 10), 1e-6);

  // The length doubles from 100 to 200: fraction 0.3 moves to x = 60 and 0.7 to 140, where the
  // offset of 10 is kept.
  s.m_aCtlPts[1]->x = 200;
  s.Build();
  s.AdjAttachPts();
  EXPECT_POINT_NEAR(*on, LPoint(60, 0), 0.05);
  EXPECT_POINT_NEAR(*beside, LPoint(140, 10), 0.05);
}

TEST(LSplineAttach, APointOnACurvedSplineStaysOnIt) {
  Points pts;
  LSpline s;
  pts.Fill(s, {LPoint(0, 0), LPoint(100, 80), LPoint(200, 0)});
  LPoint* p = pts.Make(0, 0, 7);
  *p = s.m_aBeziers[1].GetPt(0.4);
  // The assignment from the curve also overwrote z, so the height is set again.
  p->z = 7;
  const LPoint start = *p;
  s.AddAttachPoint(p);
  s.AdjAttachPts();
  EXPECT_LT(p->Distance(start), 1e-6);

  s.m_aCtlPts[1]->y = 140;
  s.Build();
  s.AdjAttachPts();
  // Distance counts heights, so the probe is put at z = 0, level with the curve; at z = 7 it could
  // never come within 0.05.
  EXPECT_LT(DistanceToSpline(s, LPoint(p->x, p->y, 0)), 0.05);
  EXPECT_EQ(p->z, 7);  // its own height
  EXPECT_GT(p->Distance(start), 10);
}

TEST(LSplineAttach, APointAttachedToAnUnfinishedSplineIsPlacedLater) {
  Points pts;
  LSpline s;
  s.AddCtlPoint(pts.Make(0, 0));
  LPoint* p = pts.Make(25, 0);
  EXPECT_EQ(s.AddAttachPoint(p), 1);
  // A single control point gives no length to take a fraction of, so the point must stay where it
  // is.
  s.AdjAttachPts();
  EXPECT_POINT_EQ(*p, LPoint(25, 0));
  s.AddCtlPoint(pts.Make(100, 0));
  s.AdjAttachPts();  // the point's position is taken now
  EXPECT_POINT_NEAR(*p, LPoint(25, 0), 1e-6);
  // The fraction taken above is 25 / 100 = 0.25, which on a length of 50 gives x = 12.5.
  s.m_aCtlPts[1]->x = 50;
  s.Build();
  s.AdjAttachPts();
  EXPECT_POINT_NEAR(*p, LPoint(12.5, 0), 0.05);
}

TEST(LSplineCrossPoint, FindsLinkingPointsInOrder) {
  Points pts;
  LSpline a, b;
  LPoint* shared = pts.Make(50, 50);
  LPoint* ownA = pts.Make(0, 0);
  LPoint* ownB = pts.Make(100, 0);
  a.m_aCtlPts.Add(ownA);
  a.m_aCtlPts.Add(shared);
  b.m_aCtlPts.Add(shared);
  b.m_aCtlPts.Add(ownB);

  LPoint* found = nullptr;
  // Starts at a value the search is not expected to give, so the 0 below shows that it was
  // written.
  unsigned code = 7;
  ASSERT_EQ(a.FindCrossPt(&b, &found, &code), 1);
  EXPECT_EQ(found, shared);
  EXPECT_EQ(code, 0u);
  // The point already known is passed over: nothing else links them.
  EXPECT_EQ(a.FindCrossPt(&b, &found, &code), 0);
  EXPECT_EQ(found, shared);
  EXPECT_EQ(code, 0u);

  // Attachments come before shared control points.
  ownB->m_pSpline = &a;
  // found is also an input, naming the point to pass over; null starts a fresh search.
  found = nullptr;
  ASSERT_EQ(a.FindCrossPt(&b, &found, &code), 1);
  EXPECT_EQ(found, ownB);
  // The high half is set when a control point of b is attached to a; the low half, as below, when
  // one of a is attached to b.
  EXPECT_EQ(code, 0x10000u);
  // ownB's link stays set, so two attachments now qualify, and the calling spline's own control
  // point comes first.
  ownA->m_pSpline = &b;
  found = nullptr;
  ASSERT_EQ(a.FindCrossPt(&b, &found, &code), 1);
  EXPECT_EQ(found, ownA);
  EXPECT_EQ(code, 1u);
}

}  // namespace
