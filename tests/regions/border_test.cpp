// The border chain: assembling it, its start and end points, its validity,
// insertion of split pieces, removal and unlinking.
#include "region_fixture.h"

#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/model/LButton.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// LRgn::spPoint is static and holds the two open ends of the chain being assembled. AddBorderLine
// takes a first curve freely and after that needs one that touches an open end.
TEST(LRgnBorder, FirstCurveSetsBothOpenEnds) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(10, 0);
  LCurve* ab = d.Curve(a, b);
  LCurve* far = d.Curve(d.Node(50, 50), d.Node(60, 50));
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(ab), 1);
  EXPECT_EQ(LRgn::spPoint[0], a);
  EXPECT_EQ(LRgn::spPoint[1], b);
  EXPECT_EQ(r->AddBorderLine(ab), 0) << "the same curve again";
  EXPECT_EQ(r->AddBorderLine(far), 0) << "a curve touching neither open end";
  // RefCount is the number of curves in the border, so the two refused calls leave it at 1.
  EXPECT_EQ(r->RefCount(), 1);
  // Find gives an index, so 0 means that the region is the first entry in the curve's own list.
  // Border and curve point at each other, and both sides have to agree.
  EXPECT_EQ(ab->m_aRgns.Find(r), 0);
  EXPECT_EQ(far->m_aRgns.GetSize(), 0);
}

// Each corner joins exactly two curves, so there is one way on from every point. The run that
// starts at the first side goes all the way round, and one call takes all four.
TEST(LRgnBorder, OneSideOfASquarePullsInTheWholeSquare) {
  Drawing d;
  std::vector<LCurve*> sides = d.Polygon({{0, 0}, {11, 0}, {11, 7}, {0, 7}});
  auto* r = new LRgn(&d.layer, 8);
  ASSERT_EQ(r->AddBorderLine(sides[0]), 1);
  ASSERT_EQ(r->RefCount(), 4);
  for (LCurve* c : sides) {
    EXPECT_EQ(r->IsRgnBoder(c), 1);
    EXPECT_EQ(c->m_aRgns.Find(r), 0);
  }
  // The region was made with type 8; AddBorderLine changes it to 1 when the ends meet.
  EXPECT_EQ(r->m_dwType, 1u) << "closing the chain makes the region closed";
  EXPECT_EQ(LRgn::spPoint[0], LRgn::spPoint[1]);
  // The vertex box (0, 0)-(11, 7): trunc(0 + 11) / 2 = 5, trunc(0 + 7) / 2 = 3.
  EXPECT_EQ(r->m_ptCenter.x, 5);
  EXPECT_EQ(r->m_ptCenter.y, 3);
  EXPECT_EQ(r->IsBorderValid(), 1);
}

TEST(LRgnBorder, CentreTruncatesTheSumTowardZero) {
  Drawing d;
  // Box x from -7.5 to 2: trunc(-5.5) / 2 = -5 / 2 = -2; y from -3 to -0.2: trunc(-3.2) / 2 = -1.
  LRgn* r = d.PolygonRegion({{-7.5, -3}, {2, -3}, {2, -0.2}, {-7.5, -0.2}});
  // The sum is truncated before it is halved and the integer division truncates again. Rounding
  // down instead would give -3 for x.
  EXPECT_EQ(r->m_ptCenter.x, -2);
  EXPECT_EQ(r->m_ptCenter.y, -1);
}

TEST(LRgnBorder, AutomaticExtensionStopsAtABranchingPoint) {
  Drawing d;
  const Drawing::Quad q = d.QuadGraph({0, 0}, {10, 0}, {10, 10}, {0, 10});
  LCurve *ab = q.side[0], *bc = q.side[1], *ce = q.side[2], *ea = q.side[3];
  LPoint* c = q.node[2];
  LCurve* spur = d.Curve(c, d.Node(20, 20));  // c has three curves
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(ab), 1);
  // The run goes on from b, the end the curve was added at, to c and stops
  // there: c has three curves.
  ASSERT_EQ(r->RefCount(), 2);
  EXPECT_EQ(r->m_aBorder[1], bc);
  EXPECT_EQ(r->IsBorderValid(), 0);
  // e-a joins at the front end a; the run goes on through e to c, where
  // the chain closes.
  ASSERT_EQ(r->AddBorderLine(ea), 1);
  ASSERT_EQ(r->RefCount(), 4);
  // Curves joined at the front push the earlier ones back, so the order is now c-e, e-a, a-b, b-c.
  EXPECT_EQ(r->m_aBorder[0], ce);
  EXPECT_EQ(r->m_aBorder[1], ea);
  EXPECT_EQ(r->IsRgnBoder(spur), 0);
  EXPECT_EQ(r->IsBorderValid(), 1);
  // The chain starts where it closed, at c, and not at a, where the assembly began.
  EXPECT_EQ(r->GetBorderStartPoint(), c);
}

TEST(LRgnBorder, BranchingPointNeedsTheNextCurveExplicitly) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(10, 0);
  LPoint* c = d.Node(10, 10);
  LCurve* ab = d.Curve(a, b);
  LCurve* bc = d.Curve(b, c);
  LCurve* ca = d.Curve(c, a);
  // With a third curve at b, and one at a below, the way on is ambiguous. The run cannot leave the
  // first curve in either direction until the caller names the next one.
  d.Curve(b, d.Node(20, 0));   // b branches
  d.Curve(a, d.Node(-10, 0));  // a branches
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(ab), 1);
  EXPECT_EQ(r->RefCount(), 1);
  EXPECT_EQ(r->IsBorderValid(), 0);
  ASSERT_EQ(r->AddBorderLine(bc), 1);
  // c has two curves: the run continues to a, which closes the chain.
  EXPECT_EQ(r->RefCount(), 3);
  EXPECT_EQ(r->m_aBorder[2], ca);
  EXPECT_EQ(r->IsBorderValid(), 1);
}

TEST(LRgnBorder, CurveAtTheFrontEndIsInsertedFirst) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(10, 0);
  LPoint* c = d.Node(10, 10);
  LPoint* z = d.Node(-10, 0);
  LCurve* ab = d.Curve(a, b);
  LCurve* za = d.Curve(z, a);
  d.Curve(a, c);  // a branches, so nothing is pulled in
  d.Curve(b, c);
  d.Curve(b, d.Node(20, 0));
  auto* r = new LRgn(&d.layer, 2);
  ASSERT_EQ(r->AddBorderLine(ab), 1);
  ASSERT_EQ(r->AddBorderLine(za), 1);
  EXPECT_EQ(r->m_aBorder[0], za);
  EXPECT_EQ(r->m_aBorder[1], ab);
  // Only the end that was joined moves: the front goes from a to z while the back stays at b.
  EXPECT_EQ(LRgn::spPoint[0], z);
  EXPECT_EQ(LRgn::spPoint[1], b);
}

// Type 2 turns off the automatic run. These corners are unbranched, and a region of type 1 or 8
// would take all four sides from the first call.
TEST(LRgnBorder, SurfaceRegionTakesOneCurvePerCall) {
  Drawing d;
  std::vector<LCurve*> sides = d.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  auto* r = new LRgn(&d.layer, 2);
  ASSERT_EQ(r->AddBorderLine(sides[0]), 1);
  EXPECT_EQ(r->RefCount(), 1);
  EXPECT_EQ(r->IsBorderValid(), 1) << "an open chain is valid for a surface region";
  ASSERT_EQ(r->AddBorderLine(sides[1]), 1);
  EXPECT_EQ(r->RefCount(), 2);
  EXPECT_EQ(r->m_dwType, 2u);
}

TEST(LRgnBorder, OpenChainIsInvalidUnlessSurfaceRegion) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(10, 0);
  LPoint* c = d.Node(20, 0);
  LCurve* ab = d.Curve(a, b);
  d.Curve(b, c);
  auto* plain = new LRgn(&d.layer, 1);
  ASSERT_EQ(plain->AddBorderLine(ab), 1);
  EXPECT_EQ(plain->RefCount(), 2) << "b is unbranched, c ends the run";
  EXPECT_EQ(plain->IsBorderValid(), 0);
  EXPECT_EQ(plain->Build(), 0);
  // Only the type changes, not the chain: IsBorderValid reads m_dwType at the time of the call, so
  // the same two curves now pass.
  plain->m_dwType = 2;
  EXPECT_EQ(plain->IsBorderValid(), 1);
  // Type 2 lets the chain stay open, but it still needs at least one curve.
  LRgn empty(nullptr, 2);
  EXPECT_EQ(empty.IsBorderValid(), 0);
}

TEST(LRgnBorder, StartAndEndPointsFollowTheChainsOrientation) {
  struct Case {
    const char* name;
    bool reversed;   // curves c-b, b-a rather than a-b, b-c
    bool flipFirst;  // the first curve drawn against the chain
  };
  const Case cases[] = {{"forward", false, false},
                        {"backward", true, false},
                        {"first curve flipped", false, true},
                        {"backward, first flipped", true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drawing d;
    LPoint* a = d.Node(0, 0);
    LPoint* b = d.Node(10, 0);
    LPoint* c = d.Node(20, 0);
    LPoint* first = k.reversed ? c : a;
    LPoint* last = k.reversed ? a : c;
    // The curves go straight into the array, without AddBorderLine, so that the test can fix their
    // order and direction. The end points must then come from the chain alone.
    LRgn r(nullptr, 2);
    // A flipped first curve has its m_pStart at b. The chain's start is thus not simply that
    // curve's start node but the node it does not share with the second curve.
    r.m_aBorder.Add(k.flipFirst ? d.Curve(b, first) : d.Curve(first, b));
    r.m_aBorder.Add(d.Curve(b, last));
    EXPECT_EQ(r.GetBorderStartPoint(), first);
    EXPECT_EQ(r.GetBorderEndPoint(), last);
    // The curves never got this region in their own lists, so the one-sided link is taken away by
    // hand before the region is destroyed.
    r.m_aBorder.RemoveAll();
  }
}

TEST(LRgnBorder, StartAndEndPointsOfDegenerateChains) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(10, 0);
  LRgn r(nullptr, 2);
  EXPECT_EQ(r.GetBorderStartPoint(), nullptr);
  EXPECT_EQ(r.GetBorderEndPoint(), nullptr);
  // A single curve has no neighbour to give it a direction, so its own start and end nodes serve.
  r.m_aBorder.Add(d.Curve(a, b));
  EXPECT_EQ(r.GetBorderStartPoint(), a);
  EXPECT_EQ(r.GetBorderEndPoint(), b);
  // Without a common node the direction of the chain is undefined, so both ends are null. This
  // makes the border invalid even for type 2, which accepts open chains.
  r.m_aBorder.Add(d.Curve(d.Node(30, 0), d.Node(40, 0)));  // shares no point
  EXPECT_EQ(r.GetBorderStartPoint(), nullptr);
  EXPECT_EQ(r.GetBorderEndPoint(), nullptr);
  EXPECT_EQ(r.IsBorderValid(), 0);
  r.m_aBorder.RemoveAll();
}

TEST(LRgnBorder, ConstructingAnyRegionEndsTheAssembly) {
  Drawing d;
  LPoint* a = d.Node(0, 0);
  LPoint* b = d.Node(10, 0);
  LCurve* ab = d.Curve(a, b);
  LCurve* bc = d.Curve(b, d.Node(20, 0));
  d.Curve(b, d.Node(10, 10));  // b branches
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(ab), 1);
  // Made only for its side effect: the constructor clears the open ends that all regions share.
  // After it, r can take no more curves, not even b-c, which touches its end at b. Finish one
  // region's border before making the next region.
  new LRgn(&d.layer, 1);
  EXPECT_EQ(LRgn::spPoint[0], nullptr);
  EXPECT_EQ(LRgn::spPoint[1], nullptr);
  EXPECT_EQ(r->AddBorderLine(bc), 0);
}

TEST(LRgnBorder, InsertBorderLinePutsASplitPieceBetweenItsNeighbours) {
  Drawing d;
  const Drawing::Quad q = d.QuadGraph({0, 0}, {10, 0}, {10, 10}, {0, 10});
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(q.side[0]), 1);
  ASSERT_EQ(r->RefCount(), 4);
  // Split c-e at m by hand: c-m keeps the old curve's place, m-e joins.
  LPoint* m = d.Node(5, 10);
  // The old curve now ends at m, which leaves a gap from m to e in the chain until the new piece
  // is inserted.
  q.side[2]->SetEndPoint(m);
  LCurve* me = d.Curve(m, q.node[3]);
  ASSERT_EQ(r->InsertBorderLine(me), 1);
  ASSERT_EQ(r->RefCount(), 5);
  // The new piece goes between c-m at index 2 and e-a, which moves from 3 to 4.
  EXPECT_EQ(r->m_aBorder[3], me);
  EXPECT_EQ(me->m_aRgns.Find(r), 0);
  EXPECT_EQ(r->IsBorderValid(), 1);
  // A curve that touches no point of the chain is refused and the border stays as it was.
  EXPECT_EQ(r->InsertBorderLine(d.Curve(d.Node(40, 40), d.Node(50, 50))), 0);
  EXPECT_EQ(r->RefCount(), 5);
}

TEST(LRgnBorder, InsertBorderLineAtTheEndsOfASurfaceChain) {
  struct Case {
    const char* name;
    int pieces;    // curves in the chain before the insertion
    bool atStart;  // the new curve touches the chain's first point
    int expected;  // index the new curve takes
  };
  const Case cases[] = {{"one curve, at its start", 1, true, 0},
                        {"one curve, at its end", 1, false, 1},
                        {"two curves, at the start", 2, true, 0},
                        {"two curves, at the end", 2, false, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drawing d;
    std::vector<LPoint*> nodes;
    // A chain of n curves has n + 1 nodes, hence the <=.
    for (int i = 0; i <= k.pieces; ++i) nodes.push_back(d.Node(10.0 * i, 0));
    auto* r = new LRgn(&d.layer, 2);
    // No assembly is going on here, as the constructor cleared the open ends and nothing set them
    // since. InsertBorderLine has to find the place from the curves in the array.
    for (int i = 0; i < k.pieces; ++i) r->m_aBorder.Add(d.Curve(nodes[i], nodes[i + 1]));
    LCurve* extra =
        k.atStart ? d.Curve(d.Node(-10, 0), nodes.front()) : d.Curve(nodes.back(), d.Node(99, 0));
    ASSERT_EQ(r->InsertBorderLine(extra), 1);
    EXPECT_EQ(r->m_aBorder.Find(extra), k.expected);
  }
}

TEST(LRgnBorder, RemoveBorderLineLeavesTheCurvesRegionList) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{0, 0}, {10, 0}, {10, 10}});
  LCurve* second = r->m_aBorder[1];
  EXPECT_EQ(r->RemoveBorderLine(second), 1);
  EXPECT_EQ(r->RefCount(), 2);
  EXPECT_EQ(r->IsRgnBoder(second), 0);
  // Only the border's side of the link is cut; the curve still lists the region. A caller that
  // wants both sides gone must also remove the region from the curve's m_aRgns.
  EXPECT_EQ(second->m_aRgns.Find(r), 0);
  EXPECT_EQ(r->RemoveBorderLine(second), 0);
}

TEST(LRgnBorder, UnlinkDetachesFromLayerAndCurvesButKeepsTheTexture) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  std::vector<LCurve*> sides;
  // The sides are noted first because Unlink empties the border array.
  for (int i = 0; i < r->RefCount(); ++i) sides.push_back(r->m_aBorder[i]);
  LTexture* texture = r->m_pTexture;
  r->Unlink();
  EXPECT_EQ(d.layer.m_aRgns.Find(r), -1);
  EXPECT_EQ(r->m_pLayer, nullptr);
  EXPECT_EQ(r->RefCount(), 0);
  for (LCurve* c : sides) EXPECT_EQ(c->m_aRgns.Find(r), -1);
  EXPECT_EQ(r->m_pTexture, texture);
  // The layer no longer lists the region, so the test deletes it itself.
  delete r;
}

TEST(LRgn, AssignmentCopiesTypeAndCentreOnly) {
  Drawing d;
  LRgn* source = d.PolygonRegion({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  // Type 8 differs from the source's type 1, so the copied type can be seen.
  LRgn copy(nullptr, 8);
  LTexture* ownTexture = copy.m_pTexture;
  copy = *source;
  EXPECT_EQ(copy.m_dwType, 1u);
  EXPECT_EQ(copy.m_ptCenter, source->m_ptCenter);
  EXPECT_EQ(copy.RefCount(), 0);
  // Each region keeps the texture it was made with; copying the pointer would leave two regions
  // with one texture.
  EXPECT_EQ(copy.m_pTexture, ownTexture);
  EXPECT_EQ(copy.m_pSurface, nullptr);
}

TEST(LRgn, ClassTypesOfRegionAndButton) {
  LRgn r(nullptr, 1);
  LButton b(nullptr);
  // The call through the base reference shows that GetClassType is virtual and reaches the
  // button's own answer.
  LRgn& asRegion = b;
  EXPECT_EQ(r.GetClassType(), 0x78u);
  EXPECT_EQ(asRegion.GetClassType(), 0x79u);
  EXPECT_EQ(b.m_dwType, 1u);
}

TEST(LRgn, BuildSamplesTheOutlineAndClearsTheMark) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{0, 0}, {20, 0}, {20, 10}});
  r->SetDirty(1);
  EXPECT_EQ(r->IsDirty(), 1);
  ASSERT_EQ(r->Build(), 1);
  EXPECT_EQ(r->IsDirty(), 0);
  ASSERT_NE(r->m_pPolyPt, nullptr);
  // Curve i owns vertices 20 i .. 20 i + 19; vertex (x, -y, -8000).
  const double* v = r->m_pPolyPt;
  EXPECT_DOUBLE_EQ(v[0], 0);
  // This comparison takes -0.0 and 0 as equal. The byte comparison in expect_plain_sampling tells
  // them apart.
  EXPECT_DOUBLE_EQ(v[1], -0.0);
  EXPECT_DOUBLE_EQ(v[2], -8000.0);
  // A vertex is three doubles, and vertex 10 is sample 10 of 20, so t = 0.5.
  EXPECT_DOUBLE_EQ(v[3 * 10 + 0], 10);  // half way along (0,0)-(20,0)
  EXPECT_DOUBLE_EQ(v[3 * 20 + 0], 20);  // the second curve starts at (20, 0)
  EXPECT_DOUBLE_EQ(v[3 * 30 + 1], -5);  // half way up (20,0)-(20,10)
  // Vertex 59 is sample 19 of the third curve, at t = 0.95: (20, 10) to (0, 0) gives x = 1 and y =
  // 0.5, stored as -0.5. The end of the curve is not stored, as it is the first vertex of the
  // outline.
  EXPECT_DOUBLE_EQ(v[3 * 59 + 0], 20 - 20 * 19 / 20.0);
  EXPECT_DOUBLE_EQ(v[3 * 59 + 1], -(10 - 10 * 19 / 20.0));
}

// The sampled outline as it was first computed: the curve's value object
// (segment, arc or Bezier) built afresh for every sample, the arc walked
// backwards when the chain runs against the curve.
LPoint plain_sample(const LCurve& c, const LPoint* from, double t) {
  const LPoint* to = c.GetOtherPoint(from);
  // At t == 1 the end node itself is returned, because from + (to - from) may differ from it in
  // the last bit.
  if (c.m_nStyle == 0) return t == 1 ? *to : *from + (*to - *from) * t;
  if (c.m_nStyle == 1) {
    // The arc is built from the curve's start to its end, whichever way the chain runs, with its
    // height in the start offset's cx. The walking direction is settled below.
    LArc arc(*c.m_pStart, *c.m_pEnd, c.m_szStartOffset.cx);
    // A radius of 0 marks an arc without height, which is sampled as the straight chord.
    if (arc.m_dRadius == 0) return t == 1 ? *to : *from + (*to - *from) * t;
    arc.m_ptCenter.z = c.m_pStart->z;  // the arc turns in the plane of its start node
    // True if both comparisons agree: a counter-clockwise arc walked from its start, or a
    // clockwise arc walked from its end, turns counter-clockwise.
    const bool ccw = (arc.m_nDirect == LArc::kCounterClockwise) == (from == c.m_pStart);
    // The angle may come with the sign of the other way round. A whole turn is then added or taken
    // off: -90 degrees on a counter-clockwise walk becomes 270, the long way that the arc really
    // takes.
    double sweep = to->Angle(arc.m_ptCenter, *from);
    if (ccw && sweep < 0) sweep += 2 * 3.141592653589793;
    if (!ccw && sweep > 0) sweep -= 2 * 3.141592653589793;
    return from->Rotation(arc.m_ptCenter, t * sweep);
  }
  // Each control point is a node plus the offset the curve keeps for that node. Swapping from and
  // to therefore reverses the Bezier with no further case.
  return LBezier(*from, *from + c.GetOffset(from), *to + c.GetOffset(to), *to).GetPt(t);
}

// Every vertex of the region's built polygon against plain_sample.
void expect_plain_sampling(LRgn& r, const char* what) {
  const double* v = r.m_pPolyPt;
  // The polygon is laid out along the chain, so the walk must begin at the chain's start and not
  // at the first curve's m_pStart.
  LPoint* from = r.GetBorderStartPoint();
  for (int i = 0; i < r.RefCount(); ++i) {
    const LCurve& c = *r.m_aBorder[i];
    // The last sample is at t = 0.95; the curve's end point is checked as sample 0 of the next
    // curve.
    for (int j = 0; j < kRgnSamplesPerCurve; ++j, v += 3) {
      const LPoint p = plain_sample(c, from, static_cast<double>(j) / kRgnSamplesPerCurve);
      // Bytes are compared, so there is no tolerance. The order of the arithmetic in Build and in
      // plain_sample must stay in step, since even a regrouped sum can change the last bit.
      EXPECT_EQ(std::memcmp(&v[0], &p.x, sizeof(double)), 0)
          << what << " curve " << i << " (style " << c.m_nStyle << ") sample " << j;
      const double y = -p.y;
      EXPECT_EQ(std::memcmp(&v[1], &y, sizeof(double)), 0)
          << what << " curve " << i << " (style " << c.m_nStyle << ") sample " << j;
    }
    // The far node becomes the next start; for a curve stored against the chain that is its
    // m_pStart.
    from = c.GetOtherPoint(from);
  }
}

TEST(LRgn, SampledOutlineIsBitForBitThePlainSampling) {
  Drawing d;
  LPoint* n[6] = {d.Node(0, 0),   d.Node(40, 3),  d.Node(70, 30),
                  d.Node(60, 70), d.Node(10, 60), d.Node(-5, 25)};
  // Every style, both ways round the chain: curves 2 and 4 run against it.
  d.Curve(n[0], n[1], 0);
  d.Curve(n[1], n[2], 1)->m_szStartOffset = LSize(12, 0, 0);
  // The nodes are given in reverse, so the chain enters this arc at its end node.
  d.Curve(n[3], n[2], 1)->m_szStartOffset = LSize(-9, 0, 0);
  d.Bezier(n[3], n[4], LSize(-10, 15, 0), LSize(12, 8, 0));
  d.Bezier(n[5], n[4], LSize(-6, 9, 0), LSize(-14, -3, 0));
  d.Curve(n[5], n[0], 1)->m_szStartOffset = LSize(0, 0, 0);  // an arc with no height is its chord
  auto* r = new LRgn(&d.layer, 1);
  // Each of the six nodes joins two curves, so this one call collects the whole ring.
  r->AddBorderLine(d.layer.m_aCurves[0]);
  ASSERT_EQ(r->RefCount(), 6);
  ASSERT_EQ(r->Build(), 1);
  expect_plain_sampling(*r, "fixed");
}

TEST(LRgn, RandomOutlinesAreBitForBitThePlainSampling) {
  // Rings of raised nodes at uneven angles and radii, each side of a random
  // style and direction with random offsets and heights.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int ring = 0; ring < 40; ++ring) {
    Drawing d;
    // The rings have from 3 to 9 sides.
    const int sides = 3 + ring % 7;
    std::vector<LPoint*> nodes;
    for (int i = 0; i < sides; ++i) {
      const double angle = (i + 0.8 * unit(rng)) * 2 * 3.141592653589793 / sides;
      const double radius = 20 + 300 * unit(rng);
      nodes.push_back(d.Node(radius * std::cos(angle) + 1e3 * unit(rng),
                             radius * std::sin(angle) - 1e3 * unit(rng)));
      nodes.back()->z = 50 * unit(rng) - 25;
    }
    for (int i = 0; i < sides; ++i) {
      LPoint* a = nodes[static_cast<std::size_t>(i)];
      LPoint* b = nodes[static_cast<std::size_t>((i + 1) % sides)];
      // The swap changes only the direction in which the side is stored; the ring still joins the
      // same two nodes.
      if (unit(rng) < 0.5) std::swap(a, b);
      // The product lies between 0 and 3 and is cut to 0, 1 or 2: segment, arc or Bezier.
      const int style = static_cast<int>(3 * unit(rng));
      auto offset = [&] { return LSize(80 * unit(rng) - 40, 80 * unit(rng) - 40, 10 * unit(rng)); };
      LCurve* c = style == 2 ? d.Bezier(a, b, offset(), offset()) : d.Curve(a, b, style);
      if (style == 1) c->m_szStartOffset = LSize(60 * unit(rng) - 30, 0, 0);
    }
    auto* r = new LRgn(&d.layer, 1);
    r->AddBorderLine(d.layer.m_aCurves[0]);
    // The run follows shared nodes only, so sides that happen to cross do not stop it.
    ASSERT_EQ(r->RefCount(), sides) << "ring " << ring;
    ASSERT_EQ(r->Build(), 1) << "ring " << ring;
    expect_plain_sampling(*r, ("ring " + std::to_string(ring)).c_str());
  }
}

TEST(LRgn, BuildOfABrokenChainKeepsTheOldPolygon) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{0, 0}, {20, 0}, {20, 10}});
  ASSERT_EQ(r->Build(), 1);
  const double* before = r->m_pPolyPt;
  LCurve* side = r->m_aBorder[1];
  r->RemoveBorderLine(side);
  // RemoveBorderLine leaves the region in the curve's list, so the other half of the link is
  // removed here.
  side->m_aRgns.Remove(r);
  r->SetDirty(1);
  EXPECT_EQ(r->Build(), 0);
  // A failed Build clears the mark too, although the polygon is still the old one. An unmarked
  // region is thus no proof of a current outline; the return value of Build tells.
  EXPECT_EQ(r->IsDirty(), 0);
  EXPECT_EQ(r->m_pPolyPt, before);
}

}  // namespace
