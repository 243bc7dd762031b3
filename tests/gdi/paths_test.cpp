// Paths: recording figures, flattening and reading them back, and the
// regions and clip regions they make.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>
#include <support/gdi_canvas.h>

#include <cmath>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

HRGN region_of(HDC dc, void (*trace)(HDC)) {
  BeginPath(dc);
  trace(dc);
  EndPath(dc);
  return PathToRegion(dc);
}

struct Path {
  std::vector<POINT> points;
  std::vector<BYTE> types;
};

Path read_path(HDC dc) {
  Path p;
  const int n = GetPath(dc, nullptr, nullptr, 0);
  if (n <= 0) return p;
  p.points.resize(static_cast<size_t>(n));
  p.types.resize(static_cast<size_t>(n));
  EXPECT_EQ(GetPath(dc, p.points.data(), p.types.data(), n), n);
  return p;
}

TEST(PathToRegion, SquareIsTheRectangleItEncloses) {
  Canvas c(4, 4);
  HRGN r = region_of(c.dc(), [](HDC dc) {
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 30, 10);
    LineTo(dc, 30, 30);
    LineTo(dc, 10, 30);
    CloseFigure(dc);
  });
  ASSERT_NE(r, nullptr);
  HRGN square = CreateRectRgn(10, 10, 30, 30);
  EXPECT_TRUE(EqualRgn(r, square));
  EXPECT_TRUE(PtInRegion(r, 10, 10));
  EXPECT_FALSE(PtInRegion(r, 30, 29));
  // The path is used up.
  EXPECT_EQ(PathToRegion(c.dc()), nullptr);
  DeleteObject(r);
  DeleteObject(square);
}

TEST(PathToRegion, ConcavePolygonLeavesItsNotchOut) {
  Canvas c(4, 4);
  // An arrow head pointing right with a deep notch at its back.
  HRGN r = region_of(c.dc(), [](HDC dc) {
    const POINT arrow[5] = {{0, 0}, {40, 20}, {0, 40}, {15, 20}, {0, 0}};
    Polyline(dc, arrow, 5);  // an open figure, closed by PathToRegion
  });
  const POINT arrow[4] = {{0, 0}, {40, 20}, {0, 40}, {15, 20}};
  HRGN expect = CreatePolygonRgn(arrow, 4, ALTERNATE);
  EXPECT_TRUE(EqualRgn(r, expect));
  EXPECT_TRUE(PtInRegion(r, 25, 20));
  EXPECT_FALSE(PtInRegion(r, 8, 20));  // in the notch
  EXPECT_TRUE(PtInRegion(r, 8, 10));
  DeleteObject(r);
  DeleteObject(expect);
}

TEST(PathToRegion, BezierFigureFollowsTheCurve) {
  Canvas c(4, 4);
  auto trace = [](HDC dc) {
    MoveToEx(dc, 10, 40, nullptr);
    const POINT arch[3] = {{10, 0}, {50, 0}, {50, 40}};  // top of the arch at y = 10
    PolyBezierTo(dc, arch, 3);
    CloseFigure(dc);
  };
  HRGN r = region_of(c.dc(), trace);
  EXPECT_TRUE(PtInRegion(r, 30, 12));
  EXPECT_TRUE(PtInRegion(r, 30, 39));
  EXPECT_FALSE(PtInRegion(r, 30, 8));
  EXPECT_FALSE(PtInRegion(r, 30, 40));
  EXPECT_FALSE(PtInRegion(r, 12, 12));  // outside, in the arch's shoulder
  // The region is that of the flattened path's polygon.
  BeginPath(c.dc());
  trace(c.dc());
  EndPath(c.dc());
  EXPECT_TRUE(FlattenPath(c.dc()));
  const Path flat = read_path(c.dc());
  ASSERT_GT(flat.points.size(), 8u);
  EXPECT_EQ(flat.types.front(), PT_MOVETO);
  for (size_t i = 1; i < flat.types.size(); ++i)
    EXPECT_EQ(flat.types[i] & ~PT_CLOSEFIGURE, PT_LINETO);
  EXPECT_EQ(flat.types.back(), PT_LINETO | PT_CLOSEFIGURE);
  HRGN poly = CreatePolygonRgn(flat.points.data(), static_cast<int>(flat.points.size()), ALTERNATE);
  EXPECT_TRUE(EqualRgn(r, poly));
  DeleteObject(r);
  DeleteObject(poly);
}

// The area of a border chain with an arc: below y = 20 the square
// (0, 20)-(40, 40), above it the upper half of the circle of radius 20
// round (20, 20).
void expect_half_disc_on_square(HRGN r) {
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(PtInRegion(r, 20, 3));   // in the bulge
  EXPECT_TRUE(PtInRegion(r, 20, 30));  // below the arc's chord
  EXPECT_TRUE(PtInRegion(r, 38, 30));
  EXPECT_TRUE(PtInRegion(r, 2, 22));
  EXPECT_FALSE(PtInRegion(r, 3, 3));  // outside the circle
  EXPECT_FALSE(PtInRegion(r, 20, 41));
  EXPECT_FALSE(PtInRegion(r, 41, 30));
}

TEST(PathToRegion, BorderArcTracedCounterClockwiseJoinsItsNeighbours) {
  // Walking the chain counter-clockwise on the screen, Arc starts a figure
  // of its own at the walk's point and the next line goes on from its end.
  Canvas c(4, 4);
  HRGN r = region_of(c.dc(), [](HDC dc) {
    MoveToEx(dc, 0, 40, nullptr);
    LineTo(dc, 40, 40);
    LineTo(dc, 40, 20);
    Arc(dc, 0, 0, 40, 40, 40, 20, 0, 20);
    LineTo(dc, 0, 40);
  });
  expect_half_disc_on_square(r);
  DeleteObject(r);
}

TEST(PathToRegion, ArcToClockwiseKeepsTheChainInOneFigure) {
  Canvas c(4, 4);
  HRGN r = region_of(c.dc(), [](HDC dc) {
    EXPECT_EQ(SetArcDirection(dc, AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
    MoveToEx(dc, 0, 40, nullptr);
    LineTo(dc, 0, 20);
    ArcTo(dc, 0, 0, 40, 40, 0, 20, 40, 20);
    LineTo(dc, 40, 40);
    LineTo(dc, 0, 40);
  });
  expect_half_disc_on_square(r);
  DeleteObject(r);
  POINT p{};
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 40);
}

TEST(GetPath, ReportsLogicalPointsAndTypesAndChecksTheBuffer) {
  Canvas c(4, 4);
  SetWindowOrgEx(c.dc(), 100, 50, nullptr);
  EXPECT_EQ(GetPath(c.dc(), nullptr, nullptr, 0), -1);  // no path yet
  BeginPath(c.dc());
  MoveToEx(c.dc(), 110, 60, nullptr);
  LineTo(c.dc(), 120, 60);
  const POINT ctrl[3] = {{130, 60}, {130, 70}, {120, 70}};
  PolyBezierTo(c.dc(), ctrl, 3);
  EXPECT_EQ(GetPath(c.dc(), nullptr, nullptr, 0), -1);  // still open
  EndPath(c.dc());
  const Path p = read_path(c.dc());
  ASSERT_EQ(p.points.size(), 5u);
  EXPECT_EQ(p.points[0].x, 110);
  EXPECT_EQ(p.points[0].y, 60);
  EXPECT_EQ(p.points[4].x, 120);
  EXPECT_EQ(p.points[4].y, 70);
  const BYTE types[5] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.types[i], types[i]) << i;
  POINT small[4];
  BYTE small_types[4];
  EXPECT_EQ(GetPath(c.dc(), small, small_types, 4), -1);
}

TEST(GetPath, ArcOnTheScreenFlattensOntoItsCircle) {
  // How an arc lays out its points: on a screen DC, flattened.
  HDC screen = GetDC(nullptr);
  BeginPath(screen);
  // Centre (100, 100), radius 50, counter-clockwise from 0 to 90 degrees.
  Arc(screen, 50, 50, 150, 150, 150, 100, 100, 50);
  EndPath(screen);
  FlattenPath(screen);
  const Path p = read_path(screen);
  ASSERT_GT(p.points.size(), 6u);
  EXPECT_EQ(p.points.front().x, 150);
  EXPECT_EQ(p.points.front().y, 100);
  EXPECT_EQ(p.points.back().x, 100);
  EXPECT_EQ(p.points.back().y, 50);
  for (const POINT& q : p.points) {
    EXPECT_NEAR(std::hypot(q.x - 100.0, q.y - 100.0), 50.0, 1.0);
    EXPECT_GE(q.x, 100);
    EXPECT_LE(q.y, 100);
  }
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(Paths, DrawingCallsRecordInsteadOfDrawing) {
  Canvas c(20, 20);
  BeginPath(c.dc());
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 18, 18);
  Rectangle(c.dc(), 2, 2, 10, 10);
  Ellipse(c.dc(), 2, 2, 10, 10);
  EXPECT_EQ(c.Count(kWhite), 400);
  EXPECT_TRUE(EndPath(c.dc()));
  EXPECT_GT(GetPath(c.dc(), nullptr, nullptr, 0), 2 + 4 + 13 - 1);
  // A new path throws the old one away; AbortPath throws away either kind.
  BeginPath(c.dc());
  EXPECT_TRUE(EndPath(c.dc()));
  EXPECT_EQ(GetPath(c.dc(), nullptr, nullptr, 0), 0);
  EXPECT_TRUE(AbortPath(c.dc()));
  EXPECT_EQ(GetPath(c.dc(), nullptr, nullptr, 0), -1);
  EXPECT_FALSE(EndPath(c.dc()));
  EXPECT_FALSE(CloseFigure(c.dc()));
  EXPECT_FALSE(FlattenPath(c.dc()));
  EXPECT_FALSE(SelectClipPath(c.dc(), RGN_AND));
}

TEST(Paths, EllipseAndRectangleRegionsMatchWhatTheyFill) {
  Canvas c(40, 40);
  BeginPath(c.dc());
  Rectangle(c.dc(), 3, 4, 20, 30);
  EndPath(c.dc());
  HRGN rect = PathToRegion(c.dc());
  HRGN expect = CreateRectRgn(3, 4, 20, 30);
  EXPECT_TRUE(EqualRgn(rect, expect));
  BeginPath(c.dc());
  Ellipse(c.dc(), 0, 0, 40, 20);
  EndPath(c.dc());
  HRGN ellipse = PathToRegion(c.dc());
  RECT box{};
  GetRgnBox(ellipse, &box);
  EXPECT_EQ(box, (RECT{0, 0, 40, 20}));
  EXPECT_TRUE(PtInRegion(ellipse, 20, 10));
  EXPECT_FALSE(PtInRegion(ellipse, 1, 1));
  for (HRGN h : {rect, expect, ellipse}) DeleteObject(h);
}

TEST(SelectClipPath, AndClipsAFillAndRestoreDCTakesTheClipBack) {
  // A region tinted as a selection: the clip path ANDed with a clip
  // region already there, two fills of the box, then the state restored.
  Canvas c(40, 40);
  HRGN half = CreateRectRgn(0, 0, 40, 20);
  SelectClipRgn(c.dc(), half);
  SaveDC(c.dc());
  BeginPath(c.dc());
  Ellipse(c.dc(), 0, 0, 40, 40);
  EndPath(c.dc());
  EXPECT_TRUE(SelectClipPath(c.dc(), RGN_AND));
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  HBRUSH tint = CreateSolidBrush(0x700000);
  HGDIOBJ old = SelectObject(c.dc(), tint);
  SetROP2(c.dc(), R2_MASKPEN);
  Rectangle(c.dc(), 0, 0, 40, 40);
  SelectObject(c.dc(), old);
  DeleteObject(tint);
  RestoreDC(c.dc(), -1);
  const COLORREF tinted = RGB(255, 255, 255) & 0x700000;
  EXPECT_EQ(c.At(20, 10), tinted);
  EXPECT_EQ(c.At(20, 30), kWhite);  // outside the earlier clip region
  EXPECT_EQ(c.At(1, 1), kWhite);    // outside the ellipse
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc(), now), 1);
  EXPECT_TRUE(EqualRgn(now, half));
  DeleteObject(now);
  DeleteObject(half);
}

TEST(SelectClipPath, CopyReplacesAndNoClipMeansTheWholeBitmap) {
  Canvas c(20, 20);
  BeginPath(c.dc());
  Rectangle(c.dc(), 5, 5, 10, 10);
  EndPath(c.dc());
  EXPECT_TRUE(SelectClipPath(c.dc(), RGN_DIFF));  // the bitmap minus the square
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(c.dc(), 0, 0, 20, 20);
  EXPECT_EQ(c.Count(kWhite), 25);
  EXPECT_EQ(c.At(7, 7), kWhite);
}

}  // namespace
