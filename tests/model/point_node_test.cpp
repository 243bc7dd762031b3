// Points as nodes: registration, removal with their curves, smoothing at
// a node, handle hits, and the straight curves that follow a moved node.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>

#include <support/geometry_asserts.h>
#include <support/graph_support.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using quorl::test::CheckGraph;
using quorl::test::Curve;
using quorl::test::Node;

TEST(PointNode, ConstructorsRegisterWithTheLayer) {
  LLayer layer;
  auto* a = new LPoint(&layer, 1, 2, 3);
  auto* b = new LPoint(&layer, LPoint(4, 5, 6));
  LPoint loose(nullptr, 7, 8);
  EXPECT_EQ(layer.m_aPoints.GetSize(), 2);
  EXPECT_EQ(layer.m_aPoints[1], b);
  EXPECT_EQ(a->m_pLayer, &layer);
  EXPECT_EQ(b->z, 6);
  EXPECT_EQ(loose.m_pLayer, nullptr);
  EXPECT_EQ(a->RefCount(), 0);
  // Integer literals still make plain values.
  LPoint value(0, 10, 0);
  EXPECT_EQ(value.m_pLayer, nullptr);
  EXPECT_EQ(value.y, 10);
}

TEST(PointNode, UnlinkOfALonePointOnlyLeavesTheLayer) {
  LLayer layer;
  LPoint* p = Node(layer, 0, 0);
  p->Unlink();
  EXPECT_EQ(layer.m_aPoints.GetSize(), 0);
  EXPECT_EQ(p->m_pLayer, nullptr);
  delete p;
}

TEST(PointNode, UnlinkMergesTheJoinedChainThroughIt) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 50, 0);
  LPoint* c = Node(layer, 100, 0);
  LCurve* ab = Curve(layer, a, b, 2, LSize(10, 20, 0), LSize(-10, 0, 0));
  LCurve* bc = Curve(layer, b, c, 2, LSize(10, 0, 0), LSize(-10, 20, 0));
  ASSERT_EQ(ab->SetEndLine(bc), 1);
  layer.Release(b);
  ASSERT_EQ(layer.m_aCurves.GetSize(), 1);
  LCurve* merged = layer.m_aCurves[0];
  EXPECT_EQ(merged, bc);
  EXPECT_EQ(merged->m_pStart, a);
  EXPECT_EQ(merged->m_pEnd, c);
  // The merged Bezier keeps both outer handles.
  EXPECT_POINT_NEAR(LPoint(merged->m_szStartOffset), LPoint(10, 20, 0), 1e-12);
  EXPECT_POINT_NEAR(LPoint(merged->m_szEndOffset), LPoint(-10, 20, 0), 1e-12);
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(c->RefCount(), 1);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(PointNode, UnlinkDeletesUnjoinedCurvesAndTheirOrphanedEnds) {
  LLayer layer;
  LPoint* hub = Node(layer, 0, 0);
  LPoint* lonely = Node(layer, 10, 0);
  LPoint* shared = Node(layer, 0, 10);
  LPoint* far = Node(layer, -10, 0);
  Curve(layer, hub, lonely);
  Curve(layer, shared, hub);
  Curve(layer, hub, far);
  LCurve* keeps = Curve(layer, shared, far);
  layer.Release(hub);
  // lonely had nothing else and went; shared and far keep one curve each.
  EXPECT_EQ(layer.FindPtr(lonely), -1);
  EXPECT_EQ(layer.m_aPoints.GetSize(), 2);
  ASSERT_EQ(layer.m_aCurves.GetSize(), 1);
  EXPECT_EQ(layer.m_aCurves[0], keeps);
  EXPECT_EQ(shared->RefCount(), 1);
  EXPECT_EQ(far->RefCount(), 1);
  EXPECT_EQ(CheckGraph(layer), "");
}

TEST(PointNode, AutoSmoothCollapsesAnUnjoinedHandleFirst) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 90, 0);
  LCurve* c = Curve(layer, a, b, 2, LSize(0, 40, 0), LSize(0, 40, 0));
  b->AutoSmooth(nullptr, nullptr);
  // A lone Bezier refitted with free ends is straight with evenly spaced
  // handles, whatever its handles were.
  EXPECT_POINT_NEAR(LPoint(c->m_szStartOffset), LPoint(30, 0, 0), 1e-9);
  EXPECT_POINT_NEAR(LPoint(c->m_szEndOffset), LPoint(-30, 0, 0), 1e-9);
}

TEST(PointNode, AutoSmoothKeepsTheHandleAtAGivenStopPoint) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 90, 0);
  LCurve* c = Curve(layer, a, b, 2, LSize(0, 40, 0), LSize(0, 40, 0));
  // a is a stop point: the curve leaves a along its handle; b's handle is
  // free (and, without a neighbour, collapsed before the fit).
  b->AutoSmooth(a, nullptr);
  EXPECT_POINT_EQ(LPoint(c->m_szStartOffset), LPoint(0, 40, 0));
  EXPECT_GT(std::fabs(c->m_szEndOffset.cx) + std::fabs(c->m_szEndOffset.cy), 1.0);
}

TEST(PointNode, IsOnDirectFindsTheCurveWhoseHandleIsHere) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  LPoint* c = Node(layer, 0, 100);
  Curve(layer, a, b);  // straight: no handle
  LCurve* toC = Curve(layer, a, c, 2, LSize(20, 20, 0), LSize(0, -30, 0));
  EXPECT_EQ(a->IsOnDirect(LPoint(21, 20), 2.0), toC);
  // The tip of the handle at c is not a handle of a.
  EXPECT_EQ(a->IsOnDirect(LPoint(0, 70), 2.0), nullptr);
  EXPECT_EQ(c->IsOnDirect(LPoint(0, 70), 2.0), toC);
  EXPECT_EQ(Node(layer, 5, 5)->IsOnDirect(LPoint(5, 5), 10.0), nullptr);
}

TEST(PointNode, OffsetByTurnsTheSmoothNeighbourBeyondAStraightCurve) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  LPoint* c = Node(layer, 200, 0);
  Curve(layer, a, b);
  LCurve* bezier = Curve(layer, b, c, 2, LSize(30, 0, 0), LSize(-30, 0, 0));
  LCurve* line = layer.m_aCurves[0];
  // Restyling leaves the line with offsets along its present direction,
  // which the move makes stale; linking makes the Bezier leave b straight
  // on from the line.
  line->SetStyle(2);
  line->SetStyle(0);
  ASSERT_EQ(line->SetEndLine(bezier), 1);
  a->OffsetBy(LSize(0, 100, 0));
  // The line now runs from (0, 100) to (100, 0); the Bezier's handle at b
  // points on along it, keeping its length 30.
  const LSize handle = bezier->m_szStartOffset;
  EXPECT_NEAR(handle.Length(), 30.0, 1e-9);
  EXPECT_NEAR(handle.cx, 30.0 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(handle.cy, -30.0 / std::sqrt(2.0), 1e-9);
  EXPECT_POINT_EQ(LPoint(*a), LPoint(0, 100, 0));
}

}  // namespace
