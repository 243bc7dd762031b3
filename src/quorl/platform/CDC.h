// The class library's device context: CDC over an HDC, with the member
// forms of the GDI calls, and CWindowDC over a window's (or the screen's)
// DC. A CDC that made or attached its DC deletes it when destroyed;
// FromHandle gives the CDC attached to an HDC, or a temporary one that the
// library keeps until the DC is deleted (never delete it).
//
// A host draws into a bitmap it can read through a CDC like this:
//   CDC dc;
//   dc.CreateCompatibleDC(nullptr);
//   HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
//   HGDIOBJ old = ::SelectObject(dc, bitmap);
//   ...draw with dc, read bits (see gdi.h)...
//   ::SelectObject(dc, old);
//   DeleteObject(bitmap);
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CGdiObject.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/mfc_types.h>

class QUORL_API CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  static CDC* FromHandle(HDC hdc);
  BOOL Attach(HDC hdc);
  HDC Detach();
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // State.
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int n) { return ::RestoreDC(m_hDC, n); }
  int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const;
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  void LPtoDP(LPPOINT pts, int n = 1) const { ::LPtoDP(m_hDC, pts, n); }
  void LPtoDP(LPRECT rc) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rc), 2); }
  void DPtoLP(LPPOINT pts, int n = 1) const { ::DPtoLP(m_hDC, pts, n); }
  void DPtoLP(LPRECT rc) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rc), 2); }
  int SetROP2(int rop2) { return ::SetROP2(m_hDC, rop2); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
  int SetArcDirection(int direction) { return ::SetArcDirection(m_hDC, direction); }
  int GetArcDirection() const { return ::GetArcDirection(m_hDC); }

  // Objects: each returns the wrapper of what it replaces (null on failure).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  // The region becomes the clip region; returns its kind.
  int SelectObject(CRgn* rgn);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;
  int SelectClipRgn(CRgn* rgn) {
    return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr);
  }

  // Drawing.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
  BOOL Polyline(const POINT* pts, int n) { return ::Polyline(m_hDC, pts, n); }
  BOOL PolyBezier(const POINT* pts, int n) {
    return n >= 0 && ::PolyBezier(m_hDC, pts, static_cast<DWORD>(n));
  }
  BOOL PolyBezierTo(const POINT* pts, int n) {
    return n >= 0 && ::PolyBezierTo(m_hDC, pts, static_cast<DWORD>(n));
  }
  BOOL Polygon(const POINT* pts, int n) { return ::Polygon(m_hDC, pts, n); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT rc) {
    return ::Rectangle(m_hDC, rc->left, rc->top, rc->right, rc->bottom);
  }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT rc) { return ::Ellipse(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  BOOL Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ::Arc(m_hDC, l, t, r, b, xs, ys, xe, ye);
  }
  BOOL Arc(LPCRECT rc, POINT start, POINT end) {
    return ::Arc(m_hDC, rc->left, rc->top, rc->right, rc->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL ArcTo(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ::ArcTo(m_hDC, l, t, r, b, xs, ys, xe, ye);
  }
  BOOL ArcTo(LPCRECT rc, POINT start, POINT end) {
    return ::ArcTo(m_hDC, rc->left, rc->top, rc->right, rc->bottom, start.x, start.y, end.x, end.y);
  }
  void FillRect(LPCRECT rc, CBrush* brush) {
    ::FillRect(m_hDC, rc, brush ? static_cast<HBRUSH>(*brush) : nullptr);
  }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }

  // Paths.
  BOOL BeginPath() { return ::BeginPath(m_hDC); }
  BOOL EndPath() { return ::EndPath(m_hDC); }
  BOOL AbortPath() { return ::AbortPath(m_hDC); }
  BOOL CloseFigure() { return ::CloseFigure(m_hDC); }
  BOOL FlattenPath() { return ::FlattenPath(m_hDC); }
  int GetPath(LPPOINT pts, BYTE* types, int n) const { return ::GetPath(m_hDC, pts, types, n); }
  BOOL SelectClipPath(int mode) { return ::SelectClipPath(m_hDC, mode); }

  // Blits.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

  // Text.
  CSize GetTextExtent(LPCSTR text, int n) const;
  CSize GetTextExtent(const CString& text) const;
  int DrawText(LPCSTR text, int n, LPRECT rc, UINT format) {
    return ::DrawTextA(m_hDC, text, n, rc, format);
  }
  int DrawText(const CString& text, LPRECT rc, UINT format);

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
};

// The DC of a window, or of the screen for a null window: GetDC on
// construction, ReleaseDC on destruction.
class QUORL_API CWindowDC : public CDC {
 public:
  explicit CWindowDC(HWND hWnd);
  ~CWindowDC() override;

  HWND m_hWnd;
};
