// Drawing a region's outline into device contexts: the border, the
// selection outline, the blue tint, invalidation and mapped clip paths.
#include "region_fixture.h"

#include <quorl/geometry/LyRgnPtMapForm.h>
#include <quorl/model/rgn_private_access_p.h>
#include <quorl/platform/window.h>

#include <support/gdi_canvas.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows follow one another, so pixel (x, y) is at y * width + x, which is how the tests below look
// up the old colour.
std::vector<COLORREF> pixels_of(const Canvas& c) {
  std::vector<COLORREF> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) out.push_back(c.At(x, y));
  return out;
}

// The part x 24 to 44, y 4 to 20 is cut out of the bounding box, so an effect on the whole box
// would show up there.
LRgn* l_shape(Drawing& d) {
  return d.PolygonRegion({{4, 4}, {24, 4}, {24, 20}, {44, 20}, {44, 40}, {4, 40}});
}

TEST(LRgnDraw, DrawBorderTracesTheChainWithTheCurrentPen) {
  Drawing d;
  LRgn* r = d.PolygonRegion({{10, 10}, {30, 10}, {30, 20}, {10, 20}});
  Canvas canvas(48, 32);
  CDC* dc = CDC::FromHandle(canvas.dc());
  r->DrawBorder(dc);
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  EXPECT_EQ(canvas.At(10, 10), black);
  EXPECT_EQ(canvas.At(20, 10), black);
  EXPECT_EQ(canvas.At(30, 15), black);
  EXPECT_EQ(canvas.At(20, 20), black);
  EXPECT_EQ(canvas.At(10, 15), black);
  EXPECT_EQ(canvas.At(20, 15), white) << "the outline is not filled";
  EXPECT_EQ(canvas.At(5, 5), white);
}

TEST(LRgnDraw, SelectionOutlineTwiceRestoresThePicture) {
  Drawing d;
  LRgn* r = l_shape(d);
  Canvas canvas(64, 48);
  // Over noise, inverting a pixel gives a different result from painting it one fixed colour.
  canvas.FillNoise(7);
  const std::vector<COLORREF> before = pixels_of(canvas);
  CDC* dc = CDC::FromHandle(canvas.dc());
  const int rop = GetROP2(canvas.dc());
  r->DrawSelState(dc);
  EXPECT_NE(pixels_of(canvas), before);
  // Every changed pixel is inverted.
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF was = before[static_cast<size_t>(y) * canvas.width() + x];
      if (canvas.At(x, y) != was) {
        // The complement also sets the top byte, which a plain RGB colour leaves 0, so it is
        // masked off.
        EXPECT_EQ(canvas.At(x, y), ~was & 0xFFFFFF);
      }
    }
  }
  // The side has 37 pixels, from y = 4 to 40. Between 11 and 29 of them must change, which shows a
  // dotted line without fixing the exact pattern.
  int leftSide = 0;
  for (int y = 4; y <= 40; ++y)
    leftSide += canvas.At(4, y) != before[static_cast<size_t>(y) * 64 + 4];
  EXPECT_GT(leftSide, 10) << "dots along the left side";
  EXPECT_LT(leftSide, 30) << "with gaps between them";
  EXPECT_EQ(canvas.At(14, 30), before[30 * 64 + 14]) << "inside stays";
  EXPECT_EQ(GetROP2(canvas.dc()), rop);
  // Inverting twice gives the old colour back, but only if the dots fall on the same pixels again.
  // Callers can erase the outline this way.
  r->DrawSelState(dc);
  EXPECT_EQ(pixels_of(canvas), before);
}

TEST(LRgnDraw, SelectionOutlineFollowsTheLayerOffset) {
  Drawing d;
  d.layer.m_ptOffset = CPoint(6, 3);
  LRgn* r = d.PolygonRegion({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  Canvas canvas(48, 48);
  r->DrawSelState(CDC::FromHandle(canvas.dc()));
  int changed = 0, outsideShifted = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.At(x, y) != RGB(255, 255, 255)) {
        ++changed;
        // The square from 10 to 30 moved by (6, 3) has its sides at x = 16 and 36 and y = 13 and
        // 33.
        const bool onShiftedSquare =
            (x == 16 || x == 36 || y == 13 || y == 33) && x >= 16 && x <= 36 && y >= 13 && y <= 33;
        if (!onShiftedSquare) ++outsideShifted;
      }
  EXPECT_GT(changed, 20);
  EXPECT_EQ(outsideShifted, 0) << "the outline lies on the square moved by the offset";
  // The window origin must be back at (0, 0), or later drawing into this context would be shifted.
  POINT org;
  GetWindowOrgEx(canvas.dc(), &org);
  EXPECT_EQ(org.x, 0);
  EXPECT_EQ(org.y, 0);
}

TEST(LRgnDraw, BlueRgnTintsExactlyTheRegionsPixels) {
  Drawing d;
  LRgn* r = l_shape(d);
  Canvas canvas(56, 48);
  canvas.FillNoise(11);
  const std::vector<COLORREF> before = pixels_of(canvas);
  r->BlueRgn(CDC::FromHandle(canvas.dc()));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF was = before[static_cast<size_t>(y) * canvas.width() + x];
      // Merged with 0x700000, then masked with 0xFFFF7F (COLORREF 0x00BBGGRR).
      const COLORREF tinted = (was | 0x700000) & 0xFFFF7F;
      // The fixture's own point test decides which pixels belong to the region. For those, black
      // becomes 0x700000 and white 0xFFFF7F: blue is at least 0x70 and red loses its top bit.
      const bool inside = PlainPtInRgn(*r, LPoint(x, y)) == 1;
      ASSERT_EQ(canvas.At(x, y), inside ? tinted : was) << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 0 when the context has no clip region, as was the case before the call.
  EXPECT_EQ(GetClipRgn(canvas.dc(), clip), 0) << "the clip region is restored";
  DeleteObject(clip);
}

TEST(LRgnDraw, InvalidateMarksTheRegionsAreaInItsWindow) {
  Drawing d;
  LRgn* r = l_shape(d);
  HWND window = quorl::CreateOffscreenWindow(60, 50);
  ASSERT_NE(window, nullptr);
  HDC hdc = GetDC(window);
  r->Invalidate(CDC::FromHandle(hdc), TRUE);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  // FALSE asks for the update region without erasing the background, so the pending erase is still
  // there for the check below.
  ASSERT_NE(GetUpdateRgn(window, update, FALSE), RGN_ERROR);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(PtInRegion(update, x, y), PlainPtInRgn(*r, LPoint(x, y)))
          << "pixel (" << x << ", " << y << ")";
  EXPECT_TRUE(quorl::UpdateNeedsErase(window));
  DeleteObject(update);
  ReleaseDC(window, hdc);
  DestroyWindow(window);
}

// The host's mapping form takes every point of the trace, the arc's too.
TEST(LRgnDraw, MappedClipPathScalesAndMovesTheOutline) {
  Drawing d;
  const Drawing::Quad q = d.QuadGraph({0, 20}, {40, 20}, {40, 40}, {0, 40});
  q.side[0]->m_nStyle = 1;  // half circle of radius 20 about (20, 20), above
  q.side[0]->m_szStartOffset = LSize(20, 0, 0);
  auto* r = new LRgn(&d.layer, 1);
  ASSERT_EQ(r->AddBorderLine(q.side[0]), 1);
  LyRgnPtMapForm form{2.0, 5.0, -7.0};
  // The same mapping as the form: twice the coordinate, plus 5 in x and minus 7 in y.
  const auto device = [&](double x, double y) {
    return POINT{static_cast<LONG>(x * 2.0 + 5.0), static_cast<LONG>(y * 2.0 - 7.0)};
  };
  HDC hdc = GetDC(nullptr);
  // The call leaves its path in the context, and PathToRegion then turns that path into a region.
  quorl::detail::RgnPrivateAccess::MakeClipPath(*r, hdc, &form);
  HRGN mapped = PathToRegion(hdc);
  ASSERT_NE(mapped, nullptr);
  // The points are in drawing coordinates. "Beside the arc" is 18 across and 15 up from the centre
  // (20, 20), about 23.4 away and so outside the radius of 20, though inside the bounding box. It
  // would fail if the arc were replaced by its box.
  const struct {
    const char* name;
    double x, y;
    BOOL inside;
  } cases[] = {{"square", 20, 30, TRUE},        {"half circle", 20, 6, TRUE},
               {"square corner", 38, 38, TRUE}, {"above the arc", 20, -2, FALSE},
               {"beside the arc", 2, 5, FALSE}, {"below", 20, 42, FALSE}};
  for (const auto& k : cases) {
    const POINT p = device(k.x, k.y);
    EXPECT_EQ(PtInRegion(mapped, p.x, p.y), k.inside) << k.name;
  }
  RECT box;
  GetRgnBox(mapped, &box);
  // The outline's left 0, right 40 and bottom 40 map to 0 * 2 + 5 = 5, 40 * 2 + 5 = 85 and 40 * 2
  // - 7 = 73.
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 85);
  EXPECT_EQ(box.bottom, 73);
  DeleteObject(mapped);
  ReleaseDC(nullptr, hdc);
}

}  // namespace
