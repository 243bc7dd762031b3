// Block transfers: DIB rows onto the device, stretching, masks, copies
// between and within DCs, and pattern operations.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <support/gdi_canvas.h>

#include <climits>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 24-bit DIB of w x h pixels, rows padded to 4 bytes; bottom-up unless
// top_down. Pixels are set by their place in the picture (y = 0 at top).
struct Dib {
  Dib(int w_, int h_, bool top_down = false) : w(w_), h(h_), down(top_down) {
    info.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), w, top_down ? -h : h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    row = (w * 3 + 3) / 4 * 4;
    bits.assign(static_cast<size_t>(row) * h, 0);
  }
  void Set(int x, int y, COLORREF c) {
    BYTE* p = &bits[static_cast<size_t>(down ? y : h - 1 - y) * row + x * 3];
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  }
  void Fill(COLORREF c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, c);
  }
  int w, h, row;
  bool down;
  BITMAPINFO info{};
  std::vector<BYTE> bits;
};

TEST(SetDIBitsToDevice, PutsTheBottomRowOfABottomUpImageAtTheBottom) {
  Dib img(3, 2);
  for (int x = 0; x < 3; ++x) {
    img.Set(x, 0, kBlue);  // top row
    img.Set(x, 1, kRed);   // bottom row: first in memory
  }
  Canvas c(10, 10);
  EXPECT_EQ(
      SetDIBitsToDevice(c.dc(), 5, 5, 3, 2, 0, 0, 0, 2, img.bits.data(), &img.info, DIB_RGB_COLORS),
      2);
  EXPECT_EQ(c.At(5, 5), kBlue);
  EXPECT_EQ(c.At(7, 5), kBlue);
  EXPECT_EQ(c.At(5, 6), kRed);
  EXPECT_EQ(c.Extent(kWhite), (RECT{5, 5, 8, 7}));
}

TEST(SetDIBitsToDevice, TopDownImagesKeepTheirOrder) {
  Dib img(2, 2, true);
  img.Set(0, 0, kBlue);
  img.Set(1, 1, kRed);
  Canvas c(4, 4);
  SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 0, 2, img.bits.data(), &img.info, DIB_RGB_COLORS);
  EXPECT_EQ(c.At(0, 0), kBlue);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(1, 0), kBlack);
}

TEST(SetDIBitsToDevice, BandsAndSourceCornersCountFromTheBottom) {
  Dib img(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) img.Set(x, y, RGB(x * 10, y * 10, 0));
  Canvas c(10, 10);
  // Scan lines 1 and 2 of the image (counted from the bottom) only: the
  // buffer holds just those two rows.
  const BYTE* band = img.bits.data() + img.row;
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 1, 2, band, &img.info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(c.At(0, 0), kWhite);          // picture row 0 = scan line 3, not given
  EXPECT_EQ(c.At(2, 1), RGB(20, 10, 0));  // picture row 1 = scan line 2
  EXPECT_EQ(c.At(2, 2), RGB(20, 20, 0));
  EXPECT_EQ(c.At(2, 3), kWhite);
  // A 2 x 2 source box whose lower-left corner is (1, 1) from the bottom:
  // picture columns 1..2, rows 1..2.
  c.Fill(kWhite);
  SetDIBitsToDevice(c.dc(), 5, 5, 2, 2, 1, 1, 0, 4, img.bits.data(), &img.info, DIB_RGB_COLORS);
  EXPECT_EQ(c.At(5, 5), RGB(10, 10, 0));
  EXPECT_EQ(c.At(6, 6), RGB(20, 20, 0));
}

TEST(SetDIBitsToDevice, RefusesWhatItCannotRead) {
  Dib img(2, 2);
  Canvas c(4, 4);
  auto call = [&](const BITMAPINFO* bmi, const void* bits) {
    return SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, bmi, DIB_RGB_COLORS);
  };
  EXPECT_EQ(call(&img.info, nullptr), 0);
  EXPECT_EQ(call(nullptr, img.bits.data()), 0);
  BITMAPINFO bad = img.info;
  bad.bmiHeader.biBitCount = 8;
  EXPECT_EQ(call(&bad, img.bits.data()), 0);
  bad = img.info;
  bad.bmiHeader.biCompression = 1;
  EXPECT_EQ(call(&bad, img.bits.data()), 0);
  bad = img.info;
  bad.bmiHeader.biWidth = 1 << 30;
  EXPECT_EQ(call(&bad, img.bits.data()), 0);
  EXPECT_EQ(
      SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 5, 1, img.bits.data(), &img.info, DIB_RGB_COLORS),
      0);
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 2, INT_MIN, 0, INT_MIN, 2, img.bits.data(), &img.info,
                          DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(c.Count(kWhite), 16);
}

TEST(StretchDIBits, MaskThenImageLeavesKeyPixelsShowingTheBackground) {
  // A pattern with a key colour: the mask is white where the key is and
  // black elsewhere, the image black where the key is. SRCAND with the
  // mask, then SRCINVERT with the image.
  Dib image(4, 4), mask(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool key = (x + y) % 2 == 0;
      image.Set(x, y, key ? kBlack : kRed);
      mask.Set(x, y, key ? kWhite : kBlack);
    }
  Canvas c(12, 12);
  c.FillNoise(5);
  const std::vector<std::uint32_t> before = c.Pixels();
  // Drawn at twice the size, clipped to a rectangle as a preview is.
  HRGN clip = CreateRectRgn(2, 2, 8, 10);
  SelectClipRgn(c.dc(), clip);
  DeleteObject(clip);
  StretchDIBits(c.dc(), 2, 2, 8, 8, 0, 0, 4, 4, mask.bits.data(), &mask.info, DIB_RGB_COLORS,
                SRCAND);
  StretchDIBits(c.dc(), 2, 2, 8, 8, 0, 0, 4, 4, image.bits.data(), &image.info, DIB_RGB_COLORS,
                SRCINVERT);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 10;
      const bool key = ((x - 2) / 2 + (y - 2) / 2) % 2 == 0;
      if (inside && !key)
        EXPECT_EQ(c.At(x, y), kRed) << x << "," << y;
      else
        EXPECT_EQ(c.Pixels()[y * 12 + x], before[y * 12 + x]) << x << "," << y;
    }
}

TEST(StretchDIBits, EnlargesByNearestPixelsAndMirrors) {
  Dib img(2, 2);
  img.Set(0, 0, kRed);
  img.Set(1, 0, kGreen);
  img.Set(0, 1, kBlue);
  img.Set(1, 1, kBlack);
  Canvas c(8, 8);
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, img.bits.data(), &img.info,
                          DIB_RGB_COLORS, SRCCOPY),
            2);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(2, 1), kGreen);
  EXPECT_EQ(c.At(1, 3), kBlue);
  EXPECT_EQ(c.At(3, 3), kBlack);
  // A negative destination width mirrors left and right.
  c.Fill(kWhite);
  StretchDIBits(c.dc(), 4, 0, -4, 4, 0, 0, 2, 2, img.bits.data(), &img.info, DIB_RGB_COLORS,
                SRCCOPY);
  EXPECT_EQ(c.At(0, 0), kGreen);
  EXPECT_EQ(c.At(3, 0), kRed);
  EXPECT_EQ(c.At(3, 3), kBlue);
}

TEST(StretchDIBits, SourceBoxOfABottomUpImageCountsFromTheBottom) {
  Dib img(1, 3);
  img.Set(0, 0, kRed);  // top
  img.Set(0, 1, kGreen);
  img.Set(0, 2, kBlue);  // bottom
  Canvas c(2, 2);
  // One row whose lower edge is one row above the bottom: the middle one.
  StretchDIBits(c.dc(), 0, 0, 1, 1, 0, 1, 1, 1, img.bits.data(), &img.info, DIB_RGB_COLORS,
                SRCCOPY);
  EXPECT_EQ(c.At(0, 0), kGreen);
}

TEST(StretchBlt, CopiesAScreenSizedPictureOneToOne) {
  Canvas src(16, 12), dst(16, 12);
  src.FillNoise(8);
  // The copy of a composed picture: the target's mapping is reset around it.
  SaveDC(dst.dc());
  SetMapMode(dst.dc(), MM_TEXT);
  SetWindowOrgEx(dst.dc(), 0, 0, nullptr);
  SetViewportOrgEx(dst.dc(), 0, 0, nullptr);
  EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 16, 12, src.dc(), 0, 0, 16, 12, SRCCOPY));
  RestoreDC(dst.dc(), -1);
  EXPECT_EQ(dst.Pixels(), src.Pixels());
}

TEST(StretchBlt, ShrinkingFollowsTheStretchMode) {
  Canvas src(2, 1), dst(1, 1);
  src.Set(0, 0, RGB(0x0F, 0xF0, 0x33));
  src.Set(1, 0, RGB(0xF0, 0x0F, 0x55));
  struct Case {
    int mode;
    COLORREF expected;
  };
  const Case cases[] = {{BLACKONWHITE, RGB(0x00, 0x00, 0x11)},
                        {WHITEONBLACK, RGB(0xFF, 0xFF, 0x77)},
                        {COLORONCOLOR, RGB(0xF0, 0x0F, 0x55)}};
  for (const Case& k : cases) {
    SetStretchBltMode(dst.dc(), k.mode);
    StretchBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), k.expected) << "mode " << k.mode;
  }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsThePictureAsItWas) {
  Canvas c(8, 1);
  for (int x = 0; x < 8; ++x) c.Set(x, 0, RGB(x, 0, 0));
  EXPECT_TRUE(BitBlt(c.dc(), 1, 0, 7, 1, c.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
  for (int x = 1; x < 8; ++x) EXPECT_EQ(c.At(x, 0), RGB(x - 1, 0, 0)) << x;
}

TEST(BitBlt, TernaryOperationsCombineSourceAndDestination) {
  const COLORREF s = RGB(0x35, 0xC6, 0x0F), d = RGB(0x5A, 0x93, 0xF0);
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  const Case cases[] = {{SRCCOPY, s},
                        {SRCAND, s & d},
                        {SRCINVERT, s ^ d},
                        {SRCPAINT, s | d},
                        {NOTSRCCOPY, ~s & 0xFFFFFF},
                        {SRCERASE, s & ~d & 0xFFFFFF},
                        {DSTINVERT, ~d & 0xFFFFFF}};
  for (const Case& k : cases) {
    Canvas src(1, 1, s), dst(1, 1, d);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, k.rop));
    EXPECT_EQ(dst.At(0, 0), k.expected) << std::hex << k.rop;
  }
}

TEST(PatBlt, FillsWithTheBrushOrConstantsAndRefusesSourceOperations) {
  Canvas c(6, 6, RGB(0x12, 0x34, 0x56));
  EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 3, 6, WHITENESS));
  EXPECT_TRUE(PatBlt(c.dc(), 6, 6, -3, -3, BLACKNESS));  // negative sizes reach back
  EXPECT_EQ(c.At(0, 5), kWhite);
  EXPECT_EQ(c.At(3, 3), kBlack);
  EXPECT_EQ(c.At(5, 0), RGB(0x12, 0x34, 0x56));
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), red);
  PatBlt(c.dc(), 3, 0, 3, 1, PATCOPY);
  EXPECT_EQ(c.At(4, 0), kRed);
  PatBlt(c.dc(), 3, 0, 3, 1, PATINVERT);
  EXPECT_EQ(c.At(4, 0), kBlack);
  PatBlt(c.dc(), 3, 0, 3, 1, DSTINVERT);
  EXPECT_EQ(c.At(4, 0), kWhite);
  EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 6, 6, SRCCOPY));
  SelectObject(c.dc(), old);
  DeleteObject(red);
}

TEST(Blits, SourcesOutsideTheirBitmapLeaveTheDestination) {
  Canvas src(2, 2, kRed), dst(6, 6);
  StretchBlt(dst.dc(), 0, 0, 6, 6, src.dc(), -1, -1, 6, 6, SRCCOPY);
  // Destination pixels whose source lies outside stay white.
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(2, 2), kRed);
  EXPECT_EQ(dst.At(5, 5), kWhite);
  HDC screen_like = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, screen_like, 0, 0, SRCCOPY));  // its 1 x 1 bitmap
  DeleteDC(screen_like);
  // Boxes at the ends of the coordinate range are clipped, not wrapped round.
  dst.Fill(kWhite);
  EXPECT_TRUE(PatBlt(dst.dc(), INT_MAX, INT_MAX, INT_MAX, INT_MAX, BLACKNESS));
  EXPECT_TRUE(
      StretchBlt(dst.dc(), INT_MIN, 0, INT_MAX, 3, src.dc(), INT_MAX, 0, INT_MAX, 1, SRCCOPY));
  EXPECT_TRUE(PatBlt(dst.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, BLACKNESS));
  EXPECT_EQ(dst.Count(kWhite), 36);
}

}  // namespace
