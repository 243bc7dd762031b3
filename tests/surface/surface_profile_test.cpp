// Height profiles: the XZ and YZ side views of a row or column, writing an
// edited profile back, and which surface takes it.
#include <quorl/surface/LSurface.h>

#include "surface_fixture.h"

#include <gtest/gtest.h>

namespace {

using surftest::Col;
using surftest::MakeGrid;
using surftest::Row;
using surftest::Snapshot;

// Every test leaves the process-wide profile closed.
class Profile : public ::testing::Test {
 protected:
  // The profile is static and would leak into the next test. Flushing through s closes it even if
  // another surface opened it, in which case nothing is written back.
  void TearDown() override {
    if (LSurface::IsZLine()) s.FlushZLine();
    EXPECT_EQ(LSurface::IsZLine(), 0);
  }
  LSurface s;
};

TEST_F(Profile, RowAlongXOpensAnXzViewAndFlushesHeights) {
  // Row 1 runs along x at y = 5; knots at heights 3 (reference), 1, 0.
  MakeGrid(s, 3, 3, 10, 5);
  s.Knot(1, 0)->z = 3;
  s.Knot(1, 1)->z = 1;
  Row(s, 1, 0)->m_szEndOffset = LSize(-3, 0.5, 2);
  s.CreateRowZLine(s.Knot(1, 0));
  ASSERT_EQ(LSurface::IsZLine(), 1);
  EXPECT_EQ(LSurface::m_nZRow, 1);
  // The index that is not in use tells the direction of the view: -1 for a line along x, -2 for
  // one along y.
  EXPECT_EQ(LSurface::m_nZCol, -1);
  // The base is the reference knot's y plus its height, 5 + 3. A height z is drawn at y = 8 - z,
  // which puts the reference knot back at y = 5.
  EXPECT_EQ(LSurface::m_dXZBase, 8);
  ASSERT_EQ(LSurface::m_aZKnots.GetSize(), 3);
  ASSERT_EQ(LSurface::m_aZLines.GetSize(), 2);
  EXPECT_POINT_EQ(*LSurface::m_aZKnots[0], LPoint(0, 5, 0)) << "the reference knot keeps its place";
  EXPECT_POINT_EQ(*LSurface::m_aZKnots[1], LPoint(10, 7, 0)) << "height 1 shows 7 = 8 - 1";
  EXPECT_POINT_EQ(*LSurface::m_aZKnots[2], LPoint(20, 8, 0));
  const LCurve* z0 = LSurface::m_aZLines[0];
  EXPECT_EQ(z0->m_pStart, LSurface::m_aZKnots[0]);
  EXPECT_EQ(z0->m_pEnd, LSurface::m_aZKnots[1]);
  EXPECT_TRUE(z0->m_szEndOffset == LSize(-3, -2, 0))
      << "a handle (cx, cy, cz) shows as (cx, -cz, 0)";
  EXPECT_EQ(LSurface::m_aZLines[1]->m_pStartLine, z0);
  EXPECT_EQ(LSurface::m_aZLines[1]->m_nStyle, 2);

  // Edit in the side view: the middle point up to 6 and 2 to the right,
  // the handle steeper.
  LSurface::m_aZKnots[1]->y = 6;
  LSurface::m_aZKnots[1]->x = 12;
  LSurface::m_aZLines[0]->m_szEndOffset = LSize(-4, -5, 0);
  s.FlushZLine();
  EXPECT_EQ(LSurface::IsZLine(), 0);
  EXPECT_EQ(LSurface::m_aZKnots.GetSize(), 0);
  // The edited point (12, 6) gives x = 12 and z = 8 - 6 = 2. The side view holds no y of the row,
  // so the knot's own y of 5 has to survive.
  EXPECT_POINT_EQ(*s.Knot(1, 1), LPoint(12, 5, 2)) << "height 8 - 6, x from the profile, y kept";
  // The way back negates again: the shown handle (-4, -5) becomes cx = -4 and cz = 5.
  EXPECT_TRUE(Row(s, 1, 0)->m_szEndOffset == LSize(-4, 0.5, 5)) << "cy kept";
  // This point was not edited, so it must come back unchanged: 8 - 8 = 0.
  EXPECT_POINT_EQ(*s.Knot(1, 2), LPoint(20, 5, 0));
}

TEST_F(Profile, ColumnAlongYOpensAYzView) {
  MakeGrid(s, 3, 3, 4, 10);  // columns run along y
  // Column 1 at x = 4; the reference knot (4, 20, 1), another at height 2.
  s.Knot(2, 1)->z = 1;
  s.Knot(1, 1)->z = 2;
  Col(s, 1, 0)->m_szStartOffset = LSize(0.25, 3, 1.5);
  s.CreateColZLine(s.Knot(2, 1));
  EXPECT_EQ(LSurface::m_nZRow, -2);
  EXPECT_EQ(LSurface::m_nZCol, 1);
  // Here the base is the reference knot's x less its height, 4 - 1, and a height z is drawn at x =
  // 3 + z.
  EXPECT_EQ(LSurface::m_dYZBase, 3);
  ASSERT_EQ(LSurface::m_aZKnots.GetSize(), 3);
  EXPECT_POINT_EQ(*LSurface::m_aZKnots[1], LPoint(5, 10, 0)) << "height 2 shows at x = 3 + 2";
  EXPECT_POINT_EQ(*LSurface::m_aZKnots[2], LPoint(4, 20, 0)) << "the reference knot keeps its x";
  EXPECT_TRUE(LSurface::m_aZLines[0]->m_szStartOffset == LSize(1.5, 3, 0))
      << "(cx, cy, cz) shows as (cz, cy, 0)";

  LSurface::m_aZKnots[1]->x = 7;
  LSurface::m_aZKnots[1]->y = 11;
  LSurface::m_aZLines[0]->m_szStartOffset = LSize(2.5, 4, 0);
  s.FlushZLine();
  EXPECT_POINT_EQ(*s.Knot(1, 1), LPoint(4, 11, 4)) << "height 7 - 3, y from the profile, x kept";
  EXPECT_TRUE(Col(s, 1, 0)->m_szStartOffset == LSize(0.25, 4, 2.5)) << "cx kept";
}

TEST_F(Profile, TiesAndDirections) {
  // dx and dy are the step from knot to knot along the tested line; zRow and zCol are the expected
  // indices, the negative one giving the direction.
  struct Case {
    const char* name;
    double dx, dy;
    bool row;
    int zRow, zCol;
  };
  // A row with equal sums of |dx| and |dy| counts as running along x.
  const Case cases[] = {
      {"row along x", 10, 3, true, 1, -1},     {"row along y", 3, 10, true, 1, -2},
      {"row diagonal", 10, 10, true, 1, -1},   {"column along y", 10, 30, false, -2, 1},
      {"column along x", 10, 3, false, -1, 1},
  };
  for (const Case& k : cases) {
    LSurface t;
    MakeGrid(t, 3, 3, 10, 10);
    // Shear the grid so that rows (or columns) take the case's direction.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        // Only the knots are moved; the handles stay as MakeGrid left them. The offset of 100
        // keeps neighbouring lines apart.
        LPoint& p = *t.Knot(r, c);
        if (k.row)
          p = LPoint(c * k.dx, c * k.dy + 100 * r, 0);
        else
          p = LPoint(r * k.dx + 100 * c, r * k.dy, 0);
      }
    if (k.row)
      t.CreateRowZLine(t.Knot(1, 1));
    else
      t.CreateColZLine(t.Knot(1, 1));
    EXPECT_EQ(LSurface::m_nZRow, k.zRow) << k.name;
    EXPECT_EQ(LSurface::m_nZCol, k.zCol) << k.name;
    // Closed within the loop, because t goes at the end of the pass and the static profile would
    // otherwise still be open on it.
    t.FlushZLine();
  }
}

TEST_F(Profile, OpenProfileTakesTheHitTests) {
  MakeGrid(s, 3, 3, 10, 10);
  EXPECT_EQ(s.IsOnKnot(LPoint(10, 10), 1), s.Knot(1, 1));
  s.CreateRowZLine(s.Knot(1, 1));
  // The profile's point 1 lies on Knot(1, 1) (height 0): the profile wins.
  EXPECT_EQ(s.IsOnKnot(LPoint(10, 10), 1), LSurface::m_aZKnots[1]);
  // Knot (0, 1) lies exactly here, but the surface's own knots are out of reach while a profile is
  // open.
  EXPECT_EQ(s.IsOnKnot(LPoint(10, 0), 1), nullptr) << "never a surface knot";
  EXPECT_EQ(s.IsOnLine(LPoint(5, 10), 1), LSurface::m_aZLines[0]);
  EXPECT_EQ(s.IsOnLine(LPoint(0, 5), 1), nullptr);
  s.FlushZLine();
  EXPECT_EQ(s.IsOnKnot(LPoint(10, 10), 1), s.Knot(1, 1));
  EXPECT_EQ(s.IsOnLine(LPoint(0, 5), 1), Col(s, 0, 0));
}

TEST_F(Profile, ANewProfileDiscardsTheOpenOne) {
  MakeGrid(s, 3, 3, 10, 10);
  const std::vector<double> before = Snapshot(s);
  s.CreateRowZLine(s.Knot(1, 1));
  // With a base of 10 this would flush as height 60, so a row edit that survived would be plain in
  // the snapshot.
  LSurface::m_aZKnots[1]->y = -50;
  s.CreateColZLine(s.Knot(1, 1));
  EXPECT_EQ(LSurface::m_nZRow, -2);
  EXPECT_EQ(LSurface::m_nZCol, 1);
  s.FlushZLine();
  // A small tolerance, since the column's heights have been through the base and back.
  EXPECT_TRUE(surftest::SnapshotsNear(Snapshot(s), before, 1e-12))
      << "the row edits are gone; the column profile was unchanged";
}

TEST_F(Profile, OnlyTheSurfaceItWasOpenedOnTakesItBack) {
  MakeGrid(s, 3, 3, 10, 10);
  LSurface other;
  MakeGrid(other, 3, 3, 10, 10);
  const std::vector<double> mine = Snapshot(s), theirs = Snapshot(other);
  s.CreateRowZLine(s.Knot(1, 1));
  LSurface::m_aZKnots[1]->y = 0;  // height 10
  other.FlushZLine();
  EXPECT_EQ(LSurface::IsZLine(), 0) << "the profile is closed";
  EXPECT_EQ(Snapshot(other), theirs) << "and written into no other surface";
  // Closing through the wrong surface loses the edit: the owner does not get it either.
  EXPECT_EQ(Snapshot(s), mine);
}

TEST_F(Profile, APointThatIsNoKnotOpensNothing) {
  MakeGrid(s, 3, 3, 10, 10);
  // The stray point has the same coordinates as Knot(1, 1), so a knot must be recognised by its
  // address and not by its place.
  LPoint stray(10, 10);
  s.CreateRowZLine(&stray);
  s.CreateColZLine(nullptr);
  EXPECT_EQ(LSurface::IsZLine(), 0);
}

TEST_F(Profile, ClosedWhenItsSurfaceGoes) {
  auto* t = new LSurface;
  MakeGrid(*t, 3, 3, 10, 10);
  t->CreateColZLine(t->Knot(0, 2));
  ASSERT_EQ(LSurface::IsZLine(), 1);
  // The profile's lists are static and outlive the surface, so deleting it has to close the
  // profile and empty them.
  delete t;
  EXPECT_EQ(LSurface::IsZLine(), 0);
  EXPECT_EQ(LSurface::m_aZKnots.GetSize(), 0);
}

}  // namespace
