// One-pixel lines: which pixels LineTo sets, clipping, dash patterns, wide
// pens and the sixteen raster operations.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <support/gdi_canvas.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <utility>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

using Pixel = std::pair<int, int>;

std::set<Pixel> pixels_of(const Canvas& c, COLORREF background) {
  std::set<Pixel> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.At(x, y) != background) out.insert({x, y});
  return out;
}

void draw_line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// The pixels of a line by the one-pixel rule, straight from its
// definition: pixel i (0 <= i < L) lies i steps along the longer axis and
// the nearest whole step along the other (halves away from the start).
// Only pixels inside box are kept.
std::set<Pixel> reference_line(long long x0, long long y0, long long x1, long long y1,
                               RECT box = RECT{-1000, -1000, 1000, 1000}) {
  std::set<Pixel> out;
  const long long dx = x1 - x0, dy = y1 - y0;
  const long long len = std::max(std::llabs(dx), std::llabs(dy));
  for (long long i = 0; i < len; ++i) {
    const __int128 along_x = static_cast<__int128>(i) * std::llabs(dx);
    const __int128 along_y = static_cast<__int128>(i) * std::llabs(dy);
    const long long kx = static_cast<long long>((2 * along_x + len) / (2 * len));
    const long long ky = static_cast<long long>((2 * along_y + len) / (2 * len));
    const long long x = x0 + (dx < 0 ? -kx : kx), y = y0 + (dy < 0 ? -ky : ky);
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
      out.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return out;
}

TEST(LineTo, LeavesOutTheLastPixelAndMovesThePosition) {
  Canvas c(20, 20);
  draw_line(c.dc(), 2, 3, 12, 3);
  EXPECT_EQ(c.At(2, 3), kBlack);
  EXPECT_EQ(c.At(11, 3), kBlack);
  EXPECT_EQ(c.At(12, 3), kWhite);
  EXPECT_EQ(c.Count(kBlack), 10);
  POINT p{};
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 3);
  // A line to the point where it starts draws nothing.
  LineTo(c.dc(), 12, 3);
  EXPECT_EQ(c.At(12, 3), kWhite);
}

TEST(LineTo, ChainedSegmentsSetEveryJointOnce) {
  // Under R2_NOT a pixel set twice would come back white.
  Canvas c(20, 20);
  SetROP2(c.dc(), R2_NOT);
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 10, 1);
  LineTo(c.dc(), 10, 10);
  LineTo(c.dc(), 1, 1);
  for (const Pixel& p : {Pixel{1, 1}, Pixel{10, 1}, Pixel{10, 10}})
    EXPECT_EQ(c.At(p.first, p.second), kBlack);
  EXPECT_EQ(c.Count(kBlack), 9 + 9 + 9);
}

TEST(LineTo, MatchesTheOnePixelRuleInEveryDirection) {
  // Every octant, including the diagonals and lines of one step.
  const int cx = 20, cy = 20;
  for (int dx = -15; dx <= 15; dx += 3)
    for (int dy = -15; dy <= 15; dy += 5) {
      Canvas c(41, 41);
      draw_line(c.dc(), cx, cy, cx + dx, cy + dy);
      EXPECT_EQ(pixels_of(c, kWhite), reference_line(cx, cy, cx + dx, cy + dy))
          << "to (" << cx + dx << ", " << cy + dy << ")\n"
          << c.Picture(kWhite);
    }
}

TEST(LineTo, EveryPixelLiesWithinHalfAPixelOfTheLine) {
  // A property that holds whatever the tie rule: one pixel per step of the
  // longer axis, none further than half a pixel from the exact line.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 63);
  for (int n = 0; n < 200; ++n) {
    const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    Canvas c(64, 64);
    draw_line(c.dc(), x0, y0, x1, y1);
    const std::set<Pixel> px = pixels_of(c, kWhite);
    const int len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    ASSERT_EQ(static_cast<int>(px.size()), len) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    for (const Pixel& p : px) {
      // Distance along the shorter axis from the exact line.
      const bool x_major = std::abs(x1 - x0) >= std::abs(y1 - y0);
      const double t =
          x_major ? double(p.first - x0) / (x1 - x0) : double(p.second - y0) / (y1 - y0);
      const double off = x_major ? p.second - (y0 + t * (y1 - y0)) : p.first - (x0 + t * (x1 - x0));
      EXPECT_LE(std::fabs(off), 0.5 + 1e-9) << x0 << "," << y0 << " -> " << x1 << "," << y1;
      EXPECT_GE(t, 0.0);
      EXPECT_LT(t, 1.0);
    }
  }
}

TEST(LineTo, ClippingKeepsThePixelsOfTheWholeLine) {
  // Lines from far outside the bitmap and through a clip region set the
  // same pixels inside as the unclipped line, and nothing outside.
  struct Case {
    long long x0, y0, x1, y1;
  };
  const Case cases[] = {{-100000, -3000, 100000, 3100}, {-5, 70, 70, -5},
                        {30, -900000, 33, 900000},      {63, 63, -200000, -180001},
                        {-1000, 10, 1000, 10},          {10, -1000, 10, 1000}};
  for (const Case& k : cases) {
    Canvas c(64, 64);
    HRGN clip = CreateRectRgn(8, 8, 56, 50);
    SelectClipRgn(c.dc(), clip);
    DeleteObject(clip);
    draw_line(c.dc(), static_cast<int>(k.x0), static_cast<int>(k.y0), static_cast<int>(k.x1),
              static_cast<int>(k.y1));
    EXPECT_EQ(pixels_of(c, kWhite), reference_line(k.x0, k.y0, k.x1, k.y1, RECT{8, 8, 56, 50}))
        << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
  }
}

TEST(LineTo, ComplexClipRegionLetsOnlyItsPixelsChange) {
  Canvas c(40, 40);
  const POINT tri[3] = {{0, 0}, {40, 0}, {0, 40}};
  HRGN clip = CreatePolygonRgn(tri, 3, ALTERNATE);
  SelectClipRgn(c.dc(), clip);
  draw_line(c.dc(), 0, 20, 40, 20);
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(c.At(x, 20) == kBlack, PtInRegion(clip, x, 20) != 0) << "x = " << x;
  DeleteObject(clip);
}

TEST(Pens, DottedAndDashedOpaqueLinesAlternatePenAndBackground) {
  // Dots: three pixels of pen colour, three of background; dashes: 18 and 6.
  struct Case {
    int style, on, off;
  };
  for (const Case& k : {Case{PS_DOT, 3, 3}, Case{PS_DASH, 18, 6}}) {
    Canvas c(70, 5, kWhite);
    Selected pen(c.dc(), CreatePen(k.style, 0, kRed));
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), kBlue);
    draw_line(c.dc(), 0, 2, 60, 2);
    for (int x = 0; x < 60; ++x)
      EXPECT_EQ(c.At(x, 2), x % (k.on + k.off) < k.on ? kRed : kBlue)
          << "style " << k.style << ", x = " << x;
    EXPECT_EQ(c.At(60, 2), kWhite);
  }
}

TEST(Pens, DottedTransparentLineLeavesTheGaps) {
  Canvas c(40, 5);
  c.FillNoise(3);
  const std::vector<std::uint32_t> before = c.Pixels();
  Selected pen(c.dc(), CreatePen(PS_DOT, 0, kRed));
  SetBkMode(c.dc(), TRANSPARENT);
  draw_line(c.dc(), 0, 2, 30, 2);
  for (int x = 0; x < 30; ++x) {
    if ((x / 3) % 2 == 0)
      EXPECT_EQ(c.At(x, 2), kRed) << "x = " << x;
    else
      EXPECT_EQ(c.Pixels()[2 * 40 + x], before[2 * 40 + x]) << "x = " << x;
  }
}

TEST(Pens, DotPatternRunsOnAcrossAFigureAndRestartsAtMoveTo) {
  Canvas c(20, 20);
  Selected pen(c.dc(), CreatePen(PS_DOT, 0, kRed));
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 4, 0);  // pixels 0..3: on, on, on, off
  LineTo(c.dc(), 8, 0);  // pixels 4..7 carry on: off, off, on, on
  EXPECT_EQ(c.At(3, 0), kWhite);
  EXPECT_EQ(c.At(5, 0), kWhite);
  EXPECT_EQ(c.At(6, 0), kRed);
  MoveToEx(c.dc(), 0, 5, nullptr);
  LineTo(c.dc(), 4, 5);
  MoveToEx(c.dc(), 4, 5, nullptr);
  LineTo(c.dc(), 8, 5);  // starts a new pattern: on at 4
  EXPECT_EQ(c.At(4, 5), kRed);
}

TEST(Pens, NullPenDrawsNothing) {
  Canvas c(20, 20);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  draw_line(c.dc(), 0, 0, 19, 19);
  EXPECT_EQ(c.Count(kWhite), 400);
}

TEST(Pens, WidthScalesWithTheMappingAndZeroStaysOnePixel) {
  Canvas c(60, 60);
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExtEx(c.dc(), 10, 10, nullptr);
  SetViewportExtEx(c.dc(), 30, 30, nullptr);
  {
    Selected pen(c.dc(), CreatePen(PS_SOLID, 0, kBlack));
    draw_line(c.dc(), 0, 2, 15, 2);
  }
  EXPECT_EQ(c.Extent(kWhite), (RECT{0, 6, 45, 7}));
  c.Fill(kWhite);
  {
    Selected pen(c.dc(), CreatePen(PS_SOLID, 1, kBlack));  // 3 device pixels
    draw_line(c.dc(), 5, 10, 15, 10);
  }
  // Round ends reach half the width beyond the ends of the centre line.
  EXPECT_EQ(c.Extent(kWhite), (RECT{14, 29, 47, 32}));
}

TEST(Pens, WideLineIsSymmetricAndSetsEachPixelOnce) {
  Canvas c(60, 60);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 7, kBlack));
  SetROP2(c.dc(), R2_NOT);  // a pixel set twice would come back white
  const POINT zig[4] = {{10, 10}, {50, 10}, {10, 50}, {50, 50}};
  Polyline(c.dc(), zig, 4);
  // Lines run through pixel centres, so the Z is symmetric under a half
  // turn about the centre of pixel (30, 30).
  for (int y = 1; y < 60; ++y)
    for (int x = 1; x < 60; ++x) EXPECT_EQ(c.At(x, y), c.At(60 - x, 60 - y)) << x << "," << y;
  // A joint is covered, with no hole where the segments overlap.
  for (const Pixel& p : {Pixel{50, 10}, Pixel{49, 11}, Pixel{10, 50}, Pixel{30, 30}})
    EXPECT_EQ(c.At(p.first, p.second), kBlack);
  EXPECT_EQ(c.At(56, 20), kWhite);
}

// Expected results of the binary raster operations, from their Win32
// definitions over pen P and destination D.
struct Rop2Case {
  int rop;
  const char* name;
  std::function<std::uint32_t(std::uint32_t, std::uint32_t)> result;
};

TEST(RasterOperations, AllSixteenCombinePenAndDestination) {
  const Rop2Case cases[] = {
      {R2_BLACK, "BLACK", [](auto, auto) { return 0u; }},
      {R2_NOTMERGEPEN, "NOTMERGEPEN", [](auto p, auto d) { return ~(p | d); }},
      {R2_MASKNOTPEN, "MASKNOTPEN", [](auto p, auto d) { return ~p & d; }},
      {R2_NOTCOPYPEN, "NOTCOPYPEN", [](auto p, auto) { return ~p; }},
      {R2_MASKPENNOT, "MASKPENNOT", [](auto p, auto d) { return p & ~d; }},
      {R2_NOT, "NOT", [](auto, auto d) { return ~d; }},
      {R2_XORPEN, "XORPEN", [](auto p, auto d) { return p ^ d; }},
      {R2_NOTMASKPEN, "NOTMASKPEN", [](auto p, auto d) { return ~(p & d); }},
      {R2_MASKPEN, "MASKPEN", [](auto p, auto d) { return p & d; }},
      {R2_NOTXORPEN, "NOTXORPEN", [](auto p, auto d) { return ~(p ^ d); }},
      {R2_NOP, "NOP", [](auto, auto d) { return d; }},
      {R2_MERGENOTPEN, "MERGENOTPEN", [](auto p, auto d) { return ~p | d; }},
      {R2_COPYPEN, "COPYPEN", [](auto p, auto) { return p; }},
      {R2_MERGEPENNOT, "MERGEPENNOT", [](auto p, auto d) { return p | ~d; }},
      {R2_MERGEPEN, "MERGEPEN", [](auto p, auto d) { return p | d; }},
      {R2_WHITE, "WHITE", [](auto, auto) { return 0xFFFFFFu; }},
  };
  const COLORREF pen_color = RGB(0x35, 0xC6, 0x0F);
  const COLORREF dst_color = RGB(0x5A, 0x93, 0xF0);
  for (const Rop2Case& k : cases) {
    Canvas c(8, 1, dst_color);
    Selected pen(c.dc(), CreatePen(PS_SOLID, 0, pen_color));
    EXPECT_EQ(SetROP2(c.dc(), k.rop), R2_COPYPEN);
    draw_line(c.dc(), 0, 0, 4, 0);
    const std::uint32_t expected = k.result(pen_color, dst_color) & 0xFFFFFF;
    EXPECT_EQ(c.At(0, 0), expected) << k.name;
    EXPECT_EQ(c.At(5, 0), dst_color) << k.name;
  }
}

TEST(RasterOperations, RejectsCodesOutsideTheSixteen) {
  Canvas c(2, 2);
  EXPECT_EQ(SetROP2(c.dc(), 0), 0);
  EXPECT_EQ(SetROP2(c.dc(), 17), 0);
  EXPECT_EQ(GetROP2(c.dc()), R2_COPYPEN);
}

}  // namespace
