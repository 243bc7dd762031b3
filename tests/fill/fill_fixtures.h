// Fixtures of the fill tests: a canvas with a CDC over it, and pattern
// dyes made from a function of the pixel position.
#pragma once

#include <quorl/fill/LDye.h>
#include <quorl/fill/bitmap.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/memory.h>

#include <support/gdi_canvas.h>
#include <support/pixels.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

namespace filltest {

constexpr Rgb kWhite{255, 255, 255};

// A picture that GDI draws into, with a CDC over its device context for
// the drawing calls that take one.
class MemoryDC {
 public:
  MemoryDC(int width, int height, Rgb fill = kWhite)
      : m_canvas(width, height, RGB(fill.r, fill.g, fill.b)) {
    m_dc.Attach(m_canvas.dc());
  }
  ~MemoryDC() { m_dc.Detach(); }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  HDC hdc() const { return m_canvas.dc(); }
  CDC* dc() { return &m_dc; }
  Rgb At(int x, int y) const { return RgbOf(m_canvas.At(x, y)); }

 private:
  Canvas m_canvas;
  CDC m_dc;
};

// The colour of the pattern pixel at (x, y), counted from the top-left.
using PixelFunction = std::function<Rgb(int x, int y)>;

// Gives the dye a width x height pattern: 24-bit bottom-up rows with row
// padding filled with 0xEE, so that reading padding as pixels shows.
inline void SetPattern(LDye& dye, int width, int height, const PixelFunction& pixel) {
  const int rowBytes = AfxScanLineWidth(width);
  if (dye.m_hBits) GlobalFree(dye.m_hBits);
  dye.m_hBits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(rowBytes) * height);
  BYTE* rows = static_cast<BYTE*>(GlobalLock(dye.m_hBits));
  std::memset(rows, 0xEE, static_cast<SIZE_T>(rowBytes) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = pixel(x, y);
      BYTE* p = rows + (height - 1 - y) * rowBytes + 3 * x;
      p[0] = BYTE(c.b), p[1] = BYTE(c.g), p[2] = BYTE(c.r);
    }
  GlobalUnlock(dye.m_hBits);
  dye.m_bPattern = 1;
  dye.m_szPattern = CSize(width, height);
}

}  // namespace filltest
