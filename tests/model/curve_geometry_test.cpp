// Curve geometry: points and parameters, lengths and boxes (arcs included),
// hit tests of the curve and its handles, dragging, splitting, merging and
// morphing.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LLine.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <support/geometry_asserts.h>
#include <support/graph_support.h>
#include <support/reference_hit_tests.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using quorl::test::CheckGraph;
using quorl::test::Curve;
using quorl::test::Node;

constexpr double kPi = 3.141592653589793;

TEST(CurveGeometry, StraightPointsAndParameters) {
  LLayer layer;
  LCurve* c = Curve(layer, Node(layer, 0, 0), Node(layer, 10, 0));
  EXPECT_POINT_EQ(c->GetPt(0.25), LPoint(2.5, 0, 0));
  EXPECT_POINT_EQ(c->GetPt(1.0), LPoint(10, 0, 0));
  EXPECT_DOUBLE_EQ(c->GetT(LPoint(7, 5), 0), 0.7);
  // Never negative: a foot before the start counts its distance.
  EXPECT_DOUBLE_EQ(c->GetT(LPoint(-3, 0), 0), 0.3);
  EXPECT_DOUBLE_EQ(c->GetLength(), 10.0);
  LPoint* from = nullptr;
  EXPECT_POINT_EQ(c->GetPt(0.5, from), LPoint(5, 0, 0));
  EXPECT_EQ(from, c->m_pStart);
  from = c->m_pEnd;
  EXPECT_POINT_EQ(c->GetPt(0.25, from), LPoint(7.5, 0, 0));
}

TEST(CurveGeometry, RaisedNodesAreMeasuredInThePlane) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0, 30);
  LPoint* b = Node(layer, 100, 0, 30);
  LCurve* line = Curve(layer, a, b);
  EXPECT_DOUBLE_EQ(line->GetT(LPoint(25, 5, 30), 0), 0.25);
  EXPECT_DOUBLE_EQ(line->GetT(LPoint(25, 5, 0), 0), 0.25);

  // Dragging an arc onto its own middle keeps its height.
  LCurve* arc = Curve(layer, a, b, 1, LSize(20, 0, 0));
  const LPoint middle = arc->GetPt(0.5);
  EXPECT_POINT_NEAR(middle, LPoint(50, -20, 30), 1e-9);
  arc->MoveAt(0.5, middle);
  EXPECT_NEAR(arc->m_szStartOffset.cx, 20.0, 1e-9);
}

TEST(CurveGeometry, BezierFromItsEndIsTheSameCurveBackwards) {
  LLayer layer;
  LCurve* c =
      Curve(layer, Node(layer, 0, 0), Node(layer, 90, 30), 2, LSize(20, 40, 0), LSize(-10, 30, 0));
  LPoint* end = c->m_pEnd;
  for (double t : {0.0, 0.3, 0.5, 0.8, 1.0})
    EXPECT_POINT_NEAR(c->GetPt(t, end), c->GetPt(1 - t), 1e-9);
}

// Arcs over the chord (0, 0)-(100, 0) with heights below and beyond half
// the chord: the drawn arc may run more than half a turn.
struct ArcCase {
  const char* name;
  double height;
};
class ArcCurve : public ::testing::TestWithParam<ArcCase> {
 protected:
  void SetUp() override {
    curve = Curve(layer, Node(layer, 0, 0), Node(layer, 100, 0), 1, LSize(GetParam().height, 0, 0));
    arc = LArc(*curve->m_pStart, *curve->m_pEnd, GetParam().height);
  }
  // Dense samples of the circle that the arc test accepts: the drawn arc.
  std::vector<LPoint> DrawnArc() const {
    std::vector<LPoint> samples;
    for (int i = 0; i < 3600; ++i) {
      const double a = 2 * kPi * i / 3600;
      const LPoint q(arc.m_ptCenter.x + arc.m_dRadius * std::cos(a),
                     arc.m_ptCenter.y + arc.m_dRadius * std::sin(a));
      if (arc.IsOnArc(q)) samples.push_back(q);
    }
    return samples;
  }

  LLayer layer;
  LCurve* curve = nullptr;
  LArc arc;
};

TEST_P(ArcCurve, PointsRunAlongTheDrawnArc) {
  for (double t = 0.05; t < 1; t += 0.1) {
    SCOPED_TRACE(t);
    const LPoint p = curve->GetPt(t);
    EXPECT_NEAR(p.Distance(arc.m_ptCenter), arc.m_dRadius, 1e-9);
    EXPECT_TRUE(arc.IsOn(p, 1e-6));
    EXPECT_NEAR(curve->GetT(p, 0), t, 1e-9);
    LPoint* end = curve->m_pEnd;
    EXPECT_POINT_NEAR(curve->GetPt(1 - t, end), p, 1e-9);
  }
  EXPECT_POINT_NEAR(curve->GetPt(1.0), LPoint(100, 0, 0), 1e-9);
}

TEST_P(ArcCurve, LengthIsTheDrawnArcsLength) {
  // Sum of chords of a fine subdivision.
  double length = 0;
  constexpr int kPieces = 20000;
  for (int i = 0; i < kPieces; ++i)
    length += curve->GetPt(static_cast<double>(i) / kPieces)
                  .Distance(curve->GetPt(static_cast<double>(i + 1) / kPieces));
  EXPECT_NEAR(curve->GetLength(), length, 1e-4 * length);
}

TEST_P(ArcCurve, BoundBoxHoldsTheDrawnArcTightly) {
  const LRect box = curve->GetBoundBox();
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (const LPoint& q : DrawnArc()) {
    left = std::min(left, q.x);
    right = std::max(right, q.x);
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
    EXPECT_TRUE(box.left <= q.x + 1e-9 && q.x <= box.right + 1e-9 && box.top <= q.y + 1e-9 &&
                q.y <= box.bottom + 1e-9);
  }
  EXPECT_NEAR(box.left, std::min(left, 0.0), 0.2);
  EXPECT_NEAR(box.right, std::max(right, 100.0), 0.2);
  EXPECT_NEAR(box.top, top, 0.2);
  EXPECT_NEAR(box.bottom, bottom, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Heights, ArcCurve,
                         ::testing::Values(ArcCase{"shallow", 10},
                                           ArcCase{"shallow_other_side", -20},
                                           ArcCase{"half_turn", 50}, ArcCase{"most_of_a_turn", 90},
                                           ArcCase{"most_of_a_turn_other_side", -150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurveGeometry, ArcOfZeroHeightIsItsChord) {
  LLayer layer;
  LCurve* c = Curve(layer, Node(layer, 0, 0), Node(layer, 10, 0), 1, LSize(0, 0, 0));
  EXPECT_POINT_NEAR(c->GetPt(0.5), LPoint(5, 0, 0), 1e-12);
  EXPECT_DOUBLE_EQ(c->GetLength(), 10.0);
  EXPECT_DOUBLE_EQ(c->GetT(LPoint(4, 3), 0), 0.4);
  EXPECT_EQ(c->IsOn(LPoint(5, 0.5), 1.0), 1);
}

TEST(CurveGeometry, BoundBoxOfMissingNodesIsEmptyAndOfABezierHoldsItsHandles) {
  LLayer layer;
  LCurve loose;
  EXPECT_EQ(loose.GetBoundBox().IsRectNull(), 1);
  EXPECT_EQ(loose.IsOn(LPoint(0, 0), 10), 0);
  LCurve* c =
      Curve(layer, Node(layer, 10, 0), Node(layer, 0, 0), 2, LSize(5, -20, 0), LSize(0, 7, 0));
  const LRect box = c->GetBoundBox();
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, -20);
  EXPECT_EQ(box.right, 15);
  EXPECT_EQ(box.bottom, 7);
}

// The hit test answers exactly as the value objects' own tests do, for
// every style, on random curves and cursors near them; so does the layer's.
TEST(CurveGeometry, IsOnAgreesWithTheValueObjects) {
  LLayer layer;
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> coord(-200, 200), offset(-80, 80), tol(0.2, 6);
  for (int i = 0; i < 3000; ++i) {
    LPoint* a = Node(layer, coord(rng), coord(rng));
    LPoint* b = Node(layer, coord(rng), coord(rng));
    LCurve* c = Curve(layer, a, b, i % 3, LSize(offset(rng), offset(rng), 0),
                      LSize(offset(rng), offset(rng), 0));
    for (int k = 0; k < 8; ++k) {
      // Cursors near the curve: a point on it, pushed a little.
      const LPoint on = c->GetPt((k + 0.5) / 8);
      const LPoint p(on.x + offset(rng) / 10, on.y + offset(rng) / 10);
      const double d = tol(rng);
      ASSERT_EQ(c->IsOn(p, d), quorl::test::ReferenceIsOn(*c, p, d))
          << "curve " << i << " cursor " << k;
    }
  }
  for (int k = 0; k < 500; ++k) {
    const LPoint p(coord(rng), coord(rng));
    ASSERT_EQ(layer.IsOnLine(p, 2.0), quorl::test::ReferenceIsOnLine(layer, p, 2.0))
        << "cursor " << k;
  }
}

TEST(CurveGeometry, IsOnDirectTestsTheHandleTipsInThePlane) {
  LLayer layer;
  LCurve* c =
      Curve(layer, Node(layer, 0, 0), Node(layer, 100, 0), 2, LSize(20, 20, 0), LSize(-20, 20, 0));
  const LPoint endTip(80, 20, 50);  // height does not count
  EXPECT_EQ(c->IsOnDirect(endTip, 1.0, c->m_pStart), nullptr);
  EXPECT_EQ(c->IsOnDirect(endTip, 1.0, nullptr), c->m_pEnd);
  EXPECT_EQ(c->IsOnDirect(endTip, 1.0, c->m_pEnd), c->m_pEnd);
  EXPECT_EQ(c->IsOnDirect(LPoint(20, 21), 1.0, nullptr), c->m_pStart);
  LPoint stray(0, 0);
  EXPECT_EQ(c->IsOnDirect(LPoint(20, 20), 1.0, &stray), nullptr);
  c->SetStyle(0);
  EXPECT_EQ(c->IsOnDirect(LPoint(20, 20), 100.0, nullptr), nullptr);
}

TEST(CurveGeometry, MoveAtOfALineMovesBothNodesAndRelistsIt) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LCurve* c = Curve(layer, a, b);
  Curve(layer, a, Node(layer, 0, -10));
  Curve(layer, Node(layer, 20, 0), b);
  c->MoveAt(0.5, LPoint(5, 4));
  EXPECT_POINT_EQ(LPoint(*a), LPoint(0, 4, 0));
  EXPECT_POINT_EQ(LPoint(*b), LPoint(10, 4, 0));
  EXPECT_EQ(a->m_aLines[1], c);
  EXPECT_EQ(b->m_aLines[1], c);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(CurveGeometry, MoveAtReshapesArcsAndBeziersThroughThePoint) {
  LLayer layer;
  LCurve* arc = Curve(layer, Node(layer, 0, 0), Node(layer, 100, 0), 1, LSize(10, 0, 0));
  arc->MoveAt(0.5, LPoint(50, 30));
  EXPECT_TRUE(
      LArc(*arc->m_pStart, *arc->m_pEnd, arc->m_szStartOffset.cx).IsOn(LPoint(50, 30), 1e-6));
  LCurve* bezier =
      Curve(layer, Node(layer, 0, 100), Node(layer, 90, 100), 2, LSize(30, 0, 0), LSize(-30, 0, 0));
  bezier->MoveAt(0.5, LPoint(45, 130));
  EXPECT_POINT_NEAR(bezier->GetPt(0.5), LPoint(45, 130, 0), 1e-9);
  // At an end the drag has nothing to move.
  const LSize before = bezier->m_szStartOffset;
  bezier->MoveAt(0.0, LPoint(0, 0));
  EXPECT_TRUE(bezier->m_szStartOffset == before);
}

// Splitting a curve of each style at a node on it keeps the shape, links
// the halves (but for a straight cut) and keeps regions closed.
class Split : public ::testing::TestWithParam<int> {};

TEST_P(Split, HalvesTraceTheWholeAndJoinTheRegion) {
  LLayer layer;
  const int style = GetParam();
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  LPoint* c = Node(layer, 50, 80);
  LCurve* bottom =
      Curve(layer, a, b, style, style == 1 ? LSize(15, 0, 0) : LSize(30, 20, 0), LSize(-30, 20, 0));
  Curve(layer, b, c);
  Curve(layer, c, a);
  auto* region = new LRgn(&layer, 1);
  ASSERT_EQ(region->AddBorderLine(bottom), 1);
  ASSERT_EQ(region->IsBorderValid(), 1);
  // A neighbour at the old end is handed over to the second half.
  LPoint* e = Node(layer, 150, 50);
  LCurve* beyond = Curve(layer, b, e, 2, LSize(20, 0, 0), LSize(0, -20, 0));
  if (style != 0) {
    ASSERT_EQ(bottom->SetEndLine(beyond), 1);
  }
  // Points inside the two halves (an arc's test leaves its ends out).
  std::vector<LPoint> before;
  for (int i = 1; i < 20; i += 2) before.push_back(bottom->GetPt(i / 20.0));
  auto* m = new LPoint(&layer, bottom->GetPt(0.5));

  LCurve* second = bottom->Split(m);

  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetStyle(), style);
  EXPECT_EQ(bottom->m_pEnd, m);
  EXPECT_EQ(second->m_pStart, m);
  EXPECT_EQ(second->m_pEnd, b);
  EXPECT_EQ(bottom->m_pEndLine, style == 0 ? nullptr : second);
  EXPECT_EQ(second->m_pStartLine, style == 0 ? nullptr : bottom);
  EXPECT_EQ(second->m_pEndLine, style == 0 ? nullptr : beyond);
  if (style != 0) {
    EXPECT_EQ(beyond->m_pStartLine, second);
  }
  EXPECT_EQ(region->RefCount(), 4);
  EXPECT_EQ(region->IsBorderValid(), 1);
  EXPECT_GE(second->m_aRgns.Find(region), 0);
  EXPECT_EQ(CheckGraph(layer), "");
  // Every old point lies on one of the halves.
  for (const LPoint& p : before)
    EXPECT_TRUE(bottom->IsOn(p, 0.6) || second->IsOn(p, 0.6)) << quorl::test::Describe(p);
}

INSTANTIATE_TEST_SUITE_P(Styles, Split, ::testing::Values(0, 1, 2));

TEST(CurveGeometry, SplitRefusesItsOwnEnds) {
  LLayer layer;
  LCurve* c = Curve(layer, Node(layer, 0, 0), Node(layer, 10, 0));
  EXPECT_EQ(c->Split(c->m_pEnd), nullptr);
  EXPECT_EQ(c->Split(nullptr), nullptr);
  EXPECT_EQ(layer.m_aCurves.GetSize(), 1);
}

TEST(CurveGeometry, CoalitionKeepsTheOuterHandlesAndTakesTheFarNeighbour) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  LPoint* c = Node(layer, 200, 0);
  LPoint* d = Node(layer, 300, 0);
  LCurve* first = Curve(layer, a, b, 2, LSize(0, 30, 0), LSize(-20, 0, 0));
  // second runs from c back to b.
  LCurve* second = Curve(layer, c, b, 2, LSize(0, 40, 0), LSize(20, 0, 0));
  LCurve* third = Curve(layer, c, d, 2, LSize(10, 0, 0), LSize(-10, 0, 0));
  ASSERT_EQ(first->SetEndLine(second), 1);
  ASSERT_EQ(third->SetStartLine(second), 1);
  const LSize farHandle = second->m_szStartOffset;
  ASSERT_EQ(first->Coalition(second), 1);
  EXPECT_EQ(first->m_pEnd, c);
  EXPECT_EQ(first->m_pEndLine, third);
  EXPECT_EQ(third->m_pStartLine, first);
  EXPECT_POINT_EQ(LPoint(first->m_szStartOffset), LPoint(0, 30, 0));
  // c's handle on the merged curve continues smoothly into third.
  EXPECT_NEAR(first->m_szEndOffset.Length(), farHandle.Length(), 1e-9);
  EXPECT_NEAR(first->m_szEndOffset.Angle(third->m_szStartOffset), kPi, 1e-6);
  // second is left for the caller, no longer linked to either.
  EXPECT_EQ(second->m_pStartLine, nullptr);
  EXPECT_EQ(second->m_pEndLine, nullptr);
  // Released, it takes b, which nothing else uses, along.
  layer.Release(second);
  EXPECT_EQ(layer.FindPtr(b), -1);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(CurveGeometry, ReleasingAJointNodeLeavesTheOuterHandlesAsTheyWere) {
  // A smooth chain z -> a -> b; the node between a and b goes. Either curve
  // at that node may be the one that absorbs the other.
  for (bool bListedFirst : {false, true}) {
    SCOPED_TRACE(bListedFirst);
    LLayer layer;
    LPoint* n0 = Node(layer, -100, 0);
    LPoint* n1 = Node(layer, 0, 0);
    LPoint* n2 = Node(layer, 100, 0);
    LPoint* n3 = Node(layer, 200, 0);
    LCurve* b =
        bListedFirst ? Curve(layer, n2, n3, 2, LSize(30, 20, 0), LSize(-30, 10, 0)) : nullptr;
    LCurve* a = Curve(layer, n1, n2, 2, LSize(30, -20, 0), LSize(-30, -20, 0));
    if (!b) b = Curve(layer, n2, n3, 2, LSize(30, 20, 0), LSize(-30, 10, 0));
    LCurve* z = Curve(layer, n0, n1, 2, LSize(40, 0, 0), LSize(-30, 20, 0));
    ASSERT_EQ(z->SetEndLine(a), 1);
    ASSERT_EQ(a->SetEndLine(b), 1);
    const LSize zHandle = z->m_szEndOffset;
    const LSize aOuter = a->m_szStartOffset;
    const LSize bOuter = b->m_szEndOffset;
    ASSERT_EQ(layer.Release(n2), 1);
    ASSERT_EQ(layer.m_aCurves.GetSize(), 2);
    const LCurve* merged = layer.m_aCurves[0] == z ? layer.m_aCurves[1] : layer.m_aCurves[0];
    EXPECT_POINT_EQ(LPoint(z->m_szEndOffset), LPoint(zHandle));
    EXPECT_EQ(z->m_pEndLine, merged);
    EXPECT_EQ(merged->GetLine(n1), z);
    EXPECT_POINT_NEAR(LPoint(merged->GetOffset(n1)), LPoint(aOuter), 1e-12);
    EXPECT_POINT_NEAR(LPoint(merged->GetOffset(n3)), LPoint(bOuter), 1e-12);
    EXPECT_EQ(CheckGraph(layer), "");
  }
}

TEST(CurveGeometry, CoalitionRefusalsChangeNothing) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  LCurve* over = Curve(layer, a, b, 2, LSize(10, 10, 0), LSize(-10, 10, 0));
  LCurve* under = Curve(layer, b, a, 1, LSize(5, 0, 0));
  LCurve* apart = Curve(layer, Node(layer, 0, 50), Node(layer, 100, 50), 0);
  for (LCurve* other : {under, apart}) {
    EXPECT_EQ(apart->Coalition(over), 0);
    EXPECT_EQ(over->Coalition(other), 0);
  }
  EXPECT_EQ(apart->GetStyle(), 0);
  EXPECT_EQ(over->m_pEnd, b);
  EXPECT_POINT_EQ(LPoint(over->m_szStartOffset), LPoint(10, 10, 0));
}

TEST(CurveGeometry, MorphTurnsTheHandleWithTheEditedOne) {
  LLayer layer;
  // The reference curve's start direction point D1 is (0, 0); the edited
  // handle's old tip D2 is (10, 0) and its new tip (0, 20): a quarter turn
  // counter-clockwise about D1 and twice the length.
  LPoint* o = Node(layer, -10, 0);
  LCurve* before = Curve(layer, o, Node(layer, -10, 50), 2, LSize(10, 0, 0), LSize(0, 0, 0));
  LCurve* edited = Curve(layer, o, Node(layer, -10, 60), 2, LSize(20, 0, 0), LSize(0, 0, 0));
  LPoint* s = Node(layer, 0, -5);
  LCurve* follower = Curve(layer, s, Node(layer, 40, 40), 2, LSize(5, 5, 0), LSize(0, 0, 0));
  const LPoint newTip(0, 20);
  EXPECT_EQ(follower->Morph(before, edited, &newTip, nullptr), 1);
  // The follower's tip (5, 0) turns a quarter about D1 to (0, 5) and
  // doubles its distance: (0, 10).
  EXPECT_POINT_NEAR(*s + follower->m_szStartOffset, LPoint(0, 10, 0), 1e-9);
}

TEST(CurveGeometry, MorphSkipsAnEndWhoseReferencesCoincide) {
  LLayer layer;
  LPoint* o = Node(layer, 0, 0);
  LCurve* c1 = Curve(layer, o, Node(layer, 50, 50), 2, LSize(10, 0, 0), LSize(0, 0, 0));
  LPoint* s = Node(layer, 0, -5);
  LCurve* follower = Curve(layer, s, Node(layer, 40, 40), 2, LSize(5, 5, 0), LSize(0, 0, 0));
  const LPoint newTip(0, 20);
  EXPECT_EQ(follower->Morph(c1, c1, &newTip, &newTip), 1);
  EXPECT_POINT_EQ(LPoint(follower->m_szStartOffset), LPoint(5, 5, 0));
  EXPECT_POINT_EQ(LPoint(follower->m_szEndOffset), LPoint(0, 0, 0));
}

}  // namespace
