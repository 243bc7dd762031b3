// Text blocks: defaults, copies, measured bounds with a real font, drawing.
#include <quorl/gl/opengl.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

#include <support/gdi_canvas.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The extent of one line of text in the block's font, measured on hdc, or
// on a screen DC as the block measures before OpenGLInit.
SIZE extent_of(const LOGFONTA& lf, const std::string& line, HDC hdc = nullptr) {
  // Without an hdc the function borrows the screen DC and gives it back at the end; a DC passed in
  // stays with the caller, in whatever mapping mode it has, and the extent comes back in that DC's
  // logical units.
  HDC dc = hdc ? hdc : GetDC(nullptr);
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &s);
  // The previous font goes back first, because GDI does not delete a font that is still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteObject(font);
  if (!hdc) ReleaseDC(nullptr, dc);
  return s;
}

TEST(LTextBlock, Defaults) {
  const LTextBlock b;
  EXPECT_EQ(b.m_dwType, 0u);
  EXPECT_TRUE(b.m_strText.IsEmpty());
  // A COLORREF keeps blue in its high byte, so this default is pure blue, not red.
  EXPECT_EQ(b.m_crText, 0xFF0000u);
  EXPECT_EQ(b.m_lfFont.lfHeight, -40);
  EXPECT_EQ(b.m_lfFont.lfWidth, 0);
  EXPECT_EQ(b.m_lfFont.lfEscapement, 0);
  EXPECT_EQ(b.m_lfFont.lfOrientation, 0);
  EXPECT_EQ(b.m_lfFont.lfWeight, 400);
  EXPECT_EQ(b.m_lfFont.lfItalic, 0);
  EXPECT_EQ(b.m_lfFont.lfPitchAndFamily, 0);
  EXPECT_STREQ(b.m_lfFont.lfFaceName, "\xCB\xCE\xCC\xE5") << "the default face in code page 936";
  EXPECT_EQ(b.m_rcBound.IsRectNull(), 1);
}

TEST(LTextBlock, CopyAndAssignmentTakeEveryField) {
  LTextBlock b;
  b.m_dwType = 7;
  b.m_strText = "two\nlines";
  b.m_crText = RGB(1, 2, 3);
  b.m_lfFont.lfHeight = -12;
  std::strcpy(b.m_lfFont.lfFaceName, "DejaVu Sans");
  b.m_rcBound = LRect(1, 2, 3, 4);
  const auto same = [&](const LTextBlock& c) {
    EXPECT_EQ(c.m_dwType, 7u);
    EXPECT_EQ(c.m_strText, "two\nlines");
    EXPECT_EQ(c.m_crText, RGB(1, 2, 3));
    // The comparison covers the whole structure, including the bytes of lfFaceName behind the
    // terminating zero, so a copy that stopped at the end of the face name could fail here.
    EXPECT_EQ(std::memcmp(&c.m_lfFont, &b.m_lfFont, sizeof(LOGFONTA)), 0);
    EXPECT_EQ(c.m_rcBound.left, 1);
    EXPECT_EQ(c.m_rcBound.bottom, 4);
  };
  const LTextBlock copy(b);
  same(copy);
  LTextBlock assigned;
  assigned = b;
  same(assigned);
}

// Each test starts with just the left and top of the bound set; AdjBound is expected to work out
// right and bottom from them. The fractional left edge of 15.5 would expose a bound that gets
// rounded to whole units.
class TextBlockBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    block.m_lfFont.lfHeight = -20;
    std::strcpy(block.m_lfFont.lfFaceName, "DejaVu Sans");
    block.m_rcBound = LRect(15.5, 7, 0, 0);
  }
  LTextBlock block;
};

TEST_F(TextBlockBounds, OneLine) {
  block.m_strText = "abc";
  EXPECT_EQ(block.AdjBound(), 1);
  const SIZE abc = extent_of(block.m_lfFont, "abc");
  ASSERT_GT(abc.cx, 0);
  ASSERT_GT(abc.cy, 0);
  EXPECT_DOUBLE_EQ(block.m_rcBound.right, 15.5 + abc.cx + abc.cy);
  EXPECT_DOUBLE_EQ(block.m_rcBound.bottom, 7.0 + abc.cy);
  EXPECT_DOUBLE_EQ(block.m_rcBound.left, 15.5);
}

// The slack of one line height is added once, to the widest line, while the height is the number
// of lines times the line height. Swapping the lines shows that the maximum is kept, not the width
// of whichever line was measured last.
TEST_F(TextBlockBounds, TwoLinesTakeTheWiderAndTwoLineHeights) {
  block.m_strText = "ab\ncdef";
  block.AdjBound();
  const SIZE ab = extent_of(block.m_lfFont, "ab");
  const SIZE cdef = extent_of(block.m_lfFont, "cdef");
  ASSERT_GT(cdef.cx, ab.cx);
  EXPECT_DOUBLE_EQ(block.m_rcBound.right, 15.5 + cdef.cx + cdef.cy);
  EXPECT_DOUBLE_EQ(block.m_rcBound.bottom, 7.0 + 2 * cdef.cy);
  block.m_strText = "cdef\nab";  // the wider line first
  block.AdjBound();
  EXPECT_DOUBLE_EQ(block.m_rcBound.right, 15.5 + cdef.cx + cdef.cy);
}

// A line feed at the end opens a second line, which adds its height although it has no text; the
// width still comes from "abc" alone.
TEST_F(TextBlockBounds, TrailingLineFeedCountsAnUnmeasuredLine) {
  block.m_strText = "abc\n";
  block.AdjBound();
  const SIZE abc = extent_of(block.m_lfFont, "abc");
  EXPECT_DOUBLE_EQ(block.m_rcBound.right, 15.5 + abc.cx + abc.cy);
  EXPECT_DOUBLE_EQ(block.m_rcBound.bottom, 7.0 + 2 * abc.cy);
}

// With no text even the slack of one line height is left out, so right and bottom collapse onto
// left and top.
TEST_F(TextBlockBounds, EmptyTextHasNoExtent) {
  block.AdjBound();
  EXPECT_DOUBLE_EQ(block.m_rcBound.right, 15.5);
  EXPECT_DOUBLE_EQ(block.m_rcBound.bottom, 7.0);
}

// Once OpenGLInit has the window's DC, text is measured there, in that
// DC's logical units: here a mapping of three pixels per unit.
TEST_F(TextBlockBounds, MeasuredOnTheWindowDCGivenToOpenGLInit) {
  HWND window = quorl::CreateOffscreenWindow(64, 64);
  HDC hdc = GetDC(window);
  // The order matters to GDI: extents are ignored in the default MM_TEXT mode, and in MM_ISOTROPIC
  // the window extent has to be set before the viewport extent, because the latter is adjusted to
  // keep the units square.
  SetMapMode(hdc, MM_ISOTROPIC);
  SetWindowExtEx(hdc, 1, 1, nullptr);
  SetViewportExtEx(hdc, 3, 3, nullptr);
  // The test releases the DC itself when initialisation fails. After success it goes through
  // OpenGLClose first and destroys the window last.
  if (!OpenGLInit(window, hdc)) {
    ReleaseDC(window, hdc);
    DestroyWindow(window);
    GTEST_SKIP() << "no OpenGL here";
  }
  block.m_strText = "Wide line\nab";
  block.AdjBound();
  const SIZE wide = extent_of(block.m_lfFont, "Wide line", hdc);
  EXPECT_DOUBLE_EQ(block.m_rcBound.right, 15.5 + wide.cx + wide.cy);
  EXPECT_DOUBLE_EQ(block.m_rcBound.bottom, 7.0 + 2 * wide.cy);
  // This keeps the test meaningful: if both DCs gave the same width, the checks above would also
  // pass for a block that still measured on the screen.
  EXPECT_NE(extent_of(block.m_lfFont, "Wide line").cx, wide.cx)
      << "the screen would measure otherwise";
  OpenGLClose(window);
  DestroyWindow(window);
}

// The bound (10.9, 20.2, 14.7, 22.5) truncates to (10, 20, 14, 22), 4 by 2 pixels. The test scans
// the canvas for the box around all ink and compares that box with the truncated corners.
TEST(LTextBlock, DrawPutsTheTextInTheTruncatedRectangleUnclipped) {
  LTextBlock block;
  block.m_lfFont.lfHeight = -16;
  std::strcpy(block.m_lfFont.lfFaceName, "DejaVu Sans");
  block.m_crText = RGB(0, 0, 255);
  block.m_strText = "WWWW\nMM";
  // A rectangle too small for the text: DT_NOCLIP draws it whole.
  block.m_rcBound = LRect(10.9, 20.2, 14.7, 22.5);
  Canvas canvas(120, 80);
  HDC hdc = canvas.dc();
  const COLORREF text = GetTextColor(hdc);
  block.Draw(CDC::FromHandle(hdc));

  // The starting values lie outside the 120 by 80 canvas, so the first inked pixel replaces them
  // all; if nothing is drawn, maxX stays at -1 and the assertion after the loop stops the test.
  int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.At(x, y) != RGB(255, 255, 255)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        // Antialiased ink runs from white to blue: red and green fall together.
        const COLORREF c = canvas.At(x, y);
        EXPECT_EQ(GetBValue(c), 255);
        EXPECT_EQ(GetRValue(c), GetGValue(c));
      }
  ASSERT_GE(maxX, 0) << "something was drawn";
  EXPECT_GE(minX, 10) << "the text starts at the truncated left edge";
  // The glyph may begin a few pixels right of the origin, hence a small range and not an exact
  // column.
  EXPECT_LE(minX, 13);
  EXPECT_GE(minY, 20);
  EXPECT_GT(maxX, 14) << "past the rectangle: not clipped";
  const SIZE line = extent_of(block.m_lfFont, "WWWW");
  EXPECT_GT(maxY, 20 + line.cy) << "the second line lies one line height below";
  EXPECT_EQ(GetTextColor(hdc), text) << "the DC's state is restored";
  EXPECT_EQ(GetBkMode(hdc), OPAQUE);
}

}  // namespace
