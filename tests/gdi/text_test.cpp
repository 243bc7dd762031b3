// Text on the device context: extents, lines, alignment, clipping, colours
// and the mapping, with real installed fonts.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <support/gdi_canvas.h>

#include <cstring>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A font selected into a DC for the lifetime of the guard.
class Font {
 public:
  Font(HDC dc, LONG height, const char* face = "DejaVu Sans") : m_dc(dc) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    m_font = CreateFontIndirectA(&lf);
    m_old = SelectObject(dc, m_font);
  }
  ~Font() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

SIZE extent(HDC dc, const std::string& s) {
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size));
  return size;
}

// The rows of a canvas band [x0, x1) that hold any pixel not `paper`.
std::vector<int> inked_rows(const Canvas& c, COLORREF paper, int x0, int x1) {
  std::vector<int> rows;
  for (int y = 0; y < c.height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (c.At(x, y) != paper) {
        rows.push_back(y);
        break;
      }
  return rows;
}

TEST(TextExtent, GrowsWithTheTextAtOneLineHeight) {
  Canvas c(4, 4);
  Font font(c.dc(), -20);
  const SIZE empty = extent(c.dc(), ""), a = extent(c.dc(), "a"), ab = extent(c.dc(), "ab"),
             abc = extent(c.dc(), "abc"), wide = extent(c.dc(), "WWWWWWWW");
  EXPECT_EQ(empty.cx, 0);
  EXPECT_GT(a.cx, 0);
  EXPECT_GT(ab.cx, a.cx);
  EXPECT_GT(abc.cx, ab.cx);
  EXPECT_GT(wide.cx, abc.cx);
  // One line: the same height whatever the text, at least the character height.
  for (const SIZE& s : {empty, a, ab, abc, wide}) EXPECT_EQ(s.cy, a.cy);
  EXPECT_GE(a.cy, 20);
  EXPECT_LE(a.cy, 30);
}

TEST(TextExtent, NegativeHeightIsTheCharacterHeightInPixels) {
  Canvas c(4, 4);
  SIZE small{}, large{};
  {
    Font font(c.dc(), -20);
    small = extent(c.dc(), "Hello");
  }
  {
    Font font(c.dc(), -40);
    large = extent(c.dc(), "Hello");
  }
  EXPECT_NEAR(large.cy, 2 * small.cy, 2);
  EXPECT_NEAR(large.cx, 2 * small.cx, 3);
}

TEST(TextExtent, IsLogicalUnderTheMapping) {
  // At two pixels per unit the font is drawn twice as large, so its
  // logical extents stay about the same.
  Canvas c(4, 4);
  SIZE plain{}, mapped{};
  {
    Font font(c.dc(), -20);
    plain = extent(c.dc(), "mapping");
  }
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExtEx(c.dc(), 1000, 1000, nullptr);
  SetViewportExtEx(c.dc(), 2000, 2000, nullptr);
  {
    Font font(c.dc(), -20);
    mapped = extent(c.dc(), "mapping");
  }
  EXPECT_NEAR(mapped.cx, plain.cx, 2);
  EXPECT_NEAR(mapped.cy, plain.cy, 1);
  EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), "x", -1, &mapped));
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &mapped));
}

TEST(DrawText, SecondLineLiesOneLineHeightLower) {
  Canvas c(120, 120);
  Font font(c.dc(), -24);
  SetBkMode(c.dc(), TRANSPARENT);
  const int line = extent(c.dc(), "H").cy;
  RECT rc{10, 5, 110, 110};
  EXPECT_EQ(DrawTextA(c.dc(), "H\nH", -1, &rc, DT_NOCLIP), 2 * line);
  const std::vector<int> rows = inked_rows(c, kWhite, 0, 120);
  ASSERT_FALSE(rows.empty());
  // The two H glyphs are the same shape: the second's ink starts exactly
  // one line height below the first's.
  int first_top = rows.front(), second_top = -1;
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i] > rows[i - 1] + 1) second_top = rows[i];
  EXPECT_EQ(second_top - first_top, line);
  EXPECT_GE(first_top, 5);
  EXPECT_LT(first_top, 5 + line);
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
  Canvas c(200, 100);
  Font font(c.dc(), -16);
  const SIZE wider = extent(c.dc(), "cdef");
  RECT rc{10, 20, 11, 21};
  EXPECT_EQ(DrawTextA(c.dc(), "ab\ncdef", 7, &rc, DT_CALCRECT), 2 * wider.cy);
  EXPECT_EQ(rc.right, 10 + wider.cx);
  EXPECT_EQ(rc.bottom, 20 + 2 * wider.cy);
  EXPECT_EQ(c.Count(kWhite), 200 * 100);
  // A trailing line break counts an empty last line.
  EXPECT_EQ(DrawTextA(c.dc(), "abc\n", -1, &rc, DT_CALCRECT), 2 * wider.cy);
}

TEST(DrawText, ClipsToItsRectangleUnlessNoClip) {
  Canvas c(100, 40);
  Font font(c.dc(), -24);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT rc{0, 0, 20, 40};
  DrawTextA(c.dc(), "WWWWWW", -1, &rc, DT_LEFT | DT_TOP);
  EXPECT_EQ(c.Extent(kWhite).right <= 20, true);
  EXPECT_GT(c.Count(kWhite), 0);
  c.Fill(kWhite);
  DrawTextA(c.dc(), "WWWWWW", -1, &rc, DT_NOCLIP);
  EXPECT_GT(c.Extent(kWhite).right, 40);
  // The DC's clip region holds either way.
  c.Fill(kWhite);
  HRGN clip = CreateRectRgn(0, 0, 100, 10);
  SelectClipRgn(c.dc(), clip);
  DeleteObject(clip);
  DrawTextA(c.dc(), "WWWWWW", -1, &rc, DT_NOCLIP);
  EXPECT_LE(c.Extent(kWhite).bottom, 10);
}

TEST(DrawText, InkInTheTextColourAndBackgroundByMode) {
  Canvas c(160, 40, kWhite);
  Font font(c.dc(), -24);
  SetTextColor(c.dc(), kBlue);
  SetBkColor(c.dc(), kYellow);
  SetBkMode(c.dc(), OPAQUE);
  RECT rc{10, 5, 150, 40};
  DrawTextA(c.dc(), "Blue", -1, &rc, DT_NOCLIP);
  const SIZE e = extent(c.dc(), "Blue");
  // The line's box is painted in the background colour, its glyphs are
  // text colour where fully covered.
  EXPECT_EQ(c.At(10, 5), kYellow);
  EXPECT_EQ(c.At(10 + e.cx - 1, 5 + e.cy - 1), kYellow);
  EXPECT_EQ(c.At(10 + e.cx, 5), kWhite);
  EXPECT_GT(c.Count(kBlue), 20);
  // Transparent leaves the paper between the glyphs.
  c.Fill(kWhite);
  SetBkMode(c.dc(), TRANSPARENT);
  DrawTextA(c.dc(), "Blue", -1, &rc, DT_NOCLIP);
  EXPECT_EQ(c.Count(kYellow), 0);
  EXPECT_GT(c.Count(kBlue), 20);
  EXPECT_EQ(c.At(10, 5), kWhite);
}

TEST(DrawText, CentreAndRightAlignWithinTheRectangle) {
  Canvas c(200, 40);
  Font font(c.dc(), -20);
  SetBkMode(c.dc(), OPAQUE);
  SetBkColor(c.dc(), kYellow);
  const SIZE e = extent(c.dc(), "mid");
  RECT rc{0, 0, 200, 40};
  DrawTextA(c.dc(), "mid", -1, &rc, DT_CENTER);
  EXPECT_EQ(c.Extent(kWhite).left, (200 - e.cx) / 2);
  c.Fill(kWhite);
  DrawTextA(c.dc(), "mid", -1, &rc, DT_RIGHT);
  EXPECT_EQ(c.Extent(kWhite).right, 200);
  EXPECT_EQ(c.Extent(kWhite).left, 200 - e.cx);
}

TEST(DrawText, TextBlockDrawsWithTheMappingOfItsLayer) {
  // Text of a layer is drawn under MM_ISOTROPIC at the layer's scale: the
  // glyphs and the line advance both scale.
  Canvas c(200, 200);
  SetBkMode(c.dc(), TRANSPARENT);
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExtEx(c.dc(), 1000, 1000, nullptr);
  SetViewportExtEx(c.dc(), 2000, 2000, nullptr);
  Font font(c.dc(), -20);
  const int line = extent(c.dc(), "I").cy;
  RECT rc{5, 5, 90, 90};
  EXPECT_EQ(DrawTextA(c.dc(), "I\nI", -1, &rc, DT_NOCLIP), 2 * line);
  const std::vector<int> rows = inked_rows(c, kWhite, 0, 200);
  ASSERT_FALSE(rows.empty());
  int second_top = -1;
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i] > rows[i - 1] + 1) second_top = rows[i];
  EXPECT_NEAR(second_top - rows.front(), 2 * line, 1);
  EXPECT_GE(rows.front(), 10);
}

TEST(DrawText, BadArgumentsDrawNothing) {
  Canvas c(10, 10);
  RECT rc{0, 0, 10, 10};
  EXPECT_EQ(DrawTextA(nullptr, "x", 1, &rc, 0), 0);
  EXPECT_EQ(DrawTextA(c.dc(), "x", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(c.dc(), nullptr, 3, &rc, 0), 0);
  EXPECT_EQ(c.Count(kWhite), 100);
}

}  // namespace
