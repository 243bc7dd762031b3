// Off-screen windows: their DCs and pixels, update regions, resizing and
// destruction, and the screen size.
#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

#include <cstdint>

namespace {

// The client area's pixel at (x, y), read from the window's bitmap memory.
COLORREF window_pixel(HWND w, int x, int y) {
  BITMAP bm{};
  if (!GetObjectA(quorl::GetWindowBitmap(w), sizeof bm, &bm) || !bm.bmBits) return CLR_INVALID;
  const BYTE* p = static_cast<const BYTE*>(bm.bmBits) + y * bm.bmWidthBytes + x * 4;
  return RGB(p[2], p[1], p[0]);
}

// A window for one test, destroyed with it.
struct TestWindow {
  explicit TestWindow(int cx, int cy) : hwnd(quorl::CreateOffscreenWindow(cx, cy)) {}
  ~TestWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
};

TEST(Window, DcDrawsIntoTheClientArea) {
  TestWindow w(30, 20);
  ASSERT_NE(w.hwnd, nullptr);
  RECT rc{};
  EXPECT_TRUE(GetClientRect(w.hwnd, &rc));
  EXPECT_EQ(rc.right, 30);
  EXPECT_EQ(rc.bottom, 20);
  EXPECT_EQ(window_pixel(w.hwnd, 5, 5), RGB(0, 0, 0));  // a new window is black
  HDC dc = GetDC(w.hwnd);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), w.hwnd);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  PatBlt(dc, 0, 0, 30, 20, WHITENESS);
  SetPixel(dc, 5, 6, RGB(1, 2, 3));
  EXPECT_EQ(window_pixel(w.hwnd, 5, 6), RGB(1, 2, 3));
  EXPECT_EQ(window_pixel(w.hwnd, 29, 19), RGB(255, 255, 255));
  // A second DC sees the same pixels.
  HDC other = GetDC(w.hwnd);
  EXPECT_EQ(GetPixel(other, 5, 6), RGB(1, 2, 3));
  EXPECT_EQ(ReleaseDC(w.hwnd, other), 1);
  EXPECT_EQ(ReleaseDC(w.hwnd, dc), 1);
  EXPECT_EQ(ReleaseDC(w.hwnd, dc), 0);
}

TEST(Window, ReleaseDCTakesOnlyTheWindowsOwnDcs) {
  TestWindow a(4, 4), b(4, 4);
  HDC dc = GetDC(a.hwnd);
  EXPECT_EQ(ReleaseDC(b.hwnd, dc), 0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  HDC mem = CreateCompatibleDC(dc);
  EXPECT_EQ(ReleaseDC(a.hwnd, mem), 0);
  EXPECT_FALSE(DeleteDC(dc));  // window DCs go back through ReleaseDC
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_EQ(ReleaseDC(a.hwnd, dc), 1);
}

TEST(Window, InvalidateRgnIsRecordedClippedToTheClientArea) {
  TestWindow w(20, 10);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w.hwnd, update, FALSE), NULLREGION);
  HRGN a = CreateRectRgn(2, 2, 6, 6), b = CreateRectRgn(15, 5, 40, 40);
  EXPECT_TRUE(InvalidateRgn(w.hwnd, a, FALSE));
  EXPECT_FALSE(quorl::UpdateNeedsErase(w.hwnd));
  EXPECT_TRUE(InvalidateRgn(w.hwnd, b, TRUE));
  EXPECT_TRUE(quorl::UpdateNeedsErase(w.hwnd));
  EXPECT_EQ(GetUpdateRgn(w.hwnd, update, FALSE), COMPLEXREGION);
  HRGN expect = CreateRectRgn(15, 5, 20, 10);
  CombineRgn(expect, expect, a, RGN_OR);
  EXPECT_TRUE(EqualRgn(update, expect));
  // Validating part of it leaves the rest; validating all clears the erase.
  EXPECT_TRUE(ValidateRgn(w.hwnd, a));
  GetUpdateRgn(w.hwnd, update, FALSE);
  EXPECT_FALSE(PtInRegion(update, 3, 3));
  EXPECT_TRUE(PtInRegion(update, 16, 6));
  EXPECT_TRUE(ValidateRgn(w.hwnd, nullptr));
  EXPECT_EQ(GetUpdateRgn(w.hwnd, update, FALSE), NULLREGION);
  EXPECT_FALSE(quorl::UpdateNeedsErase(w.hwnd));
  // A null region is the whole client area.
  InvalidateRgn(w.hwnd, nullptr, FALSE);
  RECT box{};
  GetUpdateRgn(w.hwnd, update, FALSE);
  GetRgnBox(update, &box);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 10);
  for (HRGN h : {update, a, b, expect}) DeleteObject(h);
}

TEST(Window, RegionOfAPathOnTheWindowDcInvalidatesTheWindow) {
  // A region invalidates its area in the window that owns the DC it traced.
  TestWindow w(40, 40);
  HDC dc = GetDC(w.hwnd);
  SaveDC(dc);
  BeginPath(dc);
  Ellipse(dc, 10, 10, 30, 30);
  EndPath(dc);
  HRGN r = PathToRegion(dc);
  RestoreDC(dc, -1);
  EXPECT_TRUE(InvalidateRgn(WindowFromDC(dc), r, TRUE));
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(w.hwnd, update, FALSE);
  EXPECT_TRUE(EqualRgn(update, r));
  DeleteObject(update);
  DeleteObject(r);
  ReleaseDC(w.hwnd, dc);
}

TEST(Window, MoveWindowResizesAndKeepsTheSharedPixels) {
  TestWindow w(10, 10);
  HDC dc = GetDC(w.hwnd);
  SetPixel(dc, 2, 3, RGB(9, 9, 9));
  SetPixel(dc, 8, 8, RGB(7, 7, 7));
  EXPECT_TRUE(MoveWindow(w.hwnd, 100, 100, 5, 20, TRUE));
  RECT rc{};
  GetClientRect(w.hwnd, &rc);
  EXPECT_EQ(rc.right, 5);
  EXPECT_EQ(rc.bottom, 20);
  EXPECT_EQ(window_pixel(w.hwnd, 2, 3), RGB(9, 9, 9));
  // The open DC follows the new size.
  EXPECT_EQ(GetPixel(dc, 2, 3), RGB(9, 9, 9));
  EXPECT_EQ(GetPixel(dc, 8, 8), CLR_INVALID);
  EXPECT_NE(SetPixel(dc, 4, 19, RGB(1, 1, 1)), CLR_INVALID);
  EXPECT_FALSE(MoveWindow(w.hwnd, 0, 0, 0, 5, TRUE));
  ReleaseDC(w.hwnd, dc);
}

TEST(Window, DestroyingAWindowLeavesItsOpenDcsSafe) {
  HWND w = quorl::CreateOffscreenWindow(8, 8);
  HDC dc = GetDC(w);
  HBITMAP bitmap = quorl::GetWindowBitmap(w);
  EXPECT_FALSE(DeleteObject(bitmap));  // the window's own
  EXPECT_TRUE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(DestroyWindow(w));
  EXPECT_EQ(GetDC(w), nullptr);
  EXPECT_EQ(quorl::GetWindowBitmap(w), nullptr);
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  // The DC still draws into the window's last pixels, and goes when released.
  EXPECT_TRUE(Rectangle(dc, 0, 0, 8, 8));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  EXPECT_FALSE(InvalidateRgn(w, nullptr, FALSE));
  EXPECT_EQ(ReleaseDC(w, dc), 1);
}

TEST(Window, BadSizesAndHandlesFail) {
  EXPECT_EQ(quorl::CreateOffscreenWindow(0, 10), nullptr);
  EXPECT_EQ(quorl::CreateOffscreenWindow(10, -1), nullptr);
  EXPECT_EQ(quorl::CreateOffscreenWindow(1 << 20, 1 << 20), nullptr);
  int not_a_window = 0;
  const HWND bad = reinterpret_cast<HWND>(&not_a_window);
  RECT rc{};
  EXPECT_FALSE(GetClientRect(bad, &rc));
  EXPECT_EQ(GetDC(bad), nullptr);
  HRGN r = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetUpdateRgn(bad, r, FALSE), RGN_ERROR);
  DeleteObject(r);
}

TEST(Screen, SizeIsWhatTheHostSetsAndItsDcHasNoPixels) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_TRUE(quorl::SetScreenSize(320, 200));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
  EXPECT_FALSE(quorl::SetScreenSize(0, 200));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(42), 0);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(WindowFromDC(screen), nullptr);
  EXPECT_TRUE(Rectangle(screen, 0, 0, 10, 10));
  EXPECT_EQ(GetPixel(screen, 1, 1), CLR_INVALID);
  // A memory DC made from the screen DC, with a bitmap of the screen size.
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap =
      CreateCompatibleBitmap(screen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HGDIOBJ old = SelectObject(mem, bitmap);
  EXPECT_TRUE(PatBlt(mem, 0, 0, 320, 200, WHITENESS));
  EXPECT_EQ(GetPixel(mem, 319, 199), RGB(255, 255, 255));
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  quorl::SetScreenSize(1920, 1080);
}

}  // namespace
