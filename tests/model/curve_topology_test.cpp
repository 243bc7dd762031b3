// Curves: styles and the conversion of their offsets, nodes, smooth links
// with their refusals and corner turning, smoothing, the spline refit of
// linked chains, shape saving and unlinking.
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LSpline.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <support/geometry_asserts.h>
#include <support/graph_support.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using quorl::test::CheckGraph;
using quorl::test::Curve;
using quorl::test::Node;

constexpr double kCornerTurn = 3.141592653589793 / 13;

LPoint Tip(const LPoint& node, const LSize& offset) { return node + offset; }

TEST(LCurve, NewCurveDefaultsAndRegistration) {
  LLayer layer;
  auto* c = new LCurve(&layer, 2);
  LCurve loose;
  EXPECT_EQ(layer.m_aCurves[0], c);
  EXPECT_EQ(c->m_pLayer, &layer);
  EXPECT_EQ(c->GetStyle(), 2);
  EXPECT_EQ(loose.GetStyle(), 0);
  EXPECT_EQ(loose.m_pLayer, nullptr);
  EXPECT_EQ(loose.m_dAlpha, 1.0);
  EXPECT_EQ(loose.m_dWidth, 1.0);
  EXPECT_EQ(loose.m_wStipple, 0xFFFF);
  EXPECT_EQ(loose.m_nStippleFactor, 1);
  EXPECT_EQ(loose.m_crColor, 0u);
  EXPECT_EQ(loose.m_bShapeSaved, 0);
  EXPECT_EQ(loose.m_aRgns.m_bAutoDelete, 0);
}

TEST(LCurve, AssignmentCopiesStyleAndOffsetsOnly) {
  LLayer layer;
  LCurve* c =
      Curve(layer, Node(layer, 0, 0), Node(layer, 10, 0), 2, LSize(1, 2, 3), LSize(4, 5, 6));
  c->m_crColor = 77;
  LCurve copy;
  copy = *c;
  EXPECT_EQ(copy.GetStyle(), 2);
  EXPECT_POINT_EQ(LPoint(copy.m_szEndOffset), LPoint(4, 5, 6));
  EXPECT_EQ(copy.m_pStart, nullptr);
  EXPECT_EQ(copy.m_crColor, 0u);
}

TEST(LCurve, SetStyleConvertsOffsets) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 30, 0);
  LCurve* c = Curve(layer, a, b);
  EXPECT_EQ(c->SetStyle(0), 0);
  ASSERT_EQ(c->SetStyle(2), 1);
  EXPECT_POINT_NEAR(LPoint(c->m_szStartOffset), LPoint(10, 0, 0), 1e-12);
  EXPECT_POINT_NEAR(LPoint(c->m_szEndOffset), LPoint(-10, 0, 0), 1e-12);
}

TEST(LCurve, SetStyleFromLineToArcToBezier) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 60, 0);
  LCurve* c = Curve(layer, a, b);
  ASSERT_EQ(c->SetStyle(1), 1);
  EXPECT_DOUBLE_EQ(c->m_szStartOffset.cx, 10.0);
  const LPoint startDirect = c->GetStartDirect();
  const LPoint endDirect = c->GetEndDirect();
  ASSERT_EQ(c->SetStyle(2), 1);
  // Handles of a third of the chord, each towards the arc's direction point.
  EXPECT_NEAR(c->m_szStartOffset.Length(), 20.0, 1e-9);
  EXPECT_NEAR(c->m_szEndOffset.Length(), 20.0, 1e-9);
  EXPECT_NEAR(c->m_szStartOffset.Angle(startDirect - *a), 0.0, 1e-6);
  EXPECT_NEAR(c->m_szEndOffset.Angle(endDirect - *b), 0.0, 1e-6);
  // The arc's direction points lie on its tangents: at right angles to
  // the radius through each end.
  const LArc arc(*a, *b, 10.0);
  EXPECT_NEAR((startDirect - *a).Angle(*a - arc.m_ptCenter), 3.141592653589793 / 2, 1e-9);
}

// Arcs over the chord (0, 0)-(100, 0) bulging to either side, less and more
// than half a turn, in the plane and between raised nodes.
struct ArcDirectCase {
  const char* name;
  double height;
  double z;
};
class ArcDirect : public ::testing::TestWithParam<ArcDirectCase> {};

TEST_P(ArcDirect, DirectionPointsFollowTheArcAwayFromEachEnd) {
  LLayer layer;
  const double z = GetParam().z;
  LCurve* c =
      Curve(layer, Node(layer, 0, 0, z), Node(layer, 100, 0, z), 1, LSize(GetParam().height, 0, 0));
  // Each direction point lies along the arc's tangent, on the side of the
  // arc's first step away from that end, in the arc's plane.
  const struct {
    LPoint direct;
    const LPoint* end;
    double stepT;
  } ends[] = {{c->GetStartDirect(), c->m_pStart, 1e-4}, {c->GetEndDirect(), c->m_pEnd, 1 - 1e-4}};
  for (const auto& e : ends) {
    const LSize toDirect = e.direct - *e.end;
    const LSize firstStep = c->GetPt(e.stepT) - *e.end;
    EXPECT_NEAR(toDirect.Length(), 100.0, 1e-9);
    EXPECT_NEAR(toDirect.Angle(firstStep), 0.0, 1e-3);
    EXPECT_EQ(e.direct.z, z);
  }
  // As a Bezier it keeps bulging to the same side.
  const LPoint arcMiddle = c->GetPt(0.5);
  ASSERT_EQ(c->SetStyle(2), 1);
  EXPECT_GT(c->GetPt(0.5).y * arcMiddle.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, ArcDirect,
                         ::testing::Values(ArcDirectCase{"right", 20, 0},
                                           ArcDirectCase{"left", -20, 0},
                                           ArcDirectCase{"right_most_of_a_turn", 80, 0},
                                           ArcDirectCase{"left_most_of_a_turn", -80, 0},
                                           ArcDirectCase{"right_raised", 20, 30},
                                           ArcDirectCase{"left_raised", -20, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LCurve, SetStartPointRelinksAndDropsAnOrphanedNode) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LPoint* other = Node(layer, 0, 10);
  LCurve* c = Curve(layer, a, b);
  c->SetStartPoint(other);
  EXPECT_EQ(c->m_pStart, other);
  EXPECT_EQ(other->RefCount(), 1);
  EXPECT_EQ(layer.FindPtr(a), -1);  // a lost its last curve and was deleted
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(LCurve, OtherPointAndOffsetOfAPointThatIsNoEnd) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LPoint stray(3, 3);
  LCurve* c = Curve(layer, a, b, 2, LSize(1, 0, 0), LSize(-2, 0, 0));
  EXPECT_EQ(c->GetOtherPoint(a), b);
  EXPECT_EQ(c->GetOtherPoint(&stray), nullptr);
  EXPECT_POINT_EQ(LPoint(c->GetOffset(&stray)), LPoint(-2, 0, 0));
  EXPECT_EQ(c->SetOffset(&stray, LSize(9, 9, 9)), 0);
  EXPECT_POINT_EQ(LPoint(c->m_szEndOffset), LPoint(-2, 0, 0));
  EXPECT_EQ(c->Smooth(&stray), 0);
  EXPECT_EQ(c->SetLine(&stray, nullptr), 0);
}

class Joint : public ::testing::Test {
 protected:
  // Two Beziers meeting at b, and a straight line and an arc meeting at e.
  void SetUp() override {
    a = Node(layer, 0, 0);
    b = Node(layer, 100, 0);
    c = Node(layer, 200, 0);
    left = Curve(layer, a, b, 2, LSize(30, 30, 0), LSize(-30, 10, 0));
    right = Curve(layer, b, c, 2, LSize(40, 0, 0), LSize(-30, 30, 0));
    d = Node(layer, 0, 100);
    e = Node(layer, 100, 100);
    f = Node(layer, 200, 100);
    line = Curve(layer, d, e);
    arc = Curve(layer, e, f, 1, LSize(10, 0, 0));
  }

  LLayer layer;
  LPoint *a, *b, *c, *d, *e, *f;
  LCurve *left, *right, *line, *arc;
};

TEST_F(Joint, LinkingSmoothsTheHandleAndLinksBothWays) {
  ASSERT_EQ(left->SetEndLine(right), 1);
  EXPECT_EQ(left->m_pEndLine, right);
  EXPECT_EQ(right->m_pStartLine, left);
  // left's handle at b keeps its length and turns opposite to right's.
  EXPECT_NEAR(left->m_szEndOffset.Length(), std::hypot(30.0, 10.0), 1e-9);
  EXPECT_NEAR(left->m_szEndOffset.cy, 0.0, 1e-9);
  EXPECT_LT(left->m_szEndOffset.cx, 0.0);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST_F(Joint, LinkRefusalsChangeNothing) {
  struct Refusal {
    const char* name;
    LCurve* curve;
    bool atStart;
    LCurve* with;
  };
  ASSERT_EQ(left->SetEndLine(right), 1);
  const Refusal cases[] = {
      {"the current neighbour", left, false, right},
      {"a curve that does not meet there", left, true, right},
      {"a straight line and an arc", line, false, arc},
      {"itself", left, true, left},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.name);
    const LSize startBefore = r.curve->m_szStartOffset, endBefore = r.curve->m_szEndOffset;
    LCurve* const linksBefore[] = {r.curve->m_pStartLine, r.curve->m_pEndLine};
    EXPECT_EQ(r.atStart ? r.curve->SetStartLine(r.with) : r.curve->SetEndLine(r.with), 0);
    EXPECT_TRUE(r.curve->m_szStartOffset == startBefore);
    EXPECT_TRUE(r.curve->m_szEndOffset == endBefore);
    EXPECT_EQ(r.curve->m_pStartLine, linksBefore[0]);
    EXPECT_EQ(r.curve->m_pEndLine, linksBefore[1]);
  }
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST_F(Joint, BreakingALinkTurnsOnlyThisCurvesHandleByAThirteenthOfPi) {
  ASSERT_EQ(right->SetStartLine(left), 1);
  const LSize rightHandle = right->m_szStartOffset;
  const LSize leftHandle = left->m_szEndOffset;
  ASSERT_EQ(right->SetStartLine(nullptr), 1);
  EXPECT_EQ(left->m_pEndLine, nullptr);
  EXPECT_POINT_NEAR(Tip(*b, right->m_szStartOffset), Tip(*b, rightHandle).Rotation(*b, kCornerTurn),
                    1e-9);
  EXPECT_POINT_EQ(LPoint(left->m_szEndOffset), LPoint(leftHandle));
}

TEST_F(Joint, BreakingFromTheStraightSideTurnsTheBeziersHandle) {
  LPoint* g = Node(layer, 100, 200);
  LCurve* bezier = Curve(layer, e, g, 2, LSize(0, 40, 0), LSize(0, -40, 0));
  ASSERT_EQ(line->SetEndLine(bezier), 1);
  const LSize handle = bezier->m_szStartOffset;
  ASSERT_EQ(line->SetEndLine(nullptr), 1);
  EXPECT_EQ(bezier->m_pStartLine, nullptr);
  EXPECT_POINT_NEAR(Tip(*e, bezier->m_szStartOffset), Tip(*e, handle).Rotation(*e, kCornerTurn),
                    1e-9);
}

TEST_F(Joint, RelinkingBreaksTheNewNeighboursOldLink) {
  LPoint* g = Node(layer, 100, -100);
  LCurve* third = Curve(layer, g, b, 2, LSize(0, 30, 0), LSize(0, -30, 0));
  ASSERT_EQ(left->SetEndLine(right), 1);
  ASSERT_EQ(third->SetEndLine(right), 1);
  EXPECT_EQ(right->m_pStartLine, third);
  EXPECT_EQ(left->m_pEndLine, nullptr);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST_F(Joint, SmoothingIgnoresANeighbourHandleTooShortToGiveADirection) {
  right->m_szStartOffset = LSize(0.05, 0.05, 0);
  ASSERT_EQ(left->SetEndLine(right), 1);
  right->m_szStartOffset = LSize(0.05, 0.05, 0);
  const LSize before = left->m_szEndOffset;
  EXPECT_EQ(left->SmoothEnd(), 1);
  EXPECT_TRUE(left->m_szEndOffset == before);
}

TEST_F(Joint, SetOffsetLetsTheNeighbourFollow) {
  ASSERT_EQ(left->SetEndLine(right), 1);
  right->SetStartOffset(LSize(0, 50, 0));
  EXPECT_NEAR(left->m_szEndOffset.cx, 0.0, 1e-9);
  EXPECT_LT(left->m_szEndOffset.cy, 0.0);
}

TEST_F(Joint, SetLineReplacesANeighbour) {
  ASSERT_EQ(left->SetEndLine(right), 1);
  LPoint* g = Node(layer, 100, -100);
  LCurve* third = Curve(layer, b, g, 2, LSize(0, -30, 0), LSize(0, 30, 0));
  EXPECT_EQ(left->SetLine(right, third), 1);
  EXPECT_EQ(left->m_pEndLine, third);
  EXPECT_EQ(third->m_pStartLine, left);
  EXPECT_EQ(right->m_pStartLine, nullptr);
  EXPECT_EQ(left->SetLine(right, third), 0);
}

TEST_F(Joint, RestylingDropsLinksThatAreNoLongerAllowed) {
  LPoint* g = Node(layer, 100, 200);
  LCurve* bezier = Curve(layer, e, g, 2, LSize(0, 40, 0), LSize(0, -40, 0));
  ASSERT_EQ(bezier->SetStartLine(arc), 1);
  ASSERT_EQ(arc->SetStartLine(bezier), 0);  // already linked there
  // An arc linked to a Bezier keeps the link when it becomes a line...
  ASSERT_EQ(arc->SetStyle(0), 1);
  EXPECT_EQ(arc->m_pStartLine, bezier);
  // ...and a Bezier linked to it loses the link when it stops being one.
  ASSERT_EQ(bezier->SetStyle(1), 1);
  EXPECT_EQ(bezier->m_pStartLine, nullptr);
  EXPECT_EQ(arc->m_pStartLine, nullptr);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST_F(Joint, MovingAnEndOffTheJointLetsTheLinkGo) {
  ASSERT_EQ(left->SetEndLine(right), 1);
  const LSize handle = left->m_szEndOffset;
  left->SetEndPoint(d);
  EXPECT_EQ(left->m_pEndLine, nullptr);
  EXPECT_EQ(right->m_pStartLine, nullptr);
  // No corner to turn: the joint itself is gone.
  EXPECT_TRUE(left->m_szEndOffset == handle);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST_F(Joint, UnlinkDetachesFromEverything) {
  ASSERT_EQ(left->SetEndLine(right), 1);
  layer.Release(right);
  EXPECT_EQ(left->m_pEndLine, nullptr);
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(layer.FindPtr(c), -1);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(LCurve, UnlinkDeletesARegionWhoseBorderItBreaks) {
  LLayer layer;
  LPoint* p[] = {Node(layer, 0, 0), Node(layer, 10, 0), Node(layer, 10, 10)};
  LCurve* sides[] = {Curve(layer, p[0], p[1]), Curve(layer, p[1], p[2]), Curve(layer, p[2], p[0])};
  auto* region = new LRgn(&layer, 1);
  ASSERT_EQ(region->AddBorderLine(sides[0]), 1);
  ASSERT_EQ(region->IsBorderValid(), 1);
  layer.Release(sides[1]);
  EXPECT_EQ(layer.m_aRgns.GetSize(), 0);
  EXPECT_EQ(sides[0]->m_aRgns.GetSize(), 0);
  EXPECT_EQ(sides[2]->m_aRgns.GetSize(), 0);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(LCurve, SaveShapeNeedsHandlesAndChordOfThree) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LCurve* c = Curve(layer, a, b, 2, LSize(2.9, 0, 0), LSize(-5, 0, 0));
  c->m_bShapeSaved = 1;
  c->SaveShape();
  EXPECT_EQ(c->m_bShapeSaved, 0);
  b->x = 20;
  c->RestoreShape(nullptr);
  EXPECT_POINT_EQ(LPoint(c->m_szStartOffset), LPoint(2.9, 0, 0));
  EXPECT_POINT_EQ(LPoint(c->m_szEndOffset), LPoint(-5, 0, 0));
}

TEST(LCurve, RestoreShapeScalesAndTurnsWithTheChord) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LCurve* c = Curve(layer, a, b, 2, LSize(4, 3, 0), LSize(-3, 4, 0));
  c->SaveShape();
  ASSERT_EQ(c->m_bShapeSaved, 1);
  // The chord doubles and turns a quarter counter-clockwise.
  b->x = 0;
  b->y = 20;
  c->RestoreShape(nullptr);
  EXPECT_POINT_NEAR(LPoint(c->m_szStartOffset), LPoint(-6, 8, 0), 1e-9);
  EXPECT_POINT_NEAR(LPoint(c->m_szEndOffset), LPoint(-8, -6, 0), 1e-9);
  // One save serves more moves; the handle at the fixed node stays.
  b->y = 10;
  c->RestoreShape(b);
  EXPECT_POINT_NEAR(LPoint(c->m_szStartOffset), LPoint(-3, 4, 0), 1e-9);
  EXPECT_POINT_NEAR(LPoint(c->m_szEndOffset), LPoint(-8, -6, 0), 1e-9);
}

TEST(LCurve, RestoreShapeScalesByEightAtMost) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LCurve* c = Curve(layer, a, b, 2, LSize(4, 3, 0), LSize(-3, 4, 0));
  c->SaveShape();
  b->x = 200;
  c->RestoreShape(nullptr);
  EXPECT_POINT_NEAR(LPoint(c->m_szStartOffset), LPoint(32, 24, 0), 1e-9);
  // The saved end handle tip (7, 4) scaled by 8, seen from the new end.
  EXPECT_POINT_NEAR(LPoint(c->m_szEndOffset), LPoint(56 - 200, 32, 0), 1e-9);
}

// The spans of a spline fitted through the given nodes with free ends.
std::vector<LBezier> FreeSpline(const std::vector<LPoint*>& nodes) {
  LSpline spline;
  for (LPoint* p : nodes) spline.m_aCtlPts.Add(p);
  spline.Build();
  std::vector<LBezier> spans;
  for (int i = 0; i < spline.m_aBeziers.GetSize(); ++i) spans.push_back(spline.m_aBeziers[i]);
  return spans;
}

// Each curve of the chain traces its span of the spline fitted through the
// chain's nodes, in either orientation.
void ExpectChainOnSpline(const std::vector<LPoint*>& nodes,
                         const std::vector<const LCurve*>& chain) {
  const std::vector<LBezier> spans = FreeSpline(nodes);
  ASSERT_EQ(spans.size(), chain.size());
  for (std::size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(i);
    for (double t = 0; t <= 1.0; t += 0.25) {
      const double own = chain[i]->m_pStart == nodes[i] ? t : 1 - t;
      EXPECT_POINT_NEAR(chain[i]->GetPt(own), spans[i].GetPt(t), 1e-9);
    }
  }
}

TEST(LCurve, AutoSmoothFitsAnOpenChainWhateverEachCurvesOrientation) {
  LLayer layer;
  LPoint* p[] = {Node(layer, 0, 0), Node(layer, 100, 80), Node(layer, 200, 0),
                 Node(layer, 300, 60)};
  LCurve* first = Curve(layer, p[0], p[1], 2, LSize(10, 0, 0), LSize(-10, 0, 0));
  // The middle curve runs against the others.
  LCurve* middle = Curve(layer, p[2], p[1], 2, LSize(-10, 0, 0), LSize(10, 0, 0));
  LCurve* last = Curve(layer, p[2], p[3], 2, LSize(10, 0, 0), LSize(-10, 0, 0));
  ASSERT_EQ(first->SetEndLine(middle), 1);
  ASSERT_EQ(middle->SetStartLine(last), 1);
  middle->AutoSmooth(nullptr, nullptr);
  // The walk goes backwards from middle's start (p2) and forwards from its
  // end (p1): the chain runs p3, p2, p1, p0.
  ExpectChainOnSpline({p[3], p[2], p[1], p[0]}, {last, middle, first});
}

TEST(LCurve, AutoSmoothFitsAClosedRingOnce) {
  LLayer layer;
  LPoint* p[] = {Node(layer, 0, 0), Node(layer, 100, 0), Node(layer, 100, 100),
                 Node(layer, 0, 100)};
  LCurve* ring[4];
  for (int i = 0; i < 4; ++i)
    ring[i] = Curve(layer, p[i], p[(i + 1) % 4], 2, LSize(5, 5, 0), LSize(-5, 5, 0));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(ring[i]->SetEndLine(ring[(i + 1) % 4]), 1);
  ring[1]->AutoSmooth(nullptr, nullptr);
  // Backwards from ring[1]'s start round to its end node: the spline runs
  // once around from p2 back to p2, and every curve gets both handles.
  ExpectChainOnSpline({p[2], p[3], p[0], p[1], p[2]}, {ring[2], ring[3], ring[0], ring[1]});
}

TEST(LCurve, AutoSmoothStopsAtStopPointsAndKeepsTheirHandles) {
  LLayer layer;
  LPoint* p[] = {Node(layer, 0, 0), Node(layer, 100, 50), Node(layer, 200, 0)};
  LCurve* first = Curve(layer, p[0], p[1], 2, LSize(0, 30, 0), LSize(-10, 0, 0));
  LCurve* second = Curve(layer, p[1], p[2], 2, LSize(10, 0, 0), LSize(0, 30, 0));
  ASSERT_EQ(first->SetEndLine(second), 1);
  // Stopping at p1 leaves first out of the chain and second's handle there
  // as it is; p2's handle is refitted.
  second->AutoSmooth(p[1], nullptr);
  EXPECT_POINT_EQ(LPoint(first->m_szStartOffset), LPoint(0, 30, 0));
  EXPECT_POINT_EQ(LPoint(first->m_szEndOffset), LPoint(-10, 0, 0));
  EXPECT_POINT_EQ(LPoint(second->m_szStartOffset), LPoint(10, 0, 0));
  EXPECT_FALSE(second->m_szEndOffset == LSize(0, 30, 0));
}

TEST(LCurve, AutoSmoothLeavesHandlesWhenTheSplineCannotBeSolved) {
  RecordingMessages messages;  // the solver reports "fail"
  LLayer layer;
  // Three consecutive chain nodes in one place make the spline's system singular.
  LPoint* p[] = {Node(layer, 0, 0), Node(layer, 50, 50), Node(layer, 50, 50), Node(layer, 50, 50),
                 Node(layer, 100, 0)};
  LCurve* c[4];
  for (int i = 0; i < 4; ++i)
    c[i] = Curve(layer, p[i], p[i + 1], 2, LSize(3, 4, 0), LSize(-3, 4, 0));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(c[i]->SetEndLine(c[i + 1]), 1);
  LSize before[4][2];
  for (int i = 0; i < 4; ++i)
    before[i][0] = c[i]->m_szStartOffset, before[i][1] = c[i]->m_szEndOffset;
  c[1]->AutoSmooth(nullptr, nullptr);
  EXPECT_FALSE(messages.texts.empty());
  for (int i = 0; i < 4; ++i) {
    EXPECT_POINT_EQ(LPoint(c[i]->m_szStartOffset), LPoint(before[i][0])) << i;
    EXPECT_POINT_EQ(LPoint(c[i]->m_szEndOffset), LPoint(before[i][1])) << i;
  }
}

}  // namespace
