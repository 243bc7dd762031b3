// Layers: membership and lookups, hit tests, moving objects between
// layers, releasing them and copying a layer's lists.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <support/graph_support.h>
#include <support/reference_hit_tests.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using quorl::test::CheckGraph;
using quorl::test::Curve;
using quorl::test::Node;

TEST(LLayer, StartsEmptyActiveAndWithoutMemoryBlocks) {
  LLayer layer;
  EXPECT_EQ(layer.m_aPoints.GetSize() + layer.m_aCurves.GetSize() + layer.m_aRgns.GetSize() +
                layer.m_aTextBlocks.GetSize(),
            0);
  EXPECT_EQ(layer.m_bActive, 1);
  EXPECT_NE(layer.m_nKind, 0);
  EXPECT_EQ(layer.m_hData1, nullptr);
  EXPECT_EQ(layer.m_hData2, nullptr);
  EXPECT_EQ(layer.m_ptOffset.x, 0);
  EXPECT_EQ(layer.m_ptOffset.y, 0);
  EXPECT_EQ(layer.m_strName.GetLength(), 0);
}

TEST(LLayer, MembershipAndPositions) {
  LLayer layer, other;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 1, 0);
  LPoint* elsewhere = Node(other, 5, 5);
  LCurve* c = Curve(layer, a, b);
  EXPECT_EQ(layer.IsValidPtr(b), 1);
  EXPECT_EQ(layer.IsValidPtr(elsewhere), 0);
  EXPECT_EQ(layer.IsValidPtr(static_cast<LPoint*>(nullptr)), 0);
  EXPECT_EQ(layer.IsValidPtr(static_cast<LCurve*>(nullptr)), 0);
  EXPECT_EQ(layer.IsValidPtr(static_cast<LRgn*>(nullptr)), 0);
  EXPECT_EQ(LLayer::IsValidPtr(static_cast<LTexture*>(nullptr)), 0);
  EXPECT_EQ(LLayer::IsValidPtr(static_cast<LSurface*>(nullptr)), 0);
  EXPECT_EQ(layer.FindPtr(b), 1);
  EXPECT_EQ(layer.FindPtr(c), 0);
  EXPECT_EQ(layer.FindPtr(elsewhere), -1);
  EXPECT_EQ(layer.FindPtr(static_cast<LPoint*>(nullptr)), -1);
  // A null entry is found like any other pointer.
  layer.m_aPoints.Add(nullptr);
  EXPECT_EQ(layer.FindPtr(static_cast<LPoint*>(nullptr)), 2);
  EXPECT_EQ(layer.IsValidPtr(static_cast<LPoint*>(nullptr)), 0);
  layer.m_aPoints.RemoveAt(2);
}

TEST(LLayer, IsOnPointPrefersTheLaterPointAndMeasuresHeight) {
  LLayer layer;
  Node(layer, 10, 10);
  LPoint* later = Node(layer, 11, 10);
  LPoint* raised = Node(layer, 50, 50, 4);
  EXPECT_EQ(layer.IsOnPoint(LPoint(10.5, 10), 1.0), later);
  // Three-dimensional distance: a point 4 units up is 4 away from z = 0.
  EXPECT_EQ(layer.IsOnPoint(LPoint(50, 50), 3.9), nullptr);
  EXPECT_EQ(layer.IsOnPoint(LPoint(50, 50), 4.0), raised);
  EXPECT_EQ(layer.IsOnPoint(LPoint(30, 30), 2.0), nullptr);
}

// The quick test on x and y before the distance must not change an answer,
// also at the exact edge of the tolerance and for differences too small to
// square.
TEST(LLayer, IsOnPointAgreesWithThePlainScan) {
  LLayer layer;
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> coord(-50, 50);
  for (int i = 0; i < 400; ++i)
    Node(layer, coord(rng), coord(rng), i % 5 == 0 ? coord(rng) / 10 : 0);
  Node(layer, 1e-170, 0);
  Node(layer, 7, 3);
  const LPoint edges[] = {LPoint(0, 0), LPoint(10, 3), LPoint(7, 4), LPoint(7, 3)};
  for (const LPoint& p : edges)
    for (double tol : {0.0, 1.0, 3.0, -1.0}) {
      SCOPED_TRACE(tol);
      EXPECT_EQ(layer.IsOnPoint(p, tol), quorl::test::ReferenceIsOnPoint(layer, p, tol));
    }
  EXPECT_NE(layer.IsOnPoint(LPoint(0, 0), 0.0), nullptr);  // the point 1e-170 away
  for (int k = 0; k < 2000; ++k) {
    const LPoint p(coord(rng), coord(rng));
    ASSERT_EQ(layer.IsOnPoint(p, 2.5), quorl::test::ReferenceIsOnPoint(layer, p, 2.5))
        << "cursor " << k;
  }
}

TEST(LLayer, IsOnLinePrefersTheLaterCurve) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  LCurve* first = Curve(layer, a, b);
  LCurve* second = Curve(layer, a, b, 2, LSize(30, 0, 0), LSize(-30, 0, 0));
  EXPECT_EQ(layer.IsOnLine(LPoint(50, 0.5), 2.0), second);
  layer.Release(second);
  EXPECT_EQ(layer.IsOnLine(LPoint(50, 0.5), 2.0), first);
  EXPECT_EQ(layer.IsOnLine(LPoint(50, 20), 2.0), nullptr);
}

TEST(LLayer, InactiveLayerFindsNothing) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 100, 0);
  Curve(layer, a, b);
  layer.m_bActive = 0;
  EXPECT_EQ(layer.IsOnPoint(LPoint(0, 0), 5), nullptr);
  EXPECT_EQ(layer.IsOnLine(LPoint(50, 0), 5), nullptr);
  EXPECT_EQ(layer.IsOnRgn(LPoint(50, 0), 0xFFFFFFFF), nullptr);
}

// Two squares sharing an edge in layer A, a straight tail hanging off one
// corner, and a separate curve: adding the tail to B takes everything that
// is connected, and nothing else.
TEST(LLayer, AddMovesEverythingConnected) {
  LLayer a, b;
  LPoint* p[6] = {Node(a, 0, 0),  Node(a, 10, 0), Node(a, 10, 10),
                  Node(a, 0, 10), Node(a, 20, 0), Node(a, 20, 10)};
  LCurve* left[] = {Curve(a, p[0], p[1]), Curve(a, p[1], p[2]), Curve(a, p[2], p[3]),
                    Curve(a, p[3], p[0])};
  LCurve* right[] = {Curve(a, p[1], p[4]), Curve(a, p[4], p[5]), Curve(a, p[5], p[2])};
  auto* leftRgn = new LRgn(&a, 1);
  for (LCurve* c : left) leftRgn->AddBorderLine(c);
  auto* rightRgn = new LRgn(&a, 1);
  rightRgn->AddBorderLine(right[0]);
  rightRgn->AddBorderLine(right[1]);
  rightRgn->AddBorderLine(right[2]);
  rightRgn->AddBorderLine(left[1]);
  LPoint* tailEnd = Node(a, -10, -10);
  LCurve* tail = Curve(a, tailEnd, p[0]);
  LPoint* loneA = Node(a, 100, 100);
  LPoint* loneB = Node(a, 110, 100);
  LCurve* lone = Curve(a, loneA, loneB);
  ASSERT_EQ(CheckGraph({&a, &b}), "");

  b.Add(tail);

  EXPECT_EQ(CheckGraph({&a, &b}), "");
  EXPECT_EQ(b.m_aPoints.GetSize(), 7);
  EXPECT_EQ(b.m_aCurves.GetSize(), 8);
  EXPECT_EQ(b.m_aRgns.GetSize(), 2);
  EXPECT_EQ(a.m_aPoints.GetSize(), 2);
  EXPECT_EQ(a.m_aCurves.GetSize(), 1);
  EXPECT_EQ(a.m_aRgns.GetSize(), 0);
  EXPECT_EQ(lone->m_pLayer, &a);
  EXPECT_EQ(a.FindPtr(loneA), 0);
}

TEST(LLayer, AddingAPointAlreadyHereMovesItToTheEnd) {
  LLayer layer;
  LPoint* first = Node(layer, 0, 0);
  Node(layer, 1, 0);
  layer.Add(first);
  EXPECT_EQ(layer.FindPtr(first), 1);
  EXPECT_EQ(layer.m_aPoints.GetSize(), 2);
}

TEST(LLayer, AddFollowsALongChainWithoutDeepRecursion) {
  // A connected drawing as long as a large layer must move in one call.
  LLayer a, b;
  constexpr int kCurves = 100000;
  LPoint* previous = Node(a, 0, 0);
  for (int i = 1; i <= kCurves; ++i) {
    LPoint* next = Node(a, i, 0);
    Curve(a, previous, next);
    previous = next;
  }
  b.Add(previous);
  EXPECT_EQ(b.m_aCurves.GetSize(), kCurves);
  EXPECT_EQ(b.m_aPoints.GetSize(), kCurves + 1);
  EXPECT_EQ(a.m_aPoints.GetSize(), 0);
}

TEST(LLayer, ReleaseUnlinksAndDeletes) {
  LLayer layer;
  LPoint* a = Node(layer, 0, 0);
  LPoint* b = Node(layer, 10, 0);
  LPoint* c = Node(layer, 20, 0);
  LCurve* ab = Curve(layer, a, b);
  Curve(layer, b, c);
  EXPECT_EQ(layer.Release(ab), 1);
  // a lost its only curve and went with it.
  EXPECT_EQ(layer.m_aPoints.GetSize(), 2);
  EXPECT_EQ(layer.FindPtr(a), -1);
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(CheckGraph(layer), "");
  EXPECT_EQ(layer.Release(static_cast<LCurve*>(nullptr)), 1);
  EXPECT_EQ(layer.Release(static_cast<LPoint*>(nullptr)), 1);
  EXPECT_EQ(layer.Release(static_cast<LRgn*>(nullptr)), 1);
}

TEST(LLayer, AssignmentListsTheSameObjects) {
  LLayer source;
  source.m_strName = "sheet";
  source.m_nAttr1 = 7;
  source.m_ptOffset = CPoint(3, 4);
  LPoint* a = Node(source, 0, 0);
  LPoint* b = Node(source, 1, 0);
  LCurve* c = Curve(source, a, b);
  auto* copy = new LLayer;
  *copy = source;
  EXPECT_EQ(copy->m_aPoints[1], b);
  EXPECT_EQ(copy->m_aCurves[0], c);
  EXPECT_EQ(c->m_pLayer, &source);
  EXPECT_EQ(std::string(copy->m_strName), "sheet");
  EXPECT_EQ(copy->m_nAttr1, 7);
  EXPECT_EQ(copy->m_ptOffset.y, 4);
  // The host empties the copy before deleting it; the source still owns all.
  copy->m_aPoints.RemoveAll();
  copy->m_aCurves.RemoveAll();
  delete copy;
  EXPECT_EQ(CheckGraph(source), "");
}

}  // namespace
