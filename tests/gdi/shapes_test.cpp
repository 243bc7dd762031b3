// Shapes: the extents of rectangles and ellipses, the sense of arcs, the
// ends of Beziers, polygon fills, and drawing twice with an inverting
// raster operation.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <support/gdi_canvas.h>

#include <cmath>
#include <functional>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST(Rectangle, CoversLeftToRightMinusOneWithPenOutsideAndBrushInside) {
  Canvas c(30, 30);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 0, kRed));
  Selected brush(c.dc(), CreateSolidBrush(kGreen));
  Rectangle(c.dc(), 5, 6, 15, 20);
  EXPECT_EQ(c.Extent(kWhite), (RECT{5, 6, 15, 20}));
  for (int x = 5; x < 15; ++x) {
    EXPECT_EQ(c.At(x, 6), kRed);
    EXPECT_EQ(c.At(x, 19), kRed);
  }
  for (int y = 6; y < 20; ++y) {
    EXPECT_EQ(c.At(5, y), kRed);
    EXPECT_EQ(c.At(14, y), kRed);
  }
  EXPECT_EQ(c.Count(kGreen), 8 * 12);
  EXPECT_EQ(c.At(6, 7), kGreen);
}

TEST(Rectangle, ExtentsHoldForEveryPenAndOrder) {
  struct Case {
    const char* name;
    int pen_style, pen_width;
    RECT args, extent;
  };
  const Case cases[] = {
      {"null pen", PS_NULL, 0, {4, 4, 12, 9}, {4, 4, 12, 9}},
      {"dotted", PS_DOT, 0, {4, 4, 12, 9}, {4, 4, 12, 9}},
      {"corners swapped", PS_SOLID, 0, {12, 9, 4, 4}, {4, 4, 12, 9}},
      {"one pixel wide", PS_SOLID, 0, {4, 4, 5, 9}, {4, 4, 5, 9}},
      // A wide pen is centred on the outermost pixels: 3 wide reaches one further.
      {"wide pen", PS_SOLID, 3, {4, 4, 12, 9}, {3, 3, 13, 10}},
      {"empty", PS_SOLID, 0, {4, 4, 4, 9}, {-1, -1, -1, -1}},
  };
  for (const Case& k : cases) {
    Canvas c(20, 20);
    Selected pen(c.dc(), CreatePen(k.pen_style, k.pen_width, kRed));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    SetBkMode(c.dc(), TRANSPARENT);
    Rectangle(c.dc(), k.args.left, k.args.top, k.args.right, k.args.bottom);
    if (k.pen_style == PS_DOT) {
      // The gaps of the dots leave white on the frame; the brush fills inside.
      EXPECT_EQ(c.At(4, 4), kRed) << k.name;
      EXPECT_EQ(c.At(5, 5), kBlack) << k.name;
      EXPECT_EQ(c.At(11, 8) == kWhite || c.At(11, 8) == kRed, true) << k.name;
      continue;
    }
    EXPECT_EQ(c.Extent(kWhite), k.extent) << k.name << "\n" << c.Picture(kWhite);
  }
}

TEST(Rectangle, SixBySixHandleSquareAtAnyZoom) {
  // An editing handle: a square of 6 x 6 device pixels centred on a point.
  Canvas c(40, 40);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 0, kRed));
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  Rectangle(c.dc(), 20 - 3, 20 - 3, 20 + 3, 20 + 3);
  EXPECT_EQ(c.Extent(kWhite), (RECT{17, 17, 23, 23}));
  EXPECT_EQ(c.Count(kRed), 36);
}

TEST(Ellipse, TouchesEverySideOfItsBoxAndIsSymmetric) {
  const RECT boxes[] = {{2, 2, 8, 8},  {2, 3, 30, 12}, {1, 1, 40, 30},
                        {5, 5, 6, 20}, {3, 7, 33, 9},  {4, 4, 5, 5}};
  for (const RECT& b : boxes) {
    Canvas c(45, 45);
    Selected brush(c.dc(), CreateSolidBrush(kGreen));
    Ellipse(c.dc(), b.left, b.top, b.right, b.bottom);
    EXPECT_EQ(c.Extent(kWhite), b) << c.Picture(kWhite);
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        const int mx = b.left + b.right - 1 - x, my = b.top + b.bottom - 1 - y;
        ASSERT_EQ(c.At(x, y), c.At(mx, y)) << b << " at " << x << "," << y;
        ASSERT_EQ(c.At(x, y), c.At(x, my)) << b << " at " << x << "," << y;
      }
  }
}

TEST(Ellipse, OutlineIsClosedAroundTheBrushAndCornersStayClear) {
  Canvas c(40, 40);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 0, kRed));
  Selected brush(c.dc(), CreateSolidBrush(kGreen));
  Ellipse(c.dc(), 5, 5, 35, 25);
  // Walking in from any side meets the pen before the brush: no brush pixel
  // has a 4-neighbour outside the outline.
  for (int y = 0; y < 40; ++y)
    for (int x = 1; x < 39; ++x) {
      if (c.At(x, y) != kGreen) continue;
      for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        EXPECT_NE(c.At(x + d.first, y + d.second), kWhite) << x << "," << y;
    }
  EXPECT_EQ(c.At(20, 15), kGreen);
  EXPECT_EQ(c.At(5, 5), kWhite);
  EXPECT_EQ(c.At(34, 24), kWhite);
  EXPECT_EQ(c.At(5, 15), kRed);
  EXPECT_EQ(c.At(20, 5), kRed);
}

TEST(Ellipse, NodeMarkIsASixPixelCircle) {
  // The mark of a node: Ellipse(x - 3, y - 3, x + 3, y + 3).
  Canvas c(20, 20);
  Ellipse(c.dc(), 7, 7, 13, 13);
  EXPECT_EQ(c.Extent(kWhite), (RECT{7, 7, 13, 13}));
  EXPECT_EQ(c.At(7, 7), kWhite);  // corners are outside the circle
  EXPECT_EQ(c.At(7, 9), kBlack);
}

TEST(Arc, RunsCounterClockwiseFromTheFirstRayToTheSecond) {
  // On the screen, counter-clockwise from the ray to the right (3 o'clock)
  // to the ray upwards (12 o'clock) is the upper right quarter.
  Canvas c(41, 41);
  Arc(c.dc(), 0, 0, 41, 41, 40, 20, 20, 0);
  int upper_right = 0, elsewhere = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x)
      if (c.At(x, y) == kBlack) (x >= 20 && y <= 20 ? upper_right : elsewhere)++;
  EXPECT_GT(upper_right, 25);
  EXPECT_EQ(elsewhere, 0) << c.Picture(kWhite);
  EXPECT_EQ(c.At(40, 20), kBlack);  // starts on the first ray
  // With the rays swapped it is the other three quarters.
  c.Fill(kWhite);
  Arc(c.dc(), 0, 0, 41, 41, 20, 0, 40, 20);
  EXPECT_EQ(c.At(0, 20), kBlack);
  EXPECT_EQ(c.At(20, 40), kBlack);
  EXPECT_EQ(c.At(34, 6), kWhite);
}

TEST(Arc, EqualRaysDrawTheWholeEllipseWithoutTouchingThePosition) {
  Canvas c(41, 41);
  MoveToEx(c.dc(), 3, 4, nullptr);
  Arc(c.dc(), 0, 0, 41, 41, 40, 20, 40, 20);
  EXPECT_EQ(c.Extent(kWhite), (RECT{0, 0, 41, 41}));
  for (int y = 0; y < 41; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 41; ++x)
      if (c.At(x, y) == kBlack) {
        if (first < 0) first = x;
        last = x;
      }
    // Every row meets the circle on both sides, within a pixel of mirroring.
    EXPECT_GE(first, 0) << "row " << y;
    EXPECT_NEAR(first + last, 40, 1) << "row " << y;
  }
  POINT p{};
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
}

TEST(PolyBezier, StartsOnTheFirstPointAndStopsBeforeTheLast) {
  Canvas c(60, 60);
  const POINT pts[4] = {{5, 50}, {15, 5}, {45, 5}, {55, 50}};
  EXPECT_TRUE(PolyBezier(c.dc(), pts, 4));
  EXPECT_EQ(c.At(5, 50), kBlack);
  EXPECT_EQ(c.At(55, 50), kWhite);
  // The curve's middle, B(1/2) = (30, 16.25), is on it.
  EXPECT_TRUE(c.At(30, 16) == kBlack || c.At(30, 17) == kBlack) << c.Picture(kWhite);
  // Counts other than 1 + 3k are refused.
  EXPECT_FALSE(PolyBezier(c.dc(), pts, 3));
}

TEST(PolyBezier, ToContinuesFromThePositionAndMovesIt) {
  Canvas c(60, 60);
  MoveToEx(c.dc(), 5, 30, nullptr);
  const POINT ctrl[3] = {{20, 5}, {40, 55}, {55, 30}};
  EXPECT_TRUE(PolyBezierTo(c.dc(), ctrl, 3));
  EXPECT_EQ(c.At(5, 30), kBlack);
  EXPECT_EQ(c.At(55, 30), kWhite);
  POINT p{};
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 55);
  EXPECT_EQ(p.y, 30);
  EXPECT_FALSE(PolyBezierTo(c.dc(), ctrl, 2));
}

TEST(PolyBezier, StraightControlPolygonDrawsTheLine) {
  // Evenly spaced control points on a line give the line's own pixels.
  Canvas a(40, 10), b(40, 10);
  const POINT pts[4] = {{2, 3}, {12, 4}, {22, 5}, {32, 6}};
  PolyBezier(a.dc(), pts, 4);
  MoveToEx(b.dc(), 2, 3, nullptr);
  LineTo(b.dc(), 32, 6);
  EXPECT_EQ(a.Pixels(), b.Pixels()) << a.Picture(kWhite) << "\n" << b.Picture(kWhite);
}

TEST(Polygon, FillsPixelsWhoseCentresAreInsideAndOutlinesEveryVertex) {
  Canvas c(20, 20);
  const POINT square[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Polygon(c.dc(), square, 4);
  EXPECT_EQ(c.Extent(kWhite), (RECT{2, 2, 12, 12}));
  c.Fill(kWhite);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  Polygon(c.dc(), square, 4);
  // The outline goes through the vertices, so the far edge is drawn too.
  EXPECT_EQ(c.Extent(kWhite), (RECT{2, 2, 13, 13}));
}

TEST(Polygon, FillModesDifferOnAStar) {
  // A five-pointed star: its centre is inside by winding, outside by the
  // alternate rule.
  const POINT star[5] = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
  Canvas c(40, 40);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Polygon(c.dc(), star, 5);
  EXPECT_EQ(c.At(20, 20), kWhite);
  EXPECT_EQ(c.At(20, 8), kBlack);
  EXPECT_EQ(SetPolyFillMode(c.dc(), WINDING), ALTERNATE);
  Polygon(c.dc(), star, 5);
  EXPECT_EQ(c.At(20, 20), kBlack);
}

TEST(FillRect, CopiesTheBrushWhateverTheRasterOperation) {
  Canvas c(10, 10);
  SetROP2(c.dc(), R2_XORPEN);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT r{2, 3, 6, 8};
  EXPECT_EQ(FillRect(c.dc(), &r, red), 1);
  EXPECT_EQ(c.Extent(kWhite), r);
  EXPECT_EQ(c.Count(kRed), 20);
  DeleteObject(red);
  EXPECT_EQ(FillRect(c.dc(), &r, red), 0);
}

// Drawing any figure twice with an inverting or exclusive-or operation
// gives back the picture it was drawn on, byte for byte (the X byte too).
struct Figure {
  const char* name;
  std::function<void(HDC)> draw;
};

TEST(RasterOperations, DrawingTwiceWithXorOrNotRestoresEveryPixel) {
  const POINT zig[5] = {{3, 3}, {40, 10}, {8, 40}, {44, 44}, {3, 3}};
  const POINT bez[7] = {{2, 40}, {10, -20}, {30, 70}, {45, 5}, {20, 20}, {0, 0}, {30, 44}};
  const POINT star[5] = {{24, 2}, {35, 40}, {4, 16}, {44, 16}, {12, 40}};
  const Figure figures[] = {
      {"line",
       [](HDC dc) {
         MoveToEx(dc, 1, 2, nullptr);
         LineTo(dc, 45, 33);
       }},
      {"polyline", [&](HDC dc) { Polyline(dc, zig, 5); }},
      {"beziers", [&](HDC dc) { PolyBezier(dc, bez, 7); }},
      {"bezier to",
       [&](HDC dc) {
         MoveToEx(dc, 5, 5, nullptr);
         PolyBezierTo(dc, bez + 1, 6);
       }},
      {"arc", [](HDC dc) { Arc(dc, 4, 6, 40, 44, 0, 0, 40, 40); }},
      {"ellipse", [](HDC dc) { Ellipse(dc, 3, 5, 44, 30); }},
      {"rectangle", [](HDC dc) { Rectangle(dc, 5, 7, 38, 41); }},
      {"polygon", [&](HDC dc) { Polygon(dc, star, 5); }},
  };
  struct Style {
    const char* name;
    int rop, pen_style, pen_width, bk_mode;
  };
  const Style styles[] = {{"xor solid", R2_XORPEN, PS_SOLID, 0, OPAQUE},
                          {"not dotted opaque", R2_NOT, PS_DOT, 0, OPAQUE},
                          {"xor dotted transparent", R2_XORPEN, PS_DOT, 0, TRANSPARENT},
                          {"xor wide", R2_XORPEN, PS_SOLID, 5, OPAQUE}};
  for (const Style& s : styles)
    for (const Figure& f : figures) {
      Canvas c(48, 48);
      c.FillNoiseInEveryByte(11);
      const std::vector<std::uint32_t> before = c.Pixels();
      Selected pen(c.dc(), CreatePen(s.pen_style, s.pen_width, RGB(255, 255, 128)));
      Selected brush(c.dc(), CreateSolidBrush(RGB(0, 128, 255)));
      SetROP2(c.dc(), s.rop);
      SetBkMode(c.dc(), s.bk_mode);
      SetBkColor(c.dc(), RGB(0, 128, 255));
      f.draw(c.dc());
      ASSERT_NE(c.Pixels(), before) << s.name << ", " << f.name << " drew nothing";
      f.draw(c.dc());
      EXPECT_EQ(c.Pixels(), before) << s.name << ", " << f.name;
    }
}

TEST(Drawing, BadArgumentsFailWithoutTouchingPixels) {
  Canvas c(10, 10);
  const POINT pts[2] = {{0, 0}, {9, 9}};
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  EXPECT_FALSE(Polyline(c.dc(), pts, 1));
  EXPECT_FALSE(Polyline(c.dc(), nullptr, 2));
  EXPECT_FALSE(Polygon(c.dc(), pts, -3));
  EXPECT_FALSE(PolyBezier(c.dc(), pts, 0xFFFFFFFF));
  int not_a_dc = 0;
  EXPECT_FALSE(Rectangle(reinterpret_cast<HDC>(&not_a_dc), 0, 0, 5, 5));
  EXPECT_EQ(c.Count(kWhite), 100);
  // Coordinates far beyond any bitmap are drawn clipped, not refused.
  EXPECT_TRUE(Rectangle(c.dc(), -2000000000, -2000000000, 2000000000, 5));
  EXPECT_TRUE(Ellipse(c.dc(), -2000000000, -2000000000, 2000000000, 2000000000));
  EXPECT_EQ(c.At(5, 2), kWhite);  // inside the rectangle's brush
}

}  // namespace
