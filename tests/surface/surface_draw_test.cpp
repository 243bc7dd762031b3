// Surface drawing on the software device context: the grid, the open
// profile instead of it, the outline as selection mark and as the shape of
// the point-in-surface test, and the curves parallel to one.
#include <quorl/platform/CDC.h>
#include <quorl/surface/LSurface.h>

#include "surface_fixture.h"

#include <support/gdi_canvas.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using surftest::Col;
using surftest::MakeGrid;
using surftest::Row;

// A white 64 x 64 picture with a CDC over it.
class DrawCanvas {
 public:
  static constexpr int kSize = 64;

  DrawCanvas() { m_dc.Attach(m_canvas.dc()); }
  ~DrawCanvas() { m_dc.Detach(); }
  CDC* dc() { return &m_dc; }
  std::vector<std::uint32_t> Pixels() const { return m_canvas.Pixels(); }
  void FillNoise(unsigned seed) { m_canvas.FillNoise(seed); }
  bool Blank() const { return m_canvas.Count(kWhite) == kSize * kSize; }
  // Whether any pixel within 2 of (x, y) changed: dotted lines skip runs
  // of three.
  bool ChangedNear(int x, int y) const {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (m_canvas.At(x + dx, y + dy) != kWhite) return true;
    return false;
  }

 private:
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  Canvas m_canvas{kSize, kSize};
  CDC m_dc;
};

// Knots at (10 + 20c, 10 + 20r): rows at y = 10, 30, 50.
struct DrawnGrid {
  DrawnGrid() { MakeGrid(s, 3, 3, 20, 20, 10, 10); }
  LSurface s;
  DrawCanvas canvas;
};

TEST(LSurfaceDraw, GridCurvesAsOverlays) {
  DrawnGrid g;
  g.s.Draw(g.canvas.dc());
  EXPECT_TRUE(g.canvas.ChangedNear(20, 30)) << "row curve";
  EXPECT_TRUE(g.canvas.ChangedNear(50, 40)) << "column curve";
  EXPECT_FALSE(g.canvas.ChangedNear(20, 20)) << "inside a cell";
  g.s.Draw(g.canvas.dc());
  EXPECT_TRUE(g.canvas.Blank()) << "drawing twice erases";
}

TEST(LSurfaceDraw, OpenProfileIsDrawnInsteadOfTheGrid) {
  DrawnGrid g;
  g.s.Knot(1, 1)->z = 10;
  // The row 1 profile seen along y, referred to Knot(1, 0) at height 0:
  // it runs along y = 30 but rises to y = 20 at the middle knot.
  g.s.CreateRowZLine(g.s.Knot(1, 0));
  g.s.Draw(g.canvas.dc());
  EXPECT_TRUE(g.canvas.ChangedNear(30, 20)) << "the profile's middle point";
  EXPECT_FALSE(g.canvas.ChangedNear(20, 10)) << "row 0 is not drawn";
  EXPECT_FALSE(g.canvas.ChangedNear(10, 40)) << "column 0 is not drawn";
  EXPECT_FALSE(g.canvas.ChangedNear(30, 45)) << "column 1 is not drawn";
  g.s.Draw(g.canvas.dc());
  EXPECT_FALSE(g.canvas.ChangedNear(30, 20)) << "drawing twice erases the profile and its marks";
  g.s.FlushZLine();
}

TEST(LSurfaceDraw, SelectionMarkIsTheOutlineAndDrawsTwiceToNothing) {
  DrawnGrid g;
  g.canvas.FillNoise(7);
  const std::vector<std::uint32_t> before = g.canvas.Pixels();
  g.s.DrawSelState(g.canvas.dc());
  const std::vector<std::uint32_t> marked = g.canvas.Pixels();
  auto differs = [&](int x, int y) {
    for (int dx = -2; dx <= 2; ++dx)
      if (marked[size_t(y * DrawCanvas::kSize + x + dx)] !=
          before[size_t(y * DrawCanvas::kSize + x + dx)])
        return true;
    return false;
  };
  EXPECT_TRUE(differs(20, 10)) << "row 0";
  EXPECT_TRUE(differs(40, 50)) << "row 2";
  EXPECT_FALSE(differs(20, 30)) << "inner row 1 is no part of the outline";
  EXPECT_EQ(g.canvas.dc()->GetROP2(), R2_COPYPEN) << "the DC's state comes back";
  g.s.DrawSelState(g.canvas.dc());
  EXPECT_EQ(g.canvas.Pixels(), before);
}

TEST(LSurfaceDraw, PointInOutline) {
  DrawnGrid g;
  // Bulge the bottom edge outwards so that the outline is not the knots' box.
  Row(g.s, 2, 0)->m_szStartOffset = LSize(7, 15, 0);
  Row(g.s, 2, 0)->m_szEndOffset = LSize(-7, 15, 0);
  struct Case {
    LPoint pt;
    int in;
  };
  const Case cases[] = {
      {LPoint(30, 30), 1}, {LPoint(12, 12), 1},      {LPoint(20, 58), 1},  // in the bulge
      {LPoint(5, 30), 0},  {LPoint(30, 5), 0},       {LPoint(55, 30), 0},
      {LPoint(40, 58), 0}, {LPoint(1e30, -1e30), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(g.s.IsIn(k.pt), k.in) << k.pt.x << "," << k.pt.y;
}

TEST(LSurfaceDraw, ParallelCurvesOfAHandleEdit) {
  DrawnGrid g;
  g.s.DrawLinesWithSmooth(g.canvas.dc(), Row(g.s, 1, 0));
  for (int y : {10, 30, 50}) EXPECT_TRUE(g.canvas.ChangedNear(20, y)) << "row at " << y;
  EXPECT_FALSE(g.canvas.ChangedNear(10, 20)) << "no column curve";
  DrawCanvas other;
  g.s.DrawLinesWithSmooth(other.dc(), Col(g.s, 2, 1));
  for (int x : {10, 30, 50}) EXPECT_TRUE(other.ChangedNear(x, 40)) << "column at " << x;
  EXPECT_FALSE(other.ChangedNear(20, 10)) << "no row curve";
  LSurface foreign;
  MakeGrid(foreign, 2, 2, 20, 20, 10, 10);
  DrawCanvas none;
  g.s.DrawLinesWithSmooth(none.dc(), Row(foreign, 0, 0));
  EXPECT_TRUE(none.Blank());
}

}  // namespace
