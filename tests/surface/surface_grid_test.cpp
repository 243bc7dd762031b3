// Surface grids: construction from corners and along chains, refitting to
// a changed chain, copies, lifetime with regions and the registry, access,
// centre and box.
#include <quorl/model/LRgn.h>
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/LSurface.h>

#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using surftest::Chain;
using surftest::Col;
using surftest::ExpectLinkedGrid;
using surftest::MakeGrid;
using surftest::Row;

constexpr double kEps = 1e-9;

TEST(LSurfaceCreate, FromFourCornersIsOneSmoothPatch) {
  const LPoint a(0, 0, 1), b(30, 0, 2), c(0, 20, 3), d(30, 20, 4);
  LSurface s;
  s.Create(a, b, c, d);
  ASSERT_EQ(s.RowsCnt(), 2);
  ASSERT_EQ(s.ColsCnt(), 2);
  EXPECT_POINT_EQ(*s.Knot(0, 0), a);
  EXPECT_POINT_EQ(*s.Knot(0, 1), b);
  EXPECT_POINT_EQ(*s.Knot(1, 0), c);
  EXPECT_POINT_EQ(*s.Knot(1, 1), d);
  EXPECT_NE(s.Knot(0, 0), &a) << "the knots are the surface's own";
  ExpectLinkedGrid(s);
  // With two rows and two columns there is one curve per line, so these four are the whole border
  // of the patch.
  for (const LCurve* curve : {Row(s, 0, 0), Row(s, 1, 0), Col(s, 0, 0), Col(s, 1, 0)}) {
    EXPECT_EQ(curve->m_nStyle, 2);
    EXPECT_EQ(curve->m_pLayer, nullptr);
  }
  // Made smooth from straight: each handle a third of the way along.
  EXPECT_POINT_NEAR(LPoint(Row(s, 0, 0)->m_szStartOffset), LPoint(10, 0, 1.0 / 3), kEps);
  // Create has already built the patches, so no call to Build is needed before they are read. The
  // null check comes first because the next line indexes the array.
  EXPECT_EQ(s.IsDirty(), 0);
  ASSERT_NE(s.m_pPatches, nullptr);
  // Knot (1, 1), the corner opposite a, ends up as point 15 of the patch's net.
  EXPECT_POINT_EQ(s.m_pPatches[0].m_ptNet[15], d);
  EXPECT_EQ(LLayer::FindPtr(&s) >= 0, true);
}

TEST(LSurfaceCreate, RefusesAGridThatIsNotEmpty) {
  LSurface s;
  MakeGrid(s, 3, 3, 10, 10);
  // Both forms of Create are tried on the 3 x 3 grid. Four corners or a chain of one curve would
  // each give 2 x 2, so a call that got through would show in the counts below.
  s.Create(LPoint(0, 0), LPoint(1, 0), LPoint(0, 1), LPoint(1, 1));
  Chain chain({LPoint(0, 0), LPoint(10, 0)});
  s.Create(chain.Curves(), 5);
  EXPECT_EQ(s.RowsCnt(), 3);
  EXPECT_EQ(s.ColsCnt(), 3);
  ExpectLinkedGrid(s);
}

TEST(LSurfaceCreate, StripAlongAChain) {
  Chain chain({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0), LPoint(30, 0)});
  for (int i = 0; i < 3; ++i) chain.Curves()[i]->SetStyle(2);
  // The handles are saved before Create runs. They serve twice: as the expected handles of both
  // rows, and as proof at the end that the chain was not altered.
  LSize handles[3][2];
  for (int i = 0; i < 3; ++i) {
    handles[i][0] = chain.Curves()[i]->m_szStartOffset;
    handles[i][1] = chain.Curves()[i]->m_szEndOffset;
  }
  LSurface s;
  s.Create(chain.Curves(), 5);

  ASSERT_EQ(s.RowsCnt(), 2);
  ASSERT_EQ(s.ColsCnt(), 4);
  // Four columns of knots need three curves in a row, and 2 rows x 3 curves = 6. The column lists
  // are counted by knot column, so there are 4 of them.
  EXPECT_EQ(s.m_aRowLines.GetAt(0)->GetSize() + s.m_aRowLines.GetAt(1)->GetSize(), 6);
  EXPECT_EQ(s.m_aColLines.GetSize(), 4);
  ExpectLinkedGrid(s);
  ASSERT_NE(s.m_pColWidth, nullptr);
  // Widths belong to patches, not knots: four knot columns make three patch columns, indexed 0 to
  // 2.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.m_pColWidth[k], 10, 1e-6) << "patch column " << k;
  EXPECT_NEAR(s.m_pRowHeight[0], 5, 1e-6);

  // Row 0 copies the chain; row 1 runs h beside it, all on one side.
  const double side = s.Knot(1, 0)->y;
  // Which side the strip takes is left open here. The sign found at column 0 is then required of
  // the other columns, so a strip that crossed the chain would fail.
  EXPECT_NEAR(std::fabs(side), 5, kEps);
  for (int c = 0; c < 4; ++c) {
    EXPECT_POINT_EQ(*s.Knot(0, c), LPoint(10.0 * c, 0, 0));
    // Equal coordinates at a different address: the row holds copies, so moving a knot does not
    // move the chain.
    EXPECT_NE(s.Knot(0, c), &chain.Point(c));
    EXPECT_POINT_NEAR(*s.Knot(1, c), LPoint(10.0 * c, side, 0), kEps) << "knot 1," << c;
  }
  // Both rows carry the chain's handles.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Row(s, r, i)->m_szStartOffset == handles[i][0]) << r << "," << i;
      EXPECT_TRUE(Row(s, r, i)->m_szEndOffset == handles[i][1]) << r << "," << i;
    }
  // The chain itself is only read.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chain.Curves()[i]->m_pStart, &chain.Point(i));
    EXPECT_TRUE(chain.Curves()[i]->m_szStartOffset == handles[i][0]);
    // An inner point is shared by the curve ending there and the one starting there, which makes
    // 2; the two ends of the chain have 1. A reference kept by the surface would raise these
    // counts.
    EXPECT_EQ(chain.Point(i).RefCount(), i == 0 ? 1 : 2);
  }
  EXPECT_EQ(chain.Point(3).RefCount(), 1);
}

TEST(LSurfaceCreate, StripOfNoWidthHasCoincidentRows) {
  Chain chain({LPoint(0, 0), LPoint(10, 4), LPoint(20, 0)});
  LSurface s;
  // With h = 0 the second row falls on the first, also at the bend in (10, 4). The grid still gets
  // its full three columns.
  s.Create(chain.Curves(), 0);
  ASSERT_EQ(s.ColsCnt(), 3);
  for (int c = 0; c < 3; ++c) EXPECT_POINT_NEAR(*s.Knot(1, c), *s.Knot(0, c), kEps) << c;
}

TEST(LSurfaceCreate, StripStartsAwayFromTheSecondCurve) {
  // Curve 0 runs backwards: its start is the joint with curve 1.
  Chain chain({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0)}, {true, false});
  LCurve* first = chain.Curves()[0];
  first->SetStyle(2);
  // The two handles differ in length and direction, so a strip that copied them without swapping
  // the ends would be caught.
  first->m_szStartOffset = LSize(-2, 1, 0);  // at (10, 0)
  first->m_szEndOffset = LSize(3, -1, 0);    // at (0, 0)
  LSurface s;
  s.Create(chain.Curves(), 5);
  ASSERT_EQ(s.ColsCnt(), 3);
  // The strip starts at the free end of curve 0, which is that curve's end point here, and not at
  // the joint (10, 0).
  EXPECT_POINT_EQ(*s.Knot(0, 0), LPoint(0, 0));
  EXPECT_POINT_EQ(*s.Knot(0, 1), LPoint(10, 0));
  EXPECT_POINT_EQ(*s.Knot(0, 2), LPoint(20, 0));
  // The strip's curve runs from (0, 0): its start handle is the chain
  // curve's handle there.
  EXPECT_TRUE(Row(s, 0, 0)->m_szStartOffset == LSize(3, -1, 0));
  // Reversing a curve exchanges its handles but does not negate them, since each is an offset from
  // its own end point.
  EXPECT_TRUE(Row(s, 0, 0)->m_szEndOffset == LSize(-2, 1, 0));
}

TEST(LSurfaceCreate, RefusesABrokenOrEmptyChain) {
  Chain joined({LPoint(0, 0), LPoint(10, 0)});
  Chain apart({LPoint(50, 0), LPoint(60, 0), LPoint(70, 0)});
  LDB<LCurve> broken;
  broken.Add(joined.Curves()[0]);
  // The first curve joins (0, 0) to (10, 0) and this one (60, 0) to (70, 0), so they share no
  // point.
  broken.Add(apart.Curves()[1]);
  LDB<LCurve> empty;
  for (LDB<LCurve>* chain : {&broken, &empty}) {
    // A fresh surface for each chain: one that already held a grid would refuse Create for that
    // reason and hide what is tested.
    LSurface s;
    s.Create(*chain, 5);
    EXPECT_EQ(s.RowsCnt(), 0);
  }
}

// A strip along a smooth chain through the points, two rows 12 apart
// (column handles of 4: long enough for their shape to be kept).
struct SmoothStrip {
  explicit SmoothStrip(const std::vector<LPoint>& points) : chain(points) {
    for (int i = 0; i < chain.Curves().GetSize(); ++i) chain.Curves()[i]->SetStyle(2);
    s.Create(chain.Curves(), 12);
  }
  // Declared before s, so it is built first and destroyed after the surface made from it.
  Chain chain;
  LSurface s;
};

TEST(LSurfaceChangeTo, FollowsAMovedChainRigidly) {
  SmoothStrip strip({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0)});
  LSurface& s = strip.s;
  // The knots are copied by value, row by row with three to a row, because ChangeTo moves them in
  // place. Knot (1, 2) is therefore before[3 * 1 + 2].
  std::vector<LPoint> before;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) before.push_back(*s.Knot(r, c));

  // Turn the whole chain, handles too, by a quarter turn about (0, 0) and
  // move it by (5, 7).
  const double quarter = std::acos(-1.0) / 2;
  const LPoint O(0, 0, 0);
  // The points are moved through the chain and not through its curves: the joint belongs to two
  // curves and would otherwise be turned and shifted twice.
  for (int i = 0; i < 3; ++i) {
    strip.chain.Point(i).RotationBy(O, quarter);
    strip.chain.Point(i) += LSize(5, 7, 0);
  }
  for (int i = 0; i < 2; ++i) {
    LCurve* c = strip.chain.Curves()[i];
    // Handles are offsets, so they take the turn but not the shift by (5, 7).
    c->m_szStartOffset.Rotation(LPoint(0, 0, 1), quarter);
    c->m_szEndOffset.Rotation(LPoint(0, 0, 1), quarter);
  }
  s.ChangeTo(strip.chain.Curves());

  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // The same turn and shift as the chain got, applied to the old knot; knot (0, 0) has to land
      // on (5, 7). Row 1 is not part of the chain, so it checks that the columns follow as rigid
      // pieces.
      const LPoint want = before[size_t(3 * r + c)].Rotation(O, quarter) + LSize(5, 7, 0);
      EXPECT_POINT_NEAR(*s.Knot(r, c), want, 1e-9) << "knot " << r << "," << c;
    }
  ExpectLinkedGrid(s);
  EXPECT_EQ(s.IsDirty(), 0);
  // The column handles turned with their columns.
  const LSize colHandle = Col(s, 1, 0)->m_szStartOffset;
  // The rows are 12 apart and a handle is a third of that, 4. A rigid turn must keep this length.
  EXPECT_NEAR(colHandle.Length(), 4, 1e-9);
  EXPECT_NEAR(colHandle.cy, 0, 1e-9) << "the column now runs along x";
}

TEST(LSurfaceChangeTo, SurplusColumnsLandOnTheChainsLastPoint) {
  SmoothStrip strip({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0), LPoint(30, 0)});
  Chain shorter({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0)});
  for (int i = 0; i < 2; ++i) shorter.Curves()[i]->SetStyle(2);
  // The strip has four columns and the new chain only three points. ChangeTo keeps the column
  // count, so column 3 has no point of its own and collapses onto column 2.
  strip.s.ChangeTo(shorter.Curves());
  EXPECT_POINT_NEAR(*strip.s.Knot(0, 2), LPoint(20, 0), kEps);
  EXPECT_POINT_NEAR(*strip.s.Knot(0, 3), LPoint(20, 0), kEps);
  EXPECT_POINT_NEAR(*strip.s.Knot(1, 3), *strip.s.Knot(1, 2), 1e-6)
      << "the surplus column turns by nothing";
}

TEST(LSurfaceChangeTo, RefusesABrokenChain) {
  SmoothStrip strip({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0)});
  Chain apart({LPoint(50, 0), LPoint(60, 0), LPoint(70, 0)});
  LDB<LCurve> broken;
  broken.Add(strip.chain.Curves()[0]);
  broken.Add(apart.Curves()[1]);
  strip.s.ChangeTo(broken);
  // Had the second curve been followed, this knot would have gone to (70, 0). The first curve of
  // the broken chain is the strip's own, so a change there would not show.
  EXPECT_POINT_EQ(*strip.s.Knot(0, 2), LPoint(20, 0));
}

TEST(LSurfaceGrid, AccessCentreAndBox) {
  LSurface s3;
  MakeGrid(s3, 3, 3, 10, 20, 5, 1);
  // With an odd number of rows and columns the middle knot is the centre. The grid starts at (5,
  // 1), so its knots lie at x = 5, 15, 25 and y = 1, 21, 41.
  EXPECT_POINT_EQ(s3.GetCenter(), *s3.Knot(1, 1));
  s3.Knot(2, 0)->x = -7;
  s3.Knot(0, 2)->y = -3;
  // The two edits push the left and top sides outwards, while right and bottom stay at the last
  // column, 25, and the last row, 41.
  const LRect box = s3.GetBoundBox();
  EXPECT_EQ(box.left, -7);
  EXPECT_EQ(box.top, -3);
  EXPECT_EQ(box.right, 25);
  EXPECT_EQ(box.bottom, 41);

  LSurface s2;
  s2.Create(LPoint(0, 0, 0), LPoint(10, 0, 4), LPoint(0, 30, 0), LPoint(10, 30, 8));
  // A 2 x 2 grid has no middle knot, and the centre is the mean of the corners: x = 20 / 4, y = 60
  // / 4 and z = (0 + 4 + 0 + 8) / 4 = 3.
  EXPECT_POINT_NEAR(s2.GetCenter(), LPoint(5, 15, 3), kEps);

  // Outside the grid there is no knot.
  for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 100000}})
    EXPECT_EQ(s2.Knot(r, c), nullptr);
}

TEST(LSurfaceGrid, EmptySurface) {
  LSurface s;
  EXPECT_EQ(s.RowsCnt(), 0);
  EXPECT_EQ(s.ColsCnt(), 0);
  s.SetDirty(1);
  s.Build();
  EXPECT_EQ(s.m_pPatches, nullptr);
  EXPECT_EQ(s.IsDirty(), 1) << "Build does nothing below 2 x 2";
  EXPECT_EQ(s.Knot(0, 0), nullptr);
  EXPECT_TRUE(s.GetBoundBox().IsRectNull());
  EXPECT_POINT_EQ(s.GetCenter(), LPoint(0, 0, 0));
  const LPoint p(0, 0);
  // The tolerance of 100 is generous on purpose of the check: a null result means there is nothing
  // to hit, not that the point was too far off.
  EXPECT_EQ(s.IsOnCorner(p, 100), nullptr);
  EXPECT_EQ(s.IsOnEdge(p, 100), nullptr);
  EXPECT_EQ(s.IsIn(p), 0);
}

TEST(LSurfaceGrid, CopiesAreDeepLinkedAndRegistered) {
  LSurface s;
  MakeGrid(s, 3, 2, 10, 10);
  s.m_dwType = 7;
  Row(s, 1, 0)->m_szEndOffset = LSize(-1, 2, 3);
  s.Knot(2, 1)->z = 9;

  LSurface copy(s);
  EXPECT_EQ(copy.m_dwType, 7);
  EXPECT_GE(LLayer::FindPtr(&copy), 0);
  EXPECT_EQ(copy.m_aRgns.GetSize(), 0);
  ExpectLinkedGrid(copy);
  EXPECT_EQ(copy.IsDirty(), 0);
  EXPECT_NE(copy.Knot(2, 1), s.Knot(2, 1));
  EXPECT_EQ(copy.Knot(2, 1)->z, 9);
  EXPECT_TRUE(Row(copy, 1, 0)->m_szEndOffset == LSize(-1, 2, 3));
  // Writing into the copy must leave the source alone, which a shared knot would not.
  copy.Knot(0, 0)->x = 99;
  EXPECT_EQ(s.Knot(0, 0)->x, 0);

  LSurface other;
  // The target differs from s in both counts, so assignment has to replace the old grid and cannot
  // just overwrite its knots.
  MakeGrid(other, 2, 4, 1, 1);
  other = s;
  EXPECT_EQ(other.RowsCnt(), 3);
  EXPECT_EQ(other.ColsCnt(), 2);
  ExpectLinkedGrid(other);
  EXPECT_NE(Row(other, 1, 0), Row(s, 1, 0));
  // The alias makes the next line a self-assignment. An operator that freed its old grid before
  // copying would have nothing left to copy.
  LSurface& same = other;
  other = same;
  EXPECT_EQ(other.RowsCnt(), 3) << "assigning a surface to itself keeps its grid";
  ExpectLinkedGrid(other);
}

TEST(LSurfaceGrid, LifetimeWithRegionsAndTheRegistry) {
  LLayer layer;
  LRgn* rgn = new LRgn(&layer, 2);
  auto* s = surftest::SurfaceOn(rgn);
  EXPECT_EQ(rgn->m_pSurface, s);
  ASSERT_EQ(s->m_aRgns.GetSize(), 1);
  EXPECT_EQ(s->m_aRgns[0], rgn);
  EXPECT_EQ(LLayer::IsValidPtr(s), 1);
  delete s;
  // From here s is a dangling pointer. Its value may be looked up in the registry, but it must not
  // be dereferenced.
  EXPECT_EQ(LLayer::IsValidPtr(s), 0);
  EXPECT_EQ(rgn->m_pSurface, nullptr) << "the region forgets a surface that goes";
}

TEST(LSurfaceGrid, ValidPointers) {
  LSurface s;
  MakeGrid(s, 2, 3, 10, 10);
  LSurface t;
  MakeGrid(t, 2, 2, 10, 10);
  EXPECT_EQ(s.IsValidPtr(s.Knot(1, 2)), 1);
  EXPECT_EQ(s.IsValidPtr(Row(s, 1, 1)), 1);
  EXPECT_EQ(s.IsValidPtr(Col(s, 2, 0)), 1);
  // Knots and curves of t are alive and well formed, yet they belong to another grid: the check is
  // about membership.
  EXPECT_EQ(s.IsValidPtr(t.Knot(0, 0)), 0);
  EXPECT_EQ(s.IsValidPtr(Row(t, 0, 0)), 0);
  // The casts pick the overload; a bare nullptr would fit both the point and the curve version.
  EXPECT_EQ(s.IsValidPtr(static_cast<LPoint*>(nullptr)), 0);
  EXPECT_EQ(s.IsValidPtr(static_cast<LCurve*>(nullptr)), 0);
}

TEST(LSurfaceHit, KnotsLinesCornersAndEdges) {
  LSurface s;
  MakeGrid(s, 3, 3, 10, 10);
  // From (13, 14) to knot (10, 10) is 3 across and 4 down, a distance of exactly 5. The height of
  // 50 does not count.
  EXPECT_EQ(s.IsOnKnot(LPoint(13, 14, 50), 5), s.Knot(1, 1))
      << "at exactly the tolerance, in x and y only";
  EXPECT_EQ(s.IsOnKnot(LPoint(13, 14), 4.999), nullptr);
  // All four knots around (5, 5) are about 7.07 away and so within 10; the tie goes to the one
  // found first.
  EXPECT_EQ(s.IsOnKnot(LPoint(5, 5), 10), s.Knot(0, 0)) << "the first knot in row order";
  EXPECT_EQ(s.IsOnLine(LPoint(15, 10.5), 1), Row(s, 1, 1));
  // The point is knot (1, 2), where a curve of row 1 meets two curves of column 2.
  EXPECT_EQ(s.IsOnLine(LPoint(20, 10), 1), Row(s, 1, 1)) << "row curves before column curves";
  EXPECT_EQ(s.IsOnLine(LPoint(20, 15), 1), Col(s, 2, 1));
  EXPECT_EQ(s.IsOnLine(LPoint(15, 15), 1), nullptr);
  EXPECT_EQ(s.IsOnCorner(LPoint(19, 1), 2), s.Knot(0, 2));
  EXPECT_EQ(s.IsOnCorner(LPoint(10, 10), 2), nullptr) << "an inner knot is no corner";
  EXPECT_EQ(s.IsOnEdge(LPoint(15, 20), 1), Row(s, 2, 1));
  EXPECT_EQ(s.IsOnEdge(LPoint(0, 15), 1), Col(s, 0, 1));
  EXPECT_EQ(s.IsOnEdge(LPoint(15, 10), 1), nullptr) << "an inner row is no edge";
}

TEST(LSurfaceHit, SurfaceRegionLeavesRowZeroToTheRegion) {
  LLayer layer;
  for (DWORD type : {DWORD(1), DWORD(2)}) {
    LRgn* rgn = new LRgn(&layer, type);
    auto* s = surftest::SurfaceOn(rgn);
    MakeGrid(*s, 3, 3, 10, 10);
    // Type 2 is the surface region. For it the knot and line tests pass over row 0, while the
    // corner and edge tests below still report it for both types.
    const bool skipped = type == 2;
    EXPECT_EQ(s->IsOnKnot(LPoint(10, 0), 1), skipped ? nullptr : s->Knot(0, 1)) << type;
    EXPECT_EQ(s->IsOnLine(LPoint(5, 0), 1), skipped ? nullptr : Row(*s, 0, 0)) << type;
    EXPECT_EQ(s->IsOnKnot(LPoint(10, 10), 1), s->Knot(1, 1)) << type;
    EXPECT_EQ(s->IsOnLine(LPoint(0, 5), 1), Col(*s, 0, 0))
        << type << ": column curves from row 0 on";
    EXPECT_EQ(s->IsOnCorner(LPoint(0, 0), 1), s->Knot(0, 0)) << type;
    EXPECT_EQ(s->IsOnEdge(LPoint(5, 0), 1), Row(*s, 0, 0)) << type;
    delete s;
    EXPECT_EQ(rgn->m_pSurface, nullptr) << type;
  }
}

}  // namespace
