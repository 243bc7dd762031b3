// LDye's GDI drawing: the solid colour, the pattern tiled at its pixel
// size, and the two preview icons.
#include <quorl/fill/LDye.h>

#include <quorl/fill/bitmap.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LyRgnPtMapForm.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>

#include <quorl/fill/locked_block_p.h>

#include <algorithm>
#include <cmath>

namespace {

using quorl::detail::LockedBlock;
using quorl::detail::TruncToLong;

// How far a solid colour reaches past its rectangle, in drawing units
// seen at scale 1: it covers the outline drawn over the region's edge.
constexpr double kSolidColourOverlap = 5.0;
// GDI coordinates stay within 27 bits: a widening or a zoomed pattern
// larger than that is cut to it or refused.
constexpr double kMaxDeviceCoordinate = 1 << 27;

// Restores the device context on every way out of a drawing function.
class SavedDC {
 public:
  explicit SavedDC(HDC hdc) : m_hdc(hdc), m_level(SaveDC(hdc)) {}
  ~SavedDC() {
    if (m_level) RestoreDC(m_hdc, m_level);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC m_hdc;
  int m_level;
};

// A GDI object deleted with the guard.
class OwnedObject {
 public:
  explicit OwnedObject(HGDIOBJ h) : m_h(h) {}
  ~OwnedObject() {
    if (m_h) DeleteObject(m_h);
  }
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  HGDIOBJ get() const { return m_h; }

 private:
  HGDIOBJ m_h;
};

SIZE_T rows_bytes(LONG width, LONG height) {
  return static_cast<SIZE_T>(AfxScanLineWidth(width)) * static_cast<SIZE_T>(height);
}

// Whether the pattern's block holds the rows its size claims; a smaller
// block is never read past its end.
bool has_whole_pattern(const LDye& d) {
  return d.m_szPattern.cx > 0 && d.m_szPattern.cy > 0 && d.m_hBits &&
         GlobalSize(d.m_hBits) >= rows_bytes(d.m_szPattern.cx, d.m_szPattern.cy);
}

// Floor and ceiling of a / b for b >= 1, where a is a sum of a few ints
// (taken in doubles, as the tile places are): a tile index, in a wider
// type than the ints it came from.
long long floor_div(double a, double b) { return static_cast<long long>(std::floor(a / b)); }
long long ceil_div(double a, double b) { return static_cast<long long>(std::ceil(a / b)); }

// The device place of tile i of the given size from the origin, held
// within the int range.
LONG tile_place(double origin, long long i, LONG size) {
  return TruncToLong(origin + static_cast<double>(i) * size);
}

// Fills the rectangle with a solid brush of the colour through the
// selected pen (or none).
void fill_rectangle(HDC hdc, COLORREF colour, const tagRECT& rc, bool withNullPen) {
  SavedDC saved(hdc);
  OwnedObject brush(CreateSolidBrush(colour));
  SelectObject(hdc, brush.get());
  if (withNullPen) SelectObject(hdc, GetStockObject(NULL_PEN));
  Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
}

// The pattern at a zoom: a new block of 24-bit bottom-up rows of
// trunc(W * zoom) x trunc(H * zoom) pixels sampled by nearest neighbour,
// the target pixel (c, r) counted from the top-left taking the source pixel
// (trunc(c / zoom), trunc(r / zoom)). hBits is null when there is nothing
// to show or memory runs out.
struct ZoomedPattern {
  HGLOBAL hBits = nullptr;
  LONG width = 0;
  LONG height = 0;
};

ZoomedPattern zoom_pattern(const LDye& d, double zoom) {
  ZoomedPattern zoomed;
  if (!has_whole_pattern(d) || !(zoom > 0)) return zoomed;
  const LONG width = d.m_szPattern.cx, height = d.m_szPattern.cy;
  if (!(width * zoom < kMaxDeviceCoordinate && height * zoom < kMaxDeviceCoordinate)) return zoomed;
  zoomed.width = static_cast<LONG>(width * zoom);
  zoomed.height = static_cast<LONG>(height * zoom);
  if (zoomed.width <= 0 || zoomed.height <= 0) return zoomed;
  zoomed.hBits =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, rows_bytes(zoomed.width, zoomed.height));
  LockedBlock source(d.m_hBits), target(zoomed.hBits);
  if (!source.bytes() || !target.bytes()) return zoomed;
  const int sourceRow = AfxScanLineWidth(width), targetRow = AfxScanLineWidth(zoomed.width);
  for (LONG r = 0; r < zoomed.height; ++r) {
    const LONG fromTop = std::min(static_cast<LONG>(r / zoom), height - 1);
    const BYTE* from = source.bytes() + static_cast<SIZE_T>(height - 1 - fromTop) * sourceRow;
    BYTE* to = target.bytes() + static_cast<SIZE_T>(zoomed.height - 1 - r) * targetRow;
    for (LONG c = 0; c < zoomed.width; ++c, to += 3) {
      const LONG fromLeft = std::min(static_cast<LONG>(c / zoom), width - 1);
      const BYTE* pixel = from + 3 * static_cast<SIZE_T>(fromLeft);
      to[0] = pixel[0];
      to[1] = pixel[1];
      to[2] = pixel[2];
    }
  }
  return zoomed;
}

// Cuts the key colour out of an image: where a pixel has the key colour it
// becomes black and its mask pixel white. The mask ANDed and then the image
// XORed onto the picture leave the picture visible under those pixels.
void cut_out_key(BYTE* image, BYTE* mask, LONG width, LONG height, COLORREF key) {
  const int rowBytes = AfxScanLineWidth(width);
  for (LONG y = 0; y < height; ++y) {
    BYTE* pixel = image + static_cast<SIZE_T>(y) * rowBytes;
    BYTE* bit = mask + static_cast<SIZE_T>(y) * rowBytes;
    for (LONG x = 0; x < width; ++x, pixel += 3, bit += 3) {
      if (pixel[0] == GetBValue(key) && pixel[1] == GetGValue(key) && pixel[2] == GetRValue(key)) {
        pixel[0] = pixel[1] = pixel[2] = 0;
        bit[0] = bit[1] = bit[2] = 255;
      }
    }
  }
}

}  // namespace

void LDye::Draw(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm,
                CPoint& ptOrg) {
  if (m_bPattern)
    DrawPattern(pDC, nFlags, pRect, pForm, ptOrg);
  else
    DrawSolidColor(pDC, nFlags, pRect, pForm);
}

void LDye::DrawEx(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm,
                  CPoint& ptOrg) {
  if (m_bPattern)
    DrawPatternEx(pDC, nFlags, pRect, ptOrg);
  else
    DrawSolidColor(pDC, nFlags, pRect, pForm);
}

// Patterns on the device context are drawn by DrawEx; the region renderer
// draws them through OpenGL.
void LDye::DrawPattern(CDC*, unsigned int, tagRECT*, LyRgnPtMapForm*, CPoint&) {}

void LDye::DrawPatternEx(CDC* pDC, unsigned int, tagRECT* pRect, CPoint& ptOrg) {
  if (!pDC || !pRect || !has_whole_pattern(*this)) return;
  const HDC hdc = pDC->GetSafeHdc();
  const LONG width = m_szPattern.cx, height = m_szPattern.cy;
  const double originX = static_cast<double>(m_ptOrigin.x) - m_ptOffset.x + ptOrg.x;
  const double originY = static_cast<double>(m_ptOrigin.y) - m_ptOffset.y + ptOrg.y;
  SavedDC saved(hdc);
  tagBITMAPINFO bmi{};
  AfxSetBmpInfoEx(bmi, width, height);
  LockedBlock bits(m_hBits);
  const long long firstColumn = floor_div(pRect->left - originX, width);
  const long long lastColumn = ceil_div(pRect->right - originX, width);
  const long long firstRow = floor_div(pRect->top - originY, height);
  const long long lastRow = ceil_div(pRect->bottom - originY, height);
  for (long long i = firstColumn; i <= lastColumn; ++i) {
    if (!m_bTileX && i != 0) continue;
    for (long long j = firstRow; j <= lastRow; ++j) {
      if (!m_bTileY && j != 0) continue;
      SetDIBitsToDevice(hdc, tile_place(originX, i, width), tile_place(originY, j, height),
                        static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                        static_cast<UINT>(height), bits.bytes(), &bmi, DIB_RGB_COLORS);
    }
  }
}

void LDye::DrawSolidColor(CDC* pDC, unsigned int, tagRECT* pRect, LyRgnPtMapForm* pForm) {
  if (!pDC || !pRect) return;
  // At a scale of 0 or less (or without a mapping) the colour is widened
  // as at scale 1.
  const double scale = pForm && pForm->m_dScale > 0 ? pForm->m_dScale : 1.0;
  const double widen = std::trunc(std::min(kSolidColourOverlap / scale, kMaxDeviceCoordinate));
  pRect->left = TruncToLong(pRect->left - widen);
  pRect->top = TruncToLong(pRect->top - widen);
  pRect->right = TruncToLong(pRect->right + widen);
  pRect->bottom = TruncToLong(pRect->bottom + widen);
  fill_rectangle(pDC->GetSafeHdc(), m_crColor, *pRect, true);
}

void LDye::DrawIcon(CDC* pDC, CRect* pRect) {
  if (!pDC || !pRect) return;
  const HDC hdc = pDC->GetSafeHdc();
  if (!m_bPattern) {
    fill_rectangle(hdc, m_crColor, *pRect, false);
    return;
  }
  if (m_szPattern.cx <= 0 || m_szPattern.cy <= 0) return;
  const double zoom = std::min(static_cast<double>(pRect->Width()) / m_szPattern.cx,
                               static_cast<double>(pRect->Height()) / m_szPattern.cy);
  const ZoomedPattern icon = zoom_pattern(*this, zoom);
  LockedBlock image(icon.hBits, LockedBlock::kOwned);
  if (!image.bytes()) return;
  tagBITMAPINFO bmi{};
  AfxSetBmpInfoEx(bmi, icon.width, icon.height);
  SetDIBitsToDevice(hdc, pRect->left + (pRect->Width() - icon.width) / 2,
                    pRect->top + (pRect->Height() - icon.height) / 2,
                    static_cast<DWORD>(icon.width), static_cast<DWORD>(icon.height), 0, 0, 0,
                    static_cast<UINT>(icon.height), image.bytes(), &bmi, DIB_RGB_COLORS);
}

void LDye::DrawIconEx(CDC* pDC, CRect* pRect, double dZoom, LPoint ptOrg) {
  if (!pDC || !pRect) return;
  const HDC hdc = pDC->GetSafeHdc();
  if (!m_bPattern) {
    fill_rectangle(hdc, m_crColor, *pRect, false);
    return;
  }
  const ZoomedPattern tile = zoom_pattern(*this, dZoom);
  const LONG tileWidth = tile.width, tileHeight = tile.height;
  // The mask starts black: every pixel of the image covers the picture.
  LockedBlock image(tile.hBits, LockedBlock::kOwned),
      mask(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, rows_bytes(tileWidth, tileHeight)),
           LockedBlock::kOwned);
  if (!image.bytes() || !mask.bytes()) return;
  if (m_nFillMode == kDyeFillKeyed)
    cut_out_key(image.bytes(), mask.bytes(), tileWidth, tileHeight, m_crKey);

  SavedDC saved(hdc);
  OwnedObject clip(CreateRectRgnIndirect(pRect));
  SelectClipRgn(hdc, static_cast<HRGN>(clip.get()));
  tagBITMAPINFO bmi{};
  AfxSetBmpInfoEx(bmi, tileWidth, tileHeight);
  const double ox = TruncToLong(ptOrg.x), oy = TruncToLong(ptOrg.y);
  const long long firstColumn = floor_div(-ox, tileWidth);
  const long long lastColumn =
      ceil_div((static_cast<double>(pRect->right) - pRect->left - ox), tileWidth);
  const long long firstRow = floor_div(-oy, tileHeight);
  const long long lastRow =
      ceil_div((static_cast<double>(pRect->bottom) - pRect->top - oy), tileHeight);
  for (long long i = firstColumn; i <= lastColumn; ++i) {
    if (!m_bTileX && i != 0) continue;
    for (long long j = firstRow; j <= lastRow; ++j) {
      if (!m_bTileY && j != 0) continue;
      const int x = tile_place(pRect->left + ox, i, tileWidth),
                y = tile_place(pRect->top + oy, j, tileHeight);
      if (m_nFillMode == kDyeFillPlain) {
        StretchDIBits(hdc, x, y, tileWidth, tileHeight, 0, 0, tileWidth, tileHeight, image.bytes(),
                      &bmi, DIB_RGB_COLORS, SRCCOPY);
      } else {
        StretchDIBits(hdc, x, y, tileWidth, tileHeight, 0, 0, tileWidth, tileHeight, mask.bytes(),
                      &bmi, DIB_RGB_COLORS, SRCAND);
        StretchDIBits(hdc, x, y, tileWidth, tileHeight, 0, 0, tileWidth, tileHeight, image.bytes(),
                      &bmi, DIB_RGB_COLORS, SRCINVERT);
      }
    }
  }
}
