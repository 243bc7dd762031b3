// Integer value classes, colours and the byte layouts records rely on.
#include <quorl/platform/mfc_types.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

TEST(Colours, PackAsWin32) {
  // Red is the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
  const COLORREF c = RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x00563412u);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(Layouts, MatchTheStoredStructures) {
  // Five 4-byte fields put lfItalic at 20, eight single bytes put lfFaceName at 28, and its 32
  // bytes end the structure at 60.
  EXPECT_EQ(sizeof(LOGFONTA), 60u);
  EXPECT_EQ(offsetof(LOGFONTA, lfItalic), 20u);
  EXPECT_EQ(offsetof(LOGFONTA, lfFaceName), 28u);
  EXPECT_EQ(sizeof(tagPOINT), 8u);
  EXPECT_EQ(sizeof(tagRECT), 16u);
  // The fields take 2 + 4 + 2 + 2 + 4 = 14 bytes. Natural alignment would pad them to 16 and move
  // bfOffBits to 12, so the structure has to be packed.
  EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);
  EXPECT_EQ(offsetof(BITMAPFILEHEADER, bfOffBits), 10u);
  EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
  EXPECT_EQ(sizeof(BITMAPINFO), 44u);
}

TEST(CRect, EdgesFollowWin32) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));  // right edge is outside
  EXPECT_FALSE(r.PtInRect(CPoint(10, 60)));  // bottom edge is outside
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
}

TEST(CRect, IntersectAndUnion) {
  CRect out;
  // The larger left and top and the smaller right and bottom are taken: 5, 0, 10, 8.
  EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, -5, 20, 8)));
  EXPECT_EQ(out, CRect(5, 0, 10, 8));
  // The two share only the line x = 10, which is outside the first. The result is set to null
  // instead of keeping the previous one.
  EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
  EXPECT_TRUE(out.IsRectNull());
  EXPECT_TRUE(out.UnionRect(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6)));
  EXPECT_EQ(out, CRect(0, 0, 6, 6));
  EXPECT_TRUE(out.UnionRect(CRect(), CRect(2, 2, 3, 3)));  // empty sides are skipped
  EXPECT_EQ(out, CRect(2, 2, 3, 3));
}

TEST(CRect, NormalizeAndOffset) {
  CRect r(5, 8, 1, 2);
  // Right (1) is less than left (5), so the rectangle counts as empty until its edges are swapped.
  EXPECT_TRUE(r.IsRectEmpty());
  r.NormalizeRect();
  EXPECT_EQ(r, CRect(1, 2, 5, 8));
  r.OffsetRect(CPoint(-1, 3));
  EXPECT_EQ(r, CRect(0, 5, 4, 11));
  r.InflateRect(1, 2);
  EXPECT_EQ(r, CRect(-1, 3, 5, 13));
}

TEST(CPoint, Arithmetic) {
  CPoint p(3, 4);
  p += CSize(1, -1);
  EXPECT_EQ(p, CPoint(4, 3));
  EXPECT_EQ(p - CPoint(1, 1), CSize(3, 2));
  EXPECT_EQ(-p, CPoint(-4, -3));
}

}  // namespace
