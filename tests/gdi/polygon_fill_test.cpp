// Polygon fills through the device context against the plain centre test:
// random polygons, both fill modes, copied and exclusive-or brushes, with
// and without a clip region of several spans per row.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <support/gdi_canvas.h>

#include "polygon_reference.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// An odd width puts every row at a different alignment, so that spans
// start and end on every offset within the painter's four-pixel stores;
// coordinates run past every side so that clipping cuts spans too.
constexpr int kWidth = 77;
constexpr int kHeight = 61;
constexpr int kCoordLow = -12;
constexpr int kCoordHigh = 88;
constexpr COLORREF kBrush = RGB(0x12, 0x9A, 0xF0);
constexpr std::uint32_t kBrushPixel = 0x00129AF0;  // 0x00RRGGBB
constexpr std::uint32_t kColorBits = 0x00FFFFFF;

// The clip: a frame with a hole and a notch, two or three spans per row.
HRGN clip_region() {
  HRGN clip = CreateRectRgn(3, 2, 70, 58);
  HRGN hole = CreateRectRgn(20, 15, 41, 40);
  HRGN notch = CreateRectRgn(55, 0, 60, 30);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  CombineRgn(clip, clip, notch, RGN_DIFF);
  DeleteObject(hole);
  DeleteObject(notch);
  return clip;
}

struct FillCase {
  const char* name;
  bool winding;
  int rop;
  bool clipped;
};

TEST(PolygonFill, SetsExactlyThePixelsWhoseCentresAreInside) {
  const FillCase cases[] = {
      {"alternate copy", false, R2_COPYPEN, false},
      {"winding copy", true, R2_COPYPEN, false},
      {"alternate xor", false, R2_XORPEN, false},
      {"winding xor", true, R2_XORPEN, false},
      {"alternate copy clipped", false, R2_COPYPEN, true},
      {"winding xor clipped", true, R2_XORPEN, true},
  };
  HRGN clip = clip_region();
  std::mt19937 rng(77);
  for (int n = 0; n < 40; ++n) {
    // Small polygons among large ones: short spans of every length.
    const bool small = n % 3 == 0;
    const std::vector<POINT> poly = small ? random_polygon(rng, 3 + n % 9, 20, 45)
                                          : random_polygon(rng, 3 + n % 22, kCoordLow, kCoordHigh);
    for (const FillCase& k : cases) {
      Canvas c(kWidth, kHeight);
      c.FillNoiseInEveryByte(static_cast<unsigned>(n));
      const std::vector<std::uint32_t> before = c.Pixels();
      Selected brush(c.dc(), CreateSolidBrush(kBrush));
      SelectObject(c.dc(), GetStockObject(NULL_PEN));
      SetPolyFillMode(c.dc(), k.winding ? WINDING : ALTERNATE);
      SetROP2(c.dc(), k.rop);
      if (k.clipped) SelectClipRgn(c.dc(), clip);
      ASSERT_TRUE(Polygon(c.dc(), poly.data(), static_cast<int>(poly.size())));
      const std::vector<std::uint32_t> after = c.Pixels();
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const size_t i = static_cast<size_t>(y) * kWidth + x;
          const bool painted =
              reference_inside(poly, x, y, k.winding) && (!k.clipped || PtInRegion(clip, x, y));
          // A copy writes 0 in the X byte; exclusive-or keeps it.
          const std::uint32_t expected = !painted             ? before[i]
                                         : k.rop == R2_XORPEN ? before[i] ^ kBrushPixel
                                                              : kBrushPixel & kColorBits;
          ASSERT_EQ(after[i], expected) << "polygon " << n << ", " << k.name << ", at " << x << ","
                                        << y << (painted ? " (inside)" : " (outside)");
        }
    }
  }
  DeleteObject(clip);
}

}  // namespace
