// Fixtures of the fill tests: a memory device context over a 32-bit DIB
// section whose pixels the test reads, an OpenGL context current on it,
// and pattern dyes made from a function of the pixel position.
#pragma once

#include <quorl/fill/LDye.h>
#include <quorl/fill/bitmap.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/wgl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

namespace filltest {

struct Rgb {
  BYTE r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

constexpr Rgb kWhite{255, 255, 255};

// A width x height picture, top row first, that GDI draws into.
class MemoryDC {
 public:
  MemoryDC(int width, int height, Rgb fill = kWhite) : m_width(width), m_height(height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_hdc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<BYTE*>(bits);
    m_old = SelectObject(m_hdc, m_bitmap);
    m_dc.Attach(m_hdc);
    Fill(fill);
  }
  ~MemoryDC() {
    m_dc.Detach();
    SelectObject(m_hdc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_hdc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  HDC hdc() const { return m_hdc; }
  CDC* dc() { return &m_dc; }
  int width() const { return m_width; }
  int height() const { return m_height; }

  void Fill(Rgb c) {
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) {
        BYTE* p = m_bits + (y * m_width + x) * 4;
        p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 0;
      }
  }
  Rgb At(int x, int y) const {
    const BYTE* p = m_bits + (y * m_width + x) * 4;
    return {p[2], p[1], p[0]};
  }

 private:
  int m_width, m_height;
  HDC m_hdc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  BYTE* m_bits = nullptr;
  CDC m_dc;
};

// An OpenGL context current on a small memory DC for the life of the
// fixture; display lists need one.
class GlContext {
 public:
  GlContext() : m_picture(4, 4) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 1;
    const int format = ChoosePixelFormat(m_picture.hdc(), &pfd);
    if (format > 0 && SetPixelFormat(m_picture.hdc(), format, &pfd))
      m_rc = wglCreateContext(m_picture.hdc());
    if (m_rc && !MakeCurrent()) {
      wglDeleteContext(m_rc);
      m_rc = nullptr;
    }
  }
  ~GlContext() {
    if (!m_rc) return;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(m_rc);
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return m_rc != nullptr; }
  bool MakeCurrent() { return wglMakeCurrent(m_picture.hdc(), m_rc) != FALSE; }
  HGLRC rc() const { return m_rc; }

 private:
  MemoryDC m_picture;
  HGLRC m_rc = nullptr;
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
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
    }
  GlobalUnlock(dye.m_hBits);
  dye.m_bPattern = 1;
  dye.m_szPattern = CSize(width, height);
}

}  // namespace filltest
