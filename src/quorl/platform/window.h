// Off-screen windows and the screen. A window has a client area of a given
// size whose pixels live in a bitmap behind its window DCs (GetDC), and
// keeps the region invalidated since it was last validated, for the host
// to read back. The screen has a size, which the host sets, and no pixels:
// a DC of the screen (GetDC(nullptr), CWindowDC of no window) records
// paths and regions, and what is drawn on it is lost.
//
// Host calls, in namespace quorl:
//   HWND w = quorl::CreateOffscreenWindow(640, 480);   // client area 640 x 480
//   HDC dc = GetDC(w);  ...draw...  ReleaseDC(w, dc);
//   BITMAP bm; GetObjectA(quorl::GetWindowBitmap(w), sizeof bm, &bm);
//   // bm.bmBits: the client area, B, G, R, X, top row first, bm.bmWidthBytes apart
//   HRGN r = CreateRectRgn(0, 0, 0, 0);
//   GetUpdateRgn(w, r, FALSE);   // what was invalidated; ValidateRgn(w, nullptr) clears it
//   DestroyWindow(w);
//   quorl::SetScreenSize(800, 600);   // GetSystemMetrics(SM_CXSCREEN) is now 800
#pragma once

#include <quorl/export.h>
#include <quorl/platform/gdi.h>

constexpr int SM_CXSCREEN = 0;  // GetSystemMetrics: the screen's width
constexpr int SM_CYSCREEN = 1;  // GetSystemMetrics: the screen's height

// SM_CXSCREEN and SM_CYSCREEN: the screen size (1920 x 1080 unless the host
// set another); 0 for any other index.
QUORL_API int GetSystemMetrics(int index);

// A new DC on the window's client area, or on the screen for a null window.
QUORL_API HDC GetDC(HWND hWnd);
// 1 when hdc was a DC of that window (or of the screen, for a null
// window) and is now gone; 0 otherwise, memory DCs included.
QUORL_API int ReleaseDC(HWND hWnd, HDC hdc);
// The window whose client area hdc draws on; null for other DCs.
QUORL_API HWND WindowFromDC(HDC hdc);
QUORL_API BOOL GetClientRect(HWND hWnd, LPRECT rc);
QUORL_API BOOL IsWindow(HWND hWnd);

// Adds rgn (client coordinates; null: the whole client area) to the
// window's update region, clipped to the client area; a null window
// invalidates every window. erase is remembered until validation.
QUORL_API BOOL InvalidateRgn(HWND hWnd, HRGN rgn, BOOL erase);
// Removes rgn from the update region; null empties it.
QUORL_API BOOL ValidateRgn(HWND hWnd, HRGN rgn);
// Copies the update region into rgn and returns its kind; RGN_ERROR for a
// bad window or region. erase is accepted and ignored (there is nothing
// to paint the background with).
QUORL_API int GetUpdateRgn(HWND hWnd, HRGN rgn, BOOL erase);

// Resizes the client area to w x h, keeping the pixels that both sizes
// share (new ones are black); the bitmap handle and memory change, DCs of
// the window follow. x and y are recorded and mean nothing.
QUORL_API BOOL MoveWindow(HWND hWnd, int x, int y, int w, int h, BOOL repaint);
// The window goes; DCs still open on it keep drawing into its last
// pixels until they are released.
QUORL_API BOOL DestroyWindow(HWND hWnd);

namespace quorl {

// An off-screen window with a black client area of cx x cy pixels; null
// for a size below 1 or too large.
QUORL_API HWND CreateOffscreenWindow(int cx, int cy);
// The bitmap behind the client area; GetObjectA gives its pixels. It can
// be neither selected into a memory DC nor deleted.
QUORL_API HBITMAP GetWindowBitmap(HWND hWnd);
// TRUE when an invalidation since the last validation asked for erasing.
QUORL_API BOOL UpdateNeedsErase(HWND hWnd);
// Sets the size GetSystemMetrics reports; sizes below 1 are refused.
QUORL_API BOOL SetScreenSize(int cx, int cy);

}  // namespace quorl
