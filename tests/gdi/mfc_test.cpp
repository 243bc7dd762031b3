// The class library's wrappers: CDC and CWindowDC, and the GDI object
// classes, with their handle maps and ownership.
#include <gtest/gtest.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/window.h>
#include <support/gdi_canvas.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(CDC, FromHandleGivesTheAttachedWrapperOrOneTemporaryPerDc) {
  HDC raw = CreateCompatibleDC(nullptr);
  CDC* temp = CDC::FromHandle(raw);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->GetSafeHdc(), raw);
  EXPECT_EQ(CDC::FromHandle(raw), temp);
  {
    CDC owner;
    EXPECT_TRUE(owner.Attach(raw));
    EXPECT_EQ(CDC::FromHandle(raw), &owner);
    EXPECT_EQ(owner.Detach(), raw);
  }
  EXPECT_EQ(GetObjectType(raw), OBJ_MEMDC);  // detached, so not deleted
  EXPECT_TRUE(DeleteDC(raw));
  EXPECT_EQ(CDC::FromHandle(raw), nullptr);
}

TEST(CDC, DeletesTheDcItMadeAndMembersDrawIntoIt) {
  HDC made = nullptr;
  {
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_FALSE(dc.CreateCompatibleDC(nullptr));  // it has one already
    made = dc;
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* old_bitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(old_bitmap, nullptr);
    dc.PatBlt(0, 0, 10, 10, WHITENESS);
    CPen pen(PS_SOLID, 0, kRed);
    CPen* old_pen = dc.SelectObject(&pen);
    EXPECT_EQ(old_pen->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.MoveTo(1, 1), CPoint(0, 0));
    dc.LineTo(8, 1);
    EXPECT_EQ(dc.GetPixel(4, 1), kRed);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    dc.SelectObject(old_pen);
    dc.SelectObject(old_bitmap);
  }
  EXPECT_EQ(GetObjectType(made), 0u);
}

TEST(CDC, MappingMembersReturnWhatTheyReplace) {
  Canvas c(4, 4);
  CDC* dc = CDC::FromHandle(c.dc());
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(1000, 1000);
  EXPECT_EQ(dc->SetViewportExt(CSize(500, 500)), CSize(96, -96));
  EXPECT_EQ(dc->SetWindowOrg(10, 20), CPoint(0, 0));
  EXPECT_EQ(dc->GetWindowOrg(), CPoint(10, 20));
  CPoint p(110, 220);
  dc->LPtoDP(&p);
  EXPECT_EQ(p, CPoint(50, 100));
  CRect r(10, 20, 110, 220);
  dc->LPtoDP(&r);
  EXPECT_EQ(r, CRect(0, 0, 50, 100));
}

TEST(CGdiObject, WrappersOwnTheirHandlesAndLetGoOfDeletedOnes) {
  HGDIOBJ handle = nullptr;
  {
    CBrush brush(kRed);
    handle = brush;
    EXPECT_EQ(CGdiObject::FromHandle(handle), &brush);
    EXPECT_FALSE(brush.CreateSolidBrush(kWhite));
  }
  EXPECT_EQ(GetObjectType(handle), 0u);
  // A handle deleted behind its wrapper's back is no longer the wrapper's.
  CPen pen(PS_SOLID, 0, kRed);
  EXPECT_TRUE(DeleteObject(pen.m_hObject));
  EXPECT_EQ(pen.m_hObject, nullptr);
  EXPECT_FALSE(pen.DeleteObject());
  // Temporary wrappers have the class of the object.
  CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(NULL_BRUSH));
  EXPECT_NE(dynamic_cast<CBrush*>(stock), nullptr);
  EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
}

TEST(CRgn, CombinesAndTests) {
  CRgn a, b;
  EXPECT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  const POINT tri[3] = {{0, 0}, {20, 0}, {0, 20}};
  EXPECT_TRUE(b.CreatePolygonRgn(tri, 3, ALTERNATE));
  EXPECT_EQ(a.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
  EXPECT_FALSE(a.PtInRegion(2, 2));
  EXPECT_TRUE(a.PtInRegion(CPoint(12, 2)));
  RECT box{};
  EXPECT_EQ(a.GetRgnBox(&box), COMPLEXREGION);
  EXPECT_EQ(box.right, 19);  // row 0's centre meets the slanted edge at x = 19.5
}

TEST(CWindowDC, OfNoWindowTracesPathsOnTheScreen) {
  // A point-in-region test as regions make it: trace the outline on a DC
  // of the screen, turn the path into a region, test one point.
  HRGN r = nullptr;
  {
    CWindowDC dc(nullptr);
    ASSERT_NE(dc.GetSafeHdc(), nullptr);
    dc.SaveDC();
    dc.BeginPath();
    dc.MoveTo(100, 100);
    const POINT ctrl[3] = {{100, 0}, {300, 0}, {300, 100}};
    dc.PolyBezierTo(ctrl, 3);
    dc.LineTo(100, 100);
    dc.EndPath();
    r = PathToRegion(dc);
    dc.RestoreDC(-1);
  }
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(PtInRegion(r, 200, 60));
  EXPECT_FALSE(PtInRegion(r, 200, 10));
  DeleteObject(r);
}

TEST(CWindowDC, ReleasesTheWindowsDc) {
  HWND w = quorl::CreateOffscreenWindow(5, 5);
  HDC seen = nullptr;
  {
    CWindowDC dc(w);
    seen = dc;
    EXPECT_EQ(WindowFromDC(seen), w);
  }
  EXPECT_EQ(GetObjectType(seen), 0u);
  DestroyWindow(w);
}

}  // namespace
