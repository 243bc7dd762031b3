// The graphics device interface: GDI object handles, the constants of the
// drawing state and of raster operations, and the free functions that make
// device contexts and draw into their bitmaps.
//
// A device context draws into a 32-bit bitmap, bytes B, G, R, X, top row
// first (the X byte is kept 0). Coordinates given to drawing calls are
// logical; the map mode, origins and extents turn them into device pixels.
// All calls belong to one thread; bad handles and bad sizes make a call
// fail with its Win32 failure result, never crash.
//
// A host that wants to read the pixels it draws makes a memory DC on a DIB
// section:
//
//   BITMAPINFO bmi = {};
//   bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
//   bmi.bmiHeader.biWidth = width;
//   bmi.bmiHeader.biHeight = -height;   // negative: top row first
//   bmi.bmiHeader.biPlanes = 1;
//   bmi.bmiHeader.biBitCount = 32;
//   void* bits = nullptr;
//   HDC dc = CreateCompatibleDC(nullptr);
//   HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
//   HGDIOBJ old = SelectObject(dc, bitmap);
//   ...draw with dc; pixel (x, y) is ((BYTE*)bits)[y * width * 4 + {0 B, 1 G, 2 R}]...
//   SelectObject(dc, old);
//   DeleteObject(bitmap);
//   DeleteDC(dc);
//
// Off-screen windows and their DCs are in <quorl/platform/window.h>; the
// MFC-style wrappers in <quorl/platform/CDC.h> and CGdiObject.h.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <cstdint>

using HGDIOBJ = void*;
struct HPEN__;
using HPEN = HPEN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HRGN__;
using HRGN = HRGN__*;

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;
// SelectObject's failure result for a region.
inline HGDIOBJ const HGDI_ERROR = reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1));

// Object types (GetObjectType, GetCurrentObject).
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_MEMDC = 10;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Pen styles. Dotted pens are cosmetic: wider than one pixel they draw solid.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Brush styles (a brush made by CreateSolidBrush is BS_SOLID).
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Binary raster operations of pens and brushes (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary raster operations of blits: the high word's low byte is the truth
// table over pattern, source and destination bits.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Map modes. Only these two are supported.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;

// Stretch modes. COLORONCOLOR and HALFTONE keep one source pixel per
// destination pixel; BLACKONWHITE and WHITEONBLACK combine the source
// pixels that a shrink drops with AND and OR.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Arc directions, as seen on the screen.
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Region combination modes and region kinds.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Point types of GetPath.
constexpr BYTE PT_CLOSEFIGURE = 0x01;
constexpr BYTE PT_LINETO = 0x02;
constexpr BYTE PT_BEZIERTO = 0x04;
constexpr BYTE PT_MOVETO = 0x06;

// DrawTextA formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;

// What GetObjectA reports of a bitmap. bmBits is the pixel memory of a
// DIB section or of a window's bitmap, null for a compatible bitmap.
struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
using BITMAP = tagBITMAP;

// --- device contexts and objects ---------------------------------------

// A memory DC with a 1 x 1 bitmap selected; hdc null or any live DC.
QUORL_API HDC CreateCompatibleDC(HDC hdc);
// Deletes a DC made by CreateCompatibleDC; window DCs go back through ReleaseDC.
QUORL_API BOOL DeleteDC(HDC hdc);
// A 32-bit top-down bitmap, all black; null for a size below 1 or too large.
QUORL_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// A 32-bit bitmap whose pixels the caller reaches through *ppvBits: top row
// first when biHeight is negative, bottom row first when it is positive,
// rows biWidth * 4 bytes apart. Only 32 bits per pixel, BI_RGB; hSection
// must be null.
QUORL_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                   HANDLE hSection, DWORD offset);
QUORL_API HPEN CreatePen(int style, int width, COLORREF color);
QUORL_API HBRUSH CreateSolidBrush(COLORREF color);
QUORL_API HFONT CreateFontIndirectA(const LOGFONTA* lplf);
QUORL_API HGDIOBJ GetStockObject(int i);
// Selects a pen, brush, font or (into a memory DC, and into one DC at a
// time) a bitmap, returning the object it replaces; a region becomes the
// clip region and the result is its kind. Null (HGDI_ERROR for a region)
// on failure.
QUORL_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// Stock objects stay. An object still selected into a DC, or held by one of
// its saved states, stops being a valid handle at once and is freed when
// the last DC lets it go.
QUORL_API BOOL DeleteObject(HGDIOBJ h);
QUORL_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// OBJ_* of a live object or DC; 0 otherwise.
QUORL_API DWORD GetObjectType(HGDIOBJ h);
// Bitmaps (BITMAP) and fonts (LOGFONTA): bytes written, or the size needed
// when pv is null; 0 on failure.
QUORL_API int GetObjectA(HGDIOBJ h, int c, LPVOID pv);

// --- state -----------------------------------------------------------------

// The level of the saved state (1 for the first); 0 on failure.
QUORL_API int SaveDC(HDC hdc);
// n > 0: back to the state SaveDC returned n for; n < 0: |n| levels back.
QUORL_API BOOL RestoreDC(HDC hdc, int n);
// Previous mode, 0 on failure. Entering MM_ISOTROPIC sets extents of 0.1 mm
// per logical unit at 96 dots per inch, y upwards, as a metric mode does.
QUORL_API int SetMapMode(HDC hdc, int mode);
QUORL_API int GetMapMode(HDC hdc);
QUORL_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
QUORL_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT p);
QUORL_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
QUORL_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT p);
// Extents count in MM_ISOTROPIC only (in MM_TEXT the call succeeds and
// changes nothing). The viewport extent is then shrunk on one axis so
// that a logical unit is as long in x as in y; signs are kept.
QUORL_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
QUORL_API BOOL GetWindowExtEx(HDC hdc, LPSIZE s);
QUORL_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
QUORL_API BOOL GetViewportExtEx(HDC hdc, LPSIZE s);
QUORL_API BOOL LPtoDP(HDC hdc, LPPOINT pts, int n);
QUORL_API BOOL DPtoLP(HDC hdc, LPPOINT pts, int n);
// The setters return the previous value, 0 (CLR_INVALID for colours) on failure.
QUORL_API int SetROP2(HDC hdc, int rop2);
QUORL_API int GetROP2(HDC hdc);
QUORL_API int SetBkMode(HDC hdc, int mode);
QUORL_API int GetBkMode(HDC hdc);
QUORL_API COLORREF SetBkColor(HDC hdc, COLORREF color);
QUORL_API COLORREF GetBkColor(HDC hdc);
QUORL_API COLORREF SetTextColor(HDC hdc, COLORREF color);
QUORL_API COLORREF GetTextColor(HDC hdc);
QUORL_API int SetStretchBltMode(HDC hdc, int mode);
QUORL_API int GetStretchBltMode(HDC hdc);
QUORL_API int SetPolyFillMode(HDC hdc, int mode);
QUORL_API int GetPolyFillMode(HDC hdc);
QUORL_API int SetArcDirection(HDC hdc, int direction);
QUORL_API int GetArcDirection(HDC hdc);

// --- drawing ---------------------------------------------------------------
// Lines of a cosmetic pen (width 0, or 1 device pixel) leave out their last
// pixel; dotted pens run three pixels of pen colour, then three of gap
// (background colour when OPAQUE, untouched when TRANSPARENT), the pattern
// carried on along a figure. Pen and brush pixels go through the raster
// operation. While a path is open (BeginPath) these calls add to the path
// instead of drawing.

QUORL_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
QUORL_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p);
QUORL_API BOOL LineTo(HDC hdc, int x, int y);
QUORL_API BOOL Polyline(HDC hdc, const POINT* pts, int n);
// n = 1 + 3k points; neither uses nor moves the current position.
QUORL_API BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD n);
// n = 3k points from the current position, which moves to the last one.
QUORL_API BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD n);
// Filled by the poly fill mode (pixels whose centres lie inside), outlined
// through every vertex.
QUORL_API BOOL Polygon(HDC hdc, const POINT* pts, int n);
// Both cover columns left .. right-1 and rows top .. bottom-1, the pen's
// outline included, whether the pen is null or not.
QUORL_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
QUORL_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The part of the box's ellipse from the ray through (xs, ys) to the ray
// through (xe, ye), in the arc direction (counter-clockwise as seen on the
// screen unless set otherwise); the whole ellipse when the rays coincide.
// Arc neither uses nor moves the current position; in a path it begins a
// figure of its own, which a following LineTo continues from the arc's
// end. ArcTo first draws a line from the current position to the arc's
// start, goes on in the same figure and moves the position to its end:
// the form that keeps a border chain in one figure.
QUORL_API BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                   int ye);
QUORL_API BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                     int ye);
// Copies the brush into the rectangle without the raster operation.
QUORL_API int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
// SetPixel copies the colour and returns it; both CLR_INVALID outside the
// bitmap or the clip region.
QUORL_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
QUORL_API COLORREF GetPixel(HDC hdc, int x, int y);

// --- paths ---------------------------------------------------------------
// Figures are kept in device coordinates; GetPath reports them in logical
// ones.

QUORL_API BOOL BeginPath(HDC hdc);
QUORL_API BOOL EndPath(HDC hdc);
QUORL_API BOOL AbortPath(HDC hdc);
QUORL_API BOOL CloseFigure(HDC hdc);
QUORL_API BOOL FlattenPath(HDC hdc);
// n = 0: the number of points; else copies them when n is large enough and
// returns their number, -1 when it is not or there is no closed path.
QUORL_API int GetPath(HDC hdc, LPPOINT pts, BYTE* types, int n);
// The closed path's figures, each closed, filled by the poly fill mode;
// the path is used up.
QUORL_API HRGN PathToRegion(HDC hdc);
QUORL_API BOOL SelectClipPath(HDC hdc, int mode);

// --- regions ---------------------------------------------------------------
// A region is a set of device pixels; its coordinates are not bounded by
// any bitmap.

QUORL_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
QUORL_API HRGN CreateRectRgnIndirect(const RECT* rc);
// The pixels whose centres lie inside the polygon by the fill mode.
QUORL_API HRGN CreatePolygonRgn(const POINT* pts, int n, int mode);
// dst = src1 op src2 (src2 unused by RGN_COPY); the kind of the result,
// RGN_ERROR on failure.
QUORL_API int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
QUORL_API BOOL PtInRegion(HRGN rgn, int x, int y);
QUORL_API BOOL EqualRgn(HRGN a, HRGN b);
QUORL_API int GetRgnBox(HRGN rgn, LPRECT rc);
// A copy of rgn (in device coordinates) becomes the clip region; null
// removes it. The kind of the new clip region, RGN_ERROR on failure.
QUORL_API int SelectClipRgn(HDC hdc, HRGN rgn);
// 1 and a copy in rgn when the DC has a clip region, 0 when it has none,
// -1 on failure.
QUORL_API int GetClipRgn(HDC hdc, HRGN rgn);
QUORL_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);

// --- bitmaps ---------------------------------------------------------------
// Destinations are logical, sizes scale with the mapping (SetDIBitsToDevice
// copies 1:1 in device pixels). DIB sources are 24 or 32 bits per pixel,
// BI_RGB, bottom-up (positive height, source rows counted from the bottom)
// or top-down. Negative sizes mirror.

QUORL_API BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);
QUORL_API BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1,
                          int cy1, DWORD rop);
// Pattern-only operations (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS,
// WHITENESS) with the selected brush.
QUORL_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// The scan lines start .. start+lines-1 of the image are in bits; returns
// the number of lines set, 0 on failure.
QUORL_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi,
                                UINT colorUse);
// The number of scan lines copied, 0 on failure.
QUORL_API int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                            int ySrc, int srcWidth, int srcHeight, const void* bits,
                            const BITMAPINFO* bmi, UINT usage, DWORD rop);

// --- text ------------------------------------------------------------------
// The selected font's height is logical (negative: character height), so
// text scales with the mapping. Text bytes are UTF-8 where valid, else
// code page 936. n = -1: up to the terminating zero.

QUORL_API BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int n, LPSIZE size);
// Lines break at "\n" unless DT_SINGLELINE; each line is left-aligned (or
// DT_CENTER, DT_RIGHT) one line height below the one before; clipped to
// rc unless DT_NOCLIP; DT_CALCRECT only measures, setting rc's right and
// bottom. Returns the height of the text, 0 on failure.
QUORL_API int DrawTextA(HDC hdc, LPCSTR text, int n, LPRECT rc, UINT format);
