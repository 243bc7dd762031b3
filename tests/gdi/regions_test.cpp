// Regions: rectangles and polygons as pixel sets, the combinations, and
// the clip region they make.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <support/gdi_canvas.h>

#include "polygon_reference.h"

#include <random>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Rectangles are half-open. With corners (2, 3) and (7, 9), columns 2 to 6 and rows 3 to 8 belong
// to the region, yet the box still reports 7 and 9.
TEST(RectRegion, HoldsLeftToRightMinusOne) {
  HRGN r = CreateRectRgn(2, 3, 7, 9);
  EXPECT_TRUE(PtInRegion(r, 2, 3));
  EXPECT_TRUE(PtInRegion(r, 6, 8));
  EXPECT_FALSE(PtInRegion(r, 7, 8));
  EXPECT_FALSE(PtInRegion(r, 6, 9));
  EXPECT_FALSE(PtInRegion(r, 1, 5));
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{2, 3, 7, 9}));
  // Inverted corners give the same region; equal corners an empty one.
  HRGN swapped = CreateRectRgn(7, 9, 2, 3);
  EXPECT_TRUE(EqualRgn(r, swapped));
  HRGN empty = CreateRectRgn(4, 4, 4, 8);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_FALSE(PtInRegion(empty, 4, 4));
  // After this loop r is only a stale handle value, and the check after it depends on that.
  for (HRGN h : {r, swapped, empty}) EXPECT_TRUE(DeleteObject(h));
  EXPECT_FALSE(PtInRegion(r, 3, 4));  // a deleted region holds nothing
}

TEST(PolygonRegion, HoldsThePixelsWhoseCentresAreInside) {
  // Random polygons, self-crossing ones among them, against the exact
  // centre test, under both fill modes.
  std::mt19937 rng(2024);
  // Vertex counts run from 3 to 12. The fixed seed makes a failing polygon number reproducible.
  for (int n = 0; n < 60; ++n) {
    const std::vector<POINT> poly = random_polygon(rng, 3 + n % 10);
    for (const bool winding : {false, true}) {
      HRGN r = CreatePolygonRgn(poly.data(), static_cast<int>(poly.size()),
                                winding ? WINDING : ALTERNATE);
      ASSERT_NE(r, nullptr);
      // Vertices lie in -4 to 44, so scanning -6 to 46 also catches pixels set outside the
      // polygon.
      for (int y = -6; y < 47; ++y)
        for (int x = -6; x < 47; ++x)
          ASSERT_EQ(PtInRegion(r, x, y) != 0, reference_inside(poly, x, y, winding))
              << "polygon " << n << (winding ? " winding" : " alternate") << " at " << x << ","
              << y;
      DeleteObject(r);
    }
  }
}

TEST(PolygonRegion, NeighboursThatShareAnEdgeShareNoPixel) {
  // The shared edge runs from (13, 0) to (7, 20). In row 10 the centre line y = 10.5 meets it at x
  // = 13 - 6 * 10.5 / 20 = 9.85, so pixel 9 (centre 9.5) goes to the left polygon and pixel 10 to
  // the right one.
  const POINT left[4] = {{0, 0}, {13, 0}, {7, 20}, {0, 20}};
  const POINT right[4] = {{13, 0}, {30, 0}, {30, 20}, {7, 20}};
  HRGN a = CreatePolygonRgn(left, 4, ALTERNATE), b = CreatePolygonRgn(right, 4, ALTERNATE);
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(both, a, b, RGN_AND), NULLREGION);
  // The slanted seam must vanish in the union: spans that touch have to merge into one per row for
  // the result to count as a single rectangle.
  EXPECT_EQ(CombineRgn(both, a, b, RGN_OR), SIMPLEREGION);
  HRGN whole = CreateRectRgn(0, 0, 30, 20);
  EXPECT_TRUE(EqualRgn(both, whole));
  for (HRGN h : {a, b, both, whole}) DeleteObject(h);
}

TEST(PolygonRegion, BadInputFails) {
  const POINT p[3] = {{0, 0}, {5, 0}, {0, 5}};
  EXPECT_EQ(CreatePolygonRgn(p, -1, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolygonRgn(p, 3, 7), nullptr);
  // A polygon taller than a region can hold is refused, not allocated.
  const POINT tall[3] = {{0, -2000000000}, {5, 2000000000}, {0, 2000000000}};
  // The height is 4,000,000,000, which does not fit a signed 32-bit int, so a plain int
  // subtraction of the two y values would overflow.
  EXPECT_EQ(CreatePolygonRgn(tall, 3, ALTERNATE), nullptr);
  // Too few points to enclose anything give an empty region.
  HRGN r = CreatePolygonRgn(p, 2, ALTERNATE);
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
  DeleteObject(r);
}

TEST(CombineRgn, EveryModeIsThePixelwiseCombination) {
  std::mt19937 rng(99);
  // Pairs a combine mode with the truth function that each pixel of its result must satisfy.
  struct Mode {
    int mode;
    bool (*op)(bool, bool);
  };
  const Mode modes[] = {{RGN_AND, [](bool a, bool b) { return a && b; }},
                        {RGN_OR, [](bool a, bool b) { return a || b; }},
                        {RGN_XOR, [](bool a, bool b) { return a != b; }},
                        {RGN_DIFF, [](bool a, bool b) { return a && !b; }},
                        {RGN_COPY, [](bool a, bool) { return a; }}};
  for (int n = 0; n < 20; ++n) {
    const std::vector<POINT> pa = random_polygon(rng, 5), pb = random_polygon(rng, 7);
    HRGN a = CreatePolygonRgn(pa.data(), 5, ALTERNATE), b = CreatePolygonRgn(pb.data(), 7, WINDING);
    for (const Mode& m : modes) {
      // The destination starts with pixel (0, 0) set, so a combination that failed to replace the
      // old contents could show up there.
      HRGN out = CreateRectRgn(0, 0, 1, 1);
      EXPECT_NE(CombineRgn(out, a, b, m.mode), RGN_ERROR);
      for (int y = -5; y < 46; ++y)
        for (int x = -5; x < 46; ++x)
          ASSERT_EQ(PtInRegion(out, x, y) != 0, m.op(PtInRegion(a, x, y), PtInRegion(b, x, y)))
              << "mode " << m.mode << " at " << x << "," << y;
      DeleteObject(out);
    }
    // The destination may be one of the sources.
    HRGN expect = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(expect, a, b, RGN_XOR);
    // This overwrites a, so it has to come after the mode loop and after expect has been computed
    // from the untouched sources.
    CombineRgn(a, a, b, RGN_XOR);
    EXPECT_TRUE(EqualRgn(a, expect));
    for (HRGN h : {a, b, expect}) DeleteObject(h);
  }
}

TEST(CombineRgn, ReportsKindsAndRejectsBadHandles) {
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15),
       out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
  // Two squares overlapping at a corner make a stepped outline, which no single rectangle
  // describes.
  EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), RGN_ERROR);
  EXPECT_EQ(CombineRgn(out, a, b, 42), RGN_ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), RGN_ERROR);
  // A copy reads just the first source, so a null second one is accepted here although RGN_AND
  // rejects it above.
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_COPY), SIMPLEREGION);
  for (HRGN h : {a, b, out}) DeleteObject(h);
}

TEST(ClipRegion, LimitsEveryDrawingCallAndCanBeRemoved) {
  Canvas c(30, 30);
  const POINT tri[3] = {{0, 0}, {30, 0}, {0, 30}};
  HRGN clip = CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_EQ(SelectClipRgn(c.dc(), clip), COMPLEXREGION);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(c.dc(), 0, 0, 30, 30);
  // The slanted edge crosses row y at x = 29.5 - y, and a centre exactly on it is outside. So (14,
  // 14) turns black while (14, 15) stays white.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(c.At(x, y) == kBlack, PtInRegion(clip, x, y) != 0) << x << "," << y;
  // The DC keeps its own copy: changing the region afterwards changes nothing.
  HRGN other = CreateRectRgn(0, 0, 30, 30);
  CombineRgn(clip, other, nullptr, RGN_COPY);
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  // The region passed in must already exist, because the call fills it. The result is 1 with a
  // clip region set and 0 without one.
  EXPECT_EQ(GetClipRgn(c.dc(), now), 1);
  EXPECT_FALSE(EqualRgn(now, clip));
  EXPECT_EQ(SelectClipRgn(c.dc(), nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(c.dc(), now), 0);
  // Wiping the earlier triangle makes the zero count below prove that the second rectangle reached
  // every pixel.
  c.Fill(kWhite);
  Rectangle(c.dc(), 0, 0, 30, 30);
  EXPECT_EQ(c.Count(kWhite), 0);
  for (HRGN h : {clip, other, now}) DeleteObject(h);
}

TEST(IntersectRect, GivesTheCommonPartOrAnEmptyRectangle) {
  RECT out{1, 1, 1, 1};
  const RECT a{0, 0, 10, 10}, b{5, -5, 20, 7}, far{20, 20, 30, 30};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  // The larger of the lefts and tops, 5 and 0, and the smaller of the rights and bottoms, 10 and
  // 7.
  EXPECT_EQ(out, (RECT{5, 0, 10, 7}));
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  // The previous result is still in out before this call, so the zeros show that a miss clears the
  // output.
  EXPECT_EQ(out, (RECT{0, 0, 0, 0}));
  EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
}

}  // namespace
