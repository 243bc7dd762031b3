// Rows and columns: insertion by splitting the curves across, removal by
// merging them, down to the surface deleting itself, and the guard of a
// surface region's border row.
#include <quorl/model/LRgn.h>
#include <quorl/surface/LSurface.h>

#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using surftest::Chain;
using surftest::Col;
using surftest::ExpectLinkedGrid;
using surftest::MakeGrid;
using surftest::Row;
using surftest::Snapshot;

constexpr double kEps = 1e-9;

TEST(LSurfaceInsert, SplitOnARowCurveAddsAColumnOnTheOldCurves) {
  LSurface s;
  MakeGrid(s, 3, 3, 10, 10);
  // Bend row 2 so that its new knot has to come from the curve, not the chord.
  Row(s, 2, 0)->m_szStartOffset = LSize(3, 6, 0);
  Row(s, 2, 0)->m_szEndOffset = LSize(-3, 6, 0);
  LPoint mid(5, 10);
  const double t = Row(s, 1, 0)->GetT(mid, 0);
  const LPoint onBent = Row(s, 2, 0)->GetPt(t);
  const LPoint firstHalfMiddle = Row(s, 2, 0)->GetPt(t / 2);
  ASSERT_EQ(s.Split(Row(s, 1, 0), mid), 1);
  ASSERT_EQ(s.RowsCnt(), 3);
  ASSERT_EQ(s.ColsCnt(), 4);
  ExpectLinkedGrid(s);
  EXPECT_POINT_NEAR(*s.Knot(0, 1), LPoint(5, 0), 1e-2);
  EXPECT_POINT_NEAR(*s.Knot(1, 1), LPoint(5, 10), 1e-2);
  EXPECT_POINT_NEAR(*s.Knot(2, 1), onBent, 1e-9);
  EXPECT_GT(onBent.y, 21) << "the bend is real";
  // The first half still traces the old curve.
  EXPECT_POINT_NEAR(Row(s, 2, 0)->GetPt(0.5), firstHalfMiddle, 1e-3);
  EXPECT_POINT_EQ(*s.Knot(0, 2), LPoint(10, 0));
  // The new column's curves take the mean handles of their neighbours.
  EXPECT_POINT_NEAR(LPoint(Col(s, 1, 0)->m_szStartOffset), LPoint(0, 10.0 / 3, 0), kEps);
  EXPECT_EQ(s.IsDirty(), 0);
}

TEST(LSurfaceInsert, InsertRowBlendsTheHandlesOfTheRowsAround) {
  LSurface s;
  MakeGrid(s, 2, 2, 10, 10);
  Row(s, 0, 0)->m_szStartOffset = LSize(3.5, 1, 0);
  Row(s, 1, 0)->m_szStartOffset = LSize(3.5, -3, 0);
  Row(s, 0, 0)->m_szEndOffset = LSize(-4, 0, 2);
  Row(s, 1, 0)->m_szEndOffset = LSize(0, 0, -2);
  s.InsertRow(1, 0.25);
  ASSERT_EQ(s.RowsCnt(), 3);
  ExpectLinkedGrid(s);
  EXPECT_POINT_NEAR(*s.Knot(1, 0), LPoint(0, 2.5), 1e-6);
  EXPECT_POINT_NEAR(*s.Knot(1, 1), LPoint(10, 2.5), 1e-6);
  EXPECT_POINT_NEAR(LPoint(Row(s, 1, 0)->m_szStartOffset), LPoint(3.5, 0, 0), kEps);
  EXPECT_POINT_NEAR(LPoint(Row(s, 1, 0)->m_szEndOffset), LPoint(-3, 0, 1), kEps);
  EXPECT_EQ(Row(s, 1, 0)->m_nStyle, 2);
}

TEST(LSurfaceInsert, SplitOnAColumnCurveAddsARow) {
  LSurface s;
  MakeGrid(s, 2, 3, 10, 10);
  LPoint at(20, 4);
  ASSERT_EQ(s.Split(Col(s, 2, 0), at), 1);
  EXPECT_EQ(s.RowsCnt(), 3);
  EXPECT_EQ(s.ColsCnt(), 3);
  ExpectLinkedGrid(s);
  EXPECT_NEAR(s.Knot(1, 0)->y, s.Knot(1, 2)->y, 1e-6);
  EXPECT_NEAR(s.Knot(1, 2)->y, 4, 0.05);
}

TEST(LSurfaceInsert, RefusedOutsideTheGrid) {
  LSurface other;
  MakeGrid(other, 2, 2, 10, 10);
  LPoint at(5, 0);
  const std::pair<const char*, std::function<int(LSurface&)>> cases[] = {
      {"row 0",
       [](LSurface& s) {
         s.InsertRow(0, 0.5);
         return 1;
       }},
      {"row R",
       [](LSurface& s) {
         s.InsertRow(3, 0.5);
         return 1;
       }},
      {"col 0",
       [](LSurface& s) {
         s.InsertCol(0, 0.5);
         return 1;
       }},
      {"col -5",
       [](LSurface& s) {
         s.InsertCol(-5, 0.5);
         return 1;
       }},
      {"col C",
       [](LSurface& s) {
         s.InsertCol(3, 0.5);
         return 1;
       }},
      {"foreign split", [&](LSurface& s) { return 1 - s.Split(Row(other, 0, 0), at); }},
      {"null split", [&](LSurface& s) { return 1 - s.Split(nullptr, at); }},
  };
  for (const auto& [name, op] : cases) {
    LSurface s;
    MakeGrid(s, 3, 3, 10, 10);
    const std::vector<double> before = Snapshot(s);
    EXPECT_EQ(op(s), 1) << name;
    EXPECT_EQ(Snapshot(s), before) << name;
  }
}

TEST(LSurfaceRemove, KnotsRemoveTheirLines) {
  struct Case {
    const char* name;
    int r, c;
    int result, rows, cols;
  };
  const Case cases[] = {
      {"corner", 0, 0, 0, 4, 4},
      {"far corner", 3, 3, 0, 4, 4},
      {"edge of row 0: its column", 0, 1, 1, 4, 3},
      {"edge of column 3: its row", 2, 3, 1, 3, 4},
      {"inside: row and column", 1, 2, 1, 3, 3},
  };
  for (const Case& k : cases) {
    LSurface s;
    MakeGrid(s, 4, 4, 10, 10);
    EXPECT_EQ(s.Remove(s.Knot(k.r, k.c)), k.result) << k.name;
    EXPECT_EQ(s.RowsCnt(), k.rows) << k.name;
    EXPECT_EQ(s.ColsCnt(), k.cols) << k.name;
    ExpectLinkedGrid(s);
  }
  LSurface s;
  MakeGrid(s, 3, 3, 10, 10);
  LPoint stray(0, 0);
  EXPECT_EQ(s.Remove(&stray), 0);
  EXPECT_EQ(s.Remove(static_cast<LPoint*>(nullptr)), 0);
}

TEST(LSurfaceRemove, MergedCurvesSpanTheGap) {
  LSurface s;
  MakeGrid(s, 3, 3, 10, 10);
  s.RemoveRow(1);
  ASSERT_EQ(s.RowsCnt(), 2);
  ExpectLinkedGrid(s);
  for (int c = 0; c < 3; ++c) {
    EXPECT_POINT_EQ(*s.Knot(1, c), LPoint(10 * c, 20));
    // The merged column curve keeps the outer handles of both halves.
    EXPECT_POINT_NEAR(LPoint(Col(s, c, 0)->m_szStartOffset), LPoint(0, 10.0 / 3, 0), kEps);
    EXPECT_POINT_NEAR(LPoint(Col(s, c, 0)->m_szEndOffset), LPoint(0, -10.0 / 3, 0), kEps);
  }
  EXPECT_EQ(s.IsDirty(), 1) << "the patches are out of date";
  for (int first : {0, 2}) {
    LSurface t;
    MakeGrid(t, 3, 3, 10, 10);
    t.RemoveCol(first);
    ASSERT_EQ(t.ColsCnt(), 2) << first;
    ExpectLinkedGrid(t);
    EXPECT_EQ(t.Knot(0, 0)->x, first == 0 ? 10 : 0);
  }
}

TEST(LSurfaceRemove, TheLinesThatStayKeepTheirHandles) {
  // Straight grid lines stay straight: no corner is turned into the curves
  // on either side of the removed line, inside or at the edges.
  const double third = 10.0 / 3;
  for (int line : {0, 1, 2, 3}) {
    LSurface rows;
    MakeGrid(rows, 4, 3, 10, 10);
    rows.RemoveRow(line);
    LSurface cols;
    MakeGrid(cols, 3, 4, 10, 10);
    cols.RemoveCol(line);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 2; ++k) {
        EXPECT_POINT_NEAR(LPoint(Col(rows, i, k)->m_szStartOffset), LPoint(0, third, 0), kEps)
            << line << ": " << i << "," << k;
        EXPECT_POINT_NEAR(LPoint(Col(rows, i, k)->m_szEndOffset), LPoint(0, -third, 0), kEps)
            << line << ": " << i << "," << k;
        EXPECT_POINT_NEAR(LPoint(Row(cols, i, k)->m_szStartOffset), LPoint(third, 0, 0), kEps)
            << line << ": " << i << "," << k;
        EXPECT_POINT_NEAR(LPoint(Row(cols, i, k)->m_szEndOffset), LPoint(-third, 0, 0), kEps)
            << line << ": " << i << "," << k;
      }
    ExpectLinkedGrid(rows);
    ExpectLinkedGrid(cols);
  }
}

TEST(LSurfaceRemove, CurvesRemoveTheirRowOrColumn) {
  LSurface s;
  MakeGrid(s, 3, 3, 10, 10);
  EXPECT_EQ(s.Remove(Row(s, 1, 1)), 1);
  EXPECT_EQ(s.RowsCnt(), 2);
  EXPECT_EQ(s.Remove(Row(s, 0, 0)), 0) << "two rows are the least";
  EXPECT_EQ(s.Remove(Col(s, 1, 0)), 1);
  EXPECT_EQ(s.ColsCnt(), 2);
  EXPECT_EQ(s.Remove(Col(s, 0, 0)), 0);
  EXPECT_EQ(s.RowsCnt(), 2);
  EXPECT_EQ(s.ColsCnt(), 2);
  ExpectLinkedGrid(s);
}

TEST(LSurfaceRemove, TheLastRemovableLineDeletesTheSurface) {
  for (bool byRow : {true, false}) {
    LLayer layer;
    LRgn* rgn = new LRgn(&layer, 1);
    auto* s = surftest::SurfaceOn(rgn);
    MakeGrid(*s, 2, 2, 10, 10);
    if (byRow)
      s->RemoveRow(0);
    else
      s->RemoveCol(1);
    EXPECT_EQ(LLayer::IsValidPtr(s), 0) << "unregistered";
    EXPECT_EQ(rgn->m_pSurface, nullptr) << "the region lets go";
  }
}

TEST(LSurfaceRemove, OutOfRangeLinesAreRefused) {
  for (int line : {-1, 3, 1000}) {
    LSurface s;
    MakeGrid(s, 3, 3, 10, 10);
    const std::vector<double> before = Snapshot(s);
    s.RemoveRow(line);
    s.RemoveCol(line);
    EXPECT_EQ(Snapshot(s), before) << line;
  }
}

// A surface region: a strip along a border chain of three curves.
struct SurfaceRegion {
  SurfaceRegion() : chain({LPoint(0, 0), LPoint(10, 0), LPoint(20, 0), LPoint(30, 0)}) {
    rgn = new LRgn(&chain.Layer(), 2);
    for (int i = 0; i < 3; ++i) rgn->AddBorderLine(chain.Curves()[i]);
    s = surftest::SurfaceOn(rgn);
    s->Create(chain.Curves(), 10);
  }
  // The surface goes first: it lets its region know.
  ~SurfaceRegion() { delete s; }
  Chain chain;
  LRgn* rgn;
  LSurface* s;
};

TEST(LSurfaceRemove, SurfaceRegionKeepsItsBorderColumns) {
  SurfaceRegion sr;
  ASSERT_EQ(sr.rgn->m_aBorder.GetSize(), 3);
  ASSERT_EQ(sr.s->ColsCnt(), 4);
  const std::vector<double> before = Snapshot(*sr.s);
  sr.s->RemoveCol(1);
  EXPECT_EQ(Snapshot(*sr.s), before) << "a column of the border row stays";
  EXPECT_EQ(sr.s->Remove(sr.s->Knot(1, 1)), 0);
  EXPECT_EQ(sr.s->Remove(Col(*sr.s, 2, 0)), 0) << "a refused removal is not reported done";
  EXPECT_EQ(Snapshot(*sr.s), before);
}

TEST(LSurfaceRemove, SurfaceRegionDropsTheColumnOfARemovedBorderCurve) {
  SurfaceRegion sr;
  // What the region does when it gives up its last border curve and the
  // chain stays whole: it asks the surface to remove that column.
  sr.rgn->m_aBorder.RemoveAt(2);
  sr.s->RemoveCol(2);
  EXPECT_EQ(sr.s->ColsCnt(), 3) << "the surface follows the shorter border";
  ExpectLinkedGrid(*sr.s);
  // Refitting row 0 to the border then leaves no knot piled on its end.
  sr.s->ChangeTo(sr.rgn->m_aBorder);
  for (int c = 0; c < 3; ++c) EXPECT_POINT_NEAR(*sr.s->Knot(0, c), LPoint(10 * c, 0), 1e-9) << c;
  // One column fewer than the border has curves is as far as it goes.
  sr.s->RemoveCol(1);
  EXPECT_EQ(sr.s->ColsCnt(), 3);
}

}  // namespace
