// Surface editing: dragging knots with their row and column following,
// handles with the parallel curves morphing, refused positions, and the
// whole-surface transforms.
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/LSurface.h>

#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using surftest::MakeGrid;
using surftest::Row;
using surftest::Snapshot;

// Tolerance for positions that come out of a computation; values that are stored as given are
// compared exactly.
constexpr double kEps = 1e-9;

// A grid of knots at (10c, 10r).
struct Grid {
  // Curves between neighbouring knots are 10 long, so their handles start out 10/3 long.
  Grid(int R, int C) { MakeGrid(s, R, C, 10, 10); }
  LSurface s;
};

TEST(LSurfaceFollow, DraggedEdgeKnotStretchesItsColumnAboutTheFarEnd) {
  Grid g(3, 3);
  // Straight away from Knot(2, 1) to twice the distance.
  g.s.OffsetKnot(g.s.Knot(0, 1), LPoint(10, -20), 1);
  EXPECT_POINT_EQ(*g.s.Knot(0, 1), LPoint(10, -20));
  // The dragged knot was 20 from the fixed (10, 20) and is now 40 away, a factor of 2. The middle
  // knot's offset (0, -10) from that end becomes (0, -20), which gives (10, 0).
  EXPECT_POINT_NEAR(*g.s.Knot(1, 1), LPoint(10, 0), kEps) << "twice its distance from Knot(2, 1)";
  EXPECT_POINT_EQ(*g.s.Knot(2, 1), LPoint(10, 20));
  EXPECT_POINT_EQ(*g.s.Knot(1, 0), LPoint(0, 10)) << "other columns stay";
}

TEST(LSurfaceFollow, DraggedEdgeKnotTurnsItsColumn) {
  Grid g(3, 3);
  // A quarter turn about Knot(2, 1), keeping the distance.
  g.s.OffsetKnot(g.s.Knot(0, 1), LPoint(30, 20), 1);
  // Seen from (10, 20), the dragged knot goes from (0, -20) to (20, 0). The same turn takes the
  // middle knot's offset (0, -10) to (10, 0), hence (20, 20).
  EXPECT_POINT_NEAR(*g.s.Knot(1, 1), LPoint(20, 20), kEps);
}

TEST(LSurfaceFollow, NoFollowingCloseToTheFixedEnd) {
  Grid g(3, 3);
  // This lands 0.0005 from the fixed Knot(2, 1). Following at that ratio would squeeze the middle
  // knot to about (10, 20.00025), so it has to stay at (10, 10) while the dragged knot still goes
  // where it was put.
  g.s.OffsetKnot(g.s.Knot(0, 1), LPoint(10, 20.0005), 1);
  EXPECT_POINT_EQ(*g.s.Knot(1, 1), LPoint(10, 10));
  EXPECT_POINT_EQ(*g.s.Knot(0, 1), LPoint(10, 20.0005));
}

TEST(LSurfaceFollow, WithoutFollowingOnlyTheKnotMoves) {
  for (int r : {0, 1, 2}) {
    for (int c : {0, 1, 2}) {
      Grid g(3, 3);
      // The snapshot holds the handles as well as the knots, so a curve reshaped by the move would
      // show even after the knot is put back.
      std::vector<double> before = Snapshot(g.s);
      g.s.OffsetKnot(g.s.Knot(r, c), LPoint(3, 4, 5), 0);
      EXPECT_POINT_EQ(*g.s.Knot(r, c), LPoint(3, 4, 5));
      // Put the knot back: then nothing else may differ.
      *g.s.Knot(r, c) = LPoint(10 * c, 10 * r, 0);
      EXPECT_EQ(Snapshot(g.s), before) << "knot " << r << "," << c;
    }
  }
}

TEST(LSurfaceFollow, InsideKnotCarriesBothPartsOfItsRowAndColumn) {
  Grid g(5, 5);
  g.s.SaveShape();
  // Marks the patches stale first, so that the zero expected from IsDirty() below shows a rebuild
  // by the drag itself.
  g.s.SetDirty(1);
  g.s.OffsetKnot(g.s.Knot(2, 2), LPoint(30, 20), 1);
  EXPECT_POINT_EQ(*g.s.Knot(2, 2), LPoint(30, 20));
  // Each knot between the dragged one and a fixed line end keeps its
  // ratio along the line: row 2 stretches from (0, 20) and shrinks
  // towards (40, 20); column 2 turns about (20, 0) and about (20, 40).
  EXPECT_POINT_NEAR(*g.s.Knot(2, 1), LPoint(15, 20), kEps);
  // Knot (2, 3) was halfway from (20, 20) to the fixed (40, 20) and stays halfway from (30, 20),
  // at x = 35. The column knots keep the same half: (1, 2) lies midway between (20, 0) and (30,
  // 20).
  EXPECT_POINT_NEAR(*g.s.Knot(2, 3), LPoint(35, 20), kEps);
  EXPECT_POINT_NEAR(*g.s.Knot(1, 2), LPoint(25, 10), kEps);
  EXPECT_POINT_NEAR(*g.s.Knot(3, 2), LPoint(25, 30), kEps);
  for (auto [r, c] : {std::pair{2, 0}, {2, 4}, {0, 2}, {4, 2}, {1, 1}, {3, 3}})
    EXPECT_POINT_EQ(*g.s.Knot(r, c), LPoint(10 * c, 10 * r)) << "line ends and other knots stay";
  EXPECT_EQ(g.s.IsDirty(), 0) << "the patches are rebuilt";
  // The moved curves keep their shape: row curve (2, 1) grew from 10 to
  // 15 long, so its start handle grew by half; the handle at the dragged
  // knot stays.
  EXPECT_POINT_NEAR(LPoint(Row(g.s, 2, 1)->m_szStartOffset), LPoint(5, 0, 0), 1e-9);
  // Still a third of the old length of 10. Scaling the whole curve evenly would have given -5
  // here.
  EXPECT_POINT_NEAR(LPoint(Row(g.s, 2, 1)->m_szEndOffset), LPoint(-10.0 / 3, 0, 0), 1e-9);
}

TEST(LSurfaceFollow, CornerStretchesItsRowAndEveryColumnOfIt) {
  Grid g(3, 3);
  g.s.OffsetKnot(g.s.Knot(0, 0), LPoint(-10, -10), 1);
  EXPECT_POINT_EQ(*g.s.Knot(0, 0), LPoint(-10, -10));
  EXPECT_POINT_NEAR(*g.s.Knot(0, 1), LPoint(5, -5), kEps)
      << "midway between (-10, -10) and the fixed (20, 0)";
  EXPECT_POINT_EQ(*g.s.Knot(0, 2), LPoint(20, 0));
  // The column's far end is (0, 20), from which the corner's offset goes from (0, -20) to (-10,
  // -30). Half of that is (-5, -15), which gives (-5, 5).
  EXPECT_POINT_NEAR(*g.s.Knot(1, 0), LPoint(-5, 5), kEps) << "column 0 about (0, 20)";
  // Column 1 follows the place its top knot took in the row's move, so the row has to be settled
  // before the columns: from (10, 20) to (5, -5) the offset is (-5, -25), and half of it leads to
  // (7.5, 7.5). Column 2 stays because its top knot is the fixed end of the row.
  EXPECT_POINT_NEAR(*g.s.Knot(1, 1), LPoint(7.5, 7.5), kEps) << "column 1 about (10, 20)";
  EXPECT_POINT_EQ(*g.s.Knot(1, 2), LPoint(20, 10));
  for (int c = 0; c < 3; ++c) EXPECT_POINT_EQ(*g.s.Knot(2, c), LPoint(10 * c, 20));
}

TEST(LSurfaceFollow, CornerNumbersAndEdges) {
  // Each corner and edge number names its own knot.
  struct Case {
    std::function<void(LSurface&)> move;
    int r, c;
  };
  // No knot of the grid lies here, so finding it at a knot proves that this knot was the one
  // moved.
  const LPoint to(-50, -50, 1);
  // Corners count around the grid from Knot(0, 0) along row 0. Edges 0 to 3 are the first row,
  // last column, last row and first column, and the second argument is the column on a row edge,
  // the row on a column edge.
  const Case cases[] = {
      {[&](LSurface& s) { s.OffsetCorner(0, to, 0); }, 0, 0},
      {[&](LSurface& s) { s.OffsetCorner(1, to, 0); }, 0, 3},
      {[&](LSurface& s) { s.OffsetCorner(2, to, 0); }, 2, 3},
      {[&](LSurface& s) { s.OffsetCorner(3, to, 0); }, 2, 0},
      {[&](LSurface& s) { s.OffsetEdgeKnot(0, 2, to, 0); }, 0, 2},
      {[&](LSurface& s) { s.OffsetEdgeKnot(1, 1, to, 0); }, 1, 3},
      {[&](LSurface& s) { s.OffsetEdgeKnot(2, 1, to, 0); }, 2, 1},
      {[&](LSurface& s) { s.OffsetEdgeKnot(3, 1, to, 0); }, 1, 0},
  };
  for (const Case& k : cases) {
    // Three rows but four columns, so that swapping the two would name a different knot.
    Grid g(3, 4);
    k.move(g.s);
    EXPECT_POINT_EQ(*g.s.Knot(k.r, k.c), to) << k.r << "," << k.c;
  }
}

TEST(LSurfaceFollow, PositionsOutsideTheGridAreRefused) {
  const LPoint to(1, 2, 3);
  const std::pair<const char*, std::function<void(LSurface&)>> cases[] = {
      {"inside row -1", [&](LSurface& s) { s.OffsetInsideKnot(-1, 1, to, 1); }},
      {"inside col 3", [&](LSurface& s) { s.OffsetInsideKnot(1, 3, to, 0); }},
      {"edge 4", [&](LSurface& s) { s.OffsetEdgeKnot(4, 1, to, 0); }},
      {"edge index -1", [&](LSurface& s) { s.OffsetEdgeKnot(0, -1, to, 0); }},
      {"edge index 3, following", [&](LSurface& s) { s.OffsetEdgeKnot(0, 3, to, 1); }},
      {"corner -1", [&](LSurface& s) { s.OffsetCorner(-1, to, 1); }},
      {"corner 4", [&](LSurface& s) { s.OffsetCorner(4, to, 0); }},
      {"first row col 3", [&](LSurface& s) { s.OffsetFirstRowKnot(3, to); }},
      {"last row col -1", [&](LSurface& s) { s.OffsetLastRowKnot(-1, to); }},
      {"first col row 3", [&](LSurface& s) { s.OffsetFirstColKnot(3, to); }},
      {"last col row 99", [&](LSurface& s) { s.OffsetLastColKnot(99, to); }},
      {"foreign knot",
       [&](LSurface& s) {
         // Has the coordinates of Knot(0, 0) without being it: a knot is known by its address, not
         // by its position.
         LPoint stray(0, 0);
         s.OffsetKnot(&stray, to, 1);
       }},
      {"null knot", [&](LSurface& s) { s.OffsetKnot(nullptr, to, 1); }},
      {"shape of row 5",
       [&](LSurface& s) {
         // Both calls name lines beyond the 3 x 3 grid, one past the end and one negative, and
         // must leave every knot and handle alone.
         s.SaveRowShape(5);
         s.RestoreColShape(-2);
       }},
  };
  for (const auto& [name, op] : cases) {
    Grid g(3, 3);
    const std::vector<double> before = Snapshot(g.s);
    op(g.s);
    EXPECT_EQ(Snapshot(g.s), before) << name;
  }
}

TEST(LSurfaceSetOffset, ParallelCurvesMorphAlong) {
  Grid g(4, 2);
  LCurve* edited = Row(g.s, 1, 0);
  const LSize third(10.0 / 3, 0, 0);
  // The start handle of row curve (1, 0) swings to end 2 further right.
  g.s.SetOffset(edited, edited->m_pStart, *edited->m_pStart + third + LSize(2, 0, 0), 1);
  EXPECT_POINT_NEAR(LPoint(edited->m_szStartOffset), LPoint(10.0 / 3 + 2, 0, 0), kEps);
  // Row curve (2, 0), halfway between the edited curve and the edge row
  // curve (3, 0), follows halfway.
  EXPECT_POINT_NEAR(LPoint(Row(g.s, 2, 0)->m_szStartOffset), LPoint(10.0 / 3 + 1, 0, 0), 1e-6);
  EXPECT_POINT_NEAR(LPoint(Row(g.s, 3, 0)->m_szStartOffset), LPoint(third), kEps)
      << "the edge stays";
  EXPECT_POINT_NEAR(LPoint(Row(g.s, 0, 0)->m_szStartOffset), LPoint(third), kEps);
}

TEST(LSurfaceSetOffset, WithoutFollowingOnlyTheHandle) {
  Grid g(4, 2);
  LCurve* edited = Row(g.s, 1, 0);
  // The pointer passed selects the handle: m_pEnd means the end one. The offset may leave the
  // curve's line in all three coordinates.
  g.s.SetOffset(edited, edited->m_pEnd, *edited->m_pEnd + LSize(-1, -2, -3), 0);
  EXPECT_TRUE(edited->m_szEndOffset == LSize(-1, -2, -3));
  EXPECT_POINT_NEAR(LPoint(Row(g.s, 2, 0)->m_szEndOffset), LPoint(-10.0 / 3, 0, 0), kEps);
}

TEST(LSurfaceSetOffset, ForeignCurvesAndEndsChangeNothing) {
  Grid g(3, 3);
  // The same shape as g, so only the identity of the curve tells that it belongs to another
  // surface. Both grids are compared, since a change could land in either.
  Grid other(3, 3);
  LCurve* foreign = Row(other.s, 1, 0);
  const std::vector<double> before = Snapshot(g.s), otherBefore = Snapshot(other.s);
  g.s.SetOffset(foreign, foreign->m_pStart, LPoint(100, 100), 1);
  g.s.SetOffset(foreign, foreign->m_pStart, LPoint(100, 100), 0);
  // A position that is neither end of the curve selects no handle, even though the curve itself is
  // in the grid.
  LPoint notAnEnd(5, 5);
  g.s.SetOffset(Row(g.s, 1, 0), &notAnEnd, LPoint(100, 100), 1);
  g.s.SetOffset(nullptr, nullptr, LPoint(100, 100), 1);
  EXPECT_EQ(Snapshot(g.s), before);
  EXPECT_EQ(Snapshot(other.s), otherBefore);
}

TEST(LSurfaceTransform, KnotsAndHandlesMoveWithoutRebuilding) {
  struct Case {
    const char* name;
    std::function<void(LSurface&)> apply;
    LPoint knot11;  // Knot(1, 1), at (10, 10, 0) before
    LPoint handle;  // start handle of row curve (1, 1), (10/3, 0, 0) before
  };
  const double third = 10.0 / 3;
  const double quarter = std::acos(-1.0) / 2;
  // Handles are offsets, so moving the surface leaves them alone, while scaling, turning and
  // mirroring act on them as on directions. The quarter turn about (10, 0) takes Knot(1, 1) from
  // offset (0, 10) to (-10, 0), hence (0, 0); the mirror at x = 15 takes x = 10 to 20.
  const Case cases[] = {
      {"offset", [](LSurface& s) { s.Offset(1, 2, 3); }, LPoint(11, 12, 3), LPoint(third, 0, 0)},
      {"scale", [](LSurface& s) { s.Scale(LPoint(0, 0, 0), 2, 3, 4); }, LPoint(20, 30, 0),
       LPoint(2 * third, 0, 0)},
      {"rotation", [&](LSurface& s) { s.Rotation(LPoint(10, 0, 0), quarter); }, LPoint(0, 0, 0),
       LPoint(0, third, 0)},
      {"mirror", [](LSurface& s) { s.Mirror(LPoint(15, 0, 0)); }, LPoint(20, 10, 0),
       LPoint(-third, 0, 0)},
  };
  for (const Case& k : cases) {
    Grid g(3, 3);
    const LPoint patchCorner = g.s.m_pPatches[0].m_ptNet[0];
    g.s.SetDirty(0);
    k.apply(g.s);
    EXPECT_POINT_NEAR(*g.s.Knot(1, 1), k.knot11, 1e-9) << k.name;
    EXPECT_POINT_NEAR(LPoint(Row(g.s, 1, 1)->m_szStartOffset), k.handle, 1e-9) << k.name;
    EXPECT_EQ(g.s.IsDirty(), 0) << k.name;
    // The net keeps its old place until Build() runs: after the offset case a rebuilt corner would
    // be at (1, 2, 3). The flag stays 0 as well, so code that needs current patches after a
    // transform has to ask for the rebuild itself.
    EXPECT_POINT_EQ(g.s.m_pPatches[0].m_ptNet[0], patchCorner) << k.name << ": no rebuild";
  }
}

}  // namespace
