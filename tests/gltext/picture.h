// Pictures in the device context's pixel layout for the OpenGL tests, the
// pixel formats the layer renderer asks for, and small fixed-function
// drawing helpers in pixel coordinates.
#pragma once

#include <quorl/platform/raster/dc_surface_p.h>
#include <quorl/platform/wgl.h>

#include <GL/gl.h>

#include <cstddef>
#include <ostream>
#include <vector>

namespace gltest {

struct Bgr {
  BYTE b, g, r;
  bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
};

inline std::ostream& operator<<(std::ostream& os, const Bgr& c) {
  return os << "(r " << int(c.r) << ", g " << int(c.g) << ", b " << int(c.b) << ")";
}

constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kGreen{0, 255, 0};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kWhite{255, 255, 255};

// B, G, R, X pixels, top row first, stride bytes apart, held elsewhere.
class PixelView {
 public:
  PixelView(BYTE* bits, int width, int height, int stride)
      : m_bits(bits), m_width(width), m_height(height), m_stride(stride) {}
  quorl::detail::DcSurface Surface() const { return {m_bits, m_width, m_height, m_stride}; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Bgr At(int x, int y) const {
    const BYTE* p = pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  BYTE XAt(int x, int y) const { return pixel(x, y)[3]; }
  void Set(int x, int y, Bgr c, BYTE xByte) {
    BYTE* p = pixel(x, y);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    p[3] = xByte;
  }
  // Rows y0 <= y < y1 in colour c; X bytes stay.
  void FillRows(int y0, int y1, Bgr c) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < m_width; ++x) Set(x, y, c, XAt(x, y));
  }

 protected:
  BYTE* pixel(int x, int y) const {
    return m_bits + static_cast<std::ptrdiff_t>(y) * m_stride + static_cast<std::ptrdiff_t>(x) * 4;
  }
  BYTE* m_bits;
  int m_width, m_height, m_stride;
};

// A picture that holds its pixels, rows padded past their width so that a
// stride mix-up shows; X bytes set to x.
class Picture : public PixelView {
 public:
  Picture(int width, int height, Bgr fill = kWhite, BYTE x = 0x5A)
      : PixelView(nullptr, width, height, width * 4 + 16),
        m_storage(static_cast<std::size_t>(m_stride) * height, 0) {
    m_bits = m_storage.data();
    for (int y = 0; y < height; ++y)
      for (int col = 0; col < width; ++col) Set(col, y, fill, x);
  }
  Picture(const Picture& o) : PixelView(o), m_storage(o.m_storage) { m_bits = m_storage.data(); }
  Picture& operator=(const Picture& o) {
    PixelView::operator=(o);
    m_storage = o.m_storage;
    m_bits = m_storage.data();
    return *this;
  }

 private:
  std::vector<BYTE> m_storage;
};

inline PIXELFORMATDESCRIPTOR PixelFormatRequest(DWORD flags, BYTE depth, BYTE stencil) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = flags;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = depth;
  pfd.cStencilBits = stencil;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// The two requests of the layer renderer: its window and its memory bitmap.
inline PIXELFORMATDESCRIPTOR WindowRequest() {
  return PixelFormatRequest(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_ACCELERATED, 32,
                            1);
}
inline PIXELFORMATDESCRIPTOR MemoryRequest() {
  return PixelFormatRequest(PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, 32, 1);
}

// Projection in pixels of the colour buffer, y up, origin bottom-left.
inline void PixelProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A flat quad over [x0, x1) x [y0, y1) in OpenGL pixels (y up).
inline void FillQuad(int x0, int y0, int x1, int y1, Bgr c) {
  glColor3ub(c.r, c.g, c.b);
  glBegin(GL_QUADS);
  glVertex2i(x0, y0);
  glVertex2i(x1, y0);
  glVertex2i(x1, y1);
  glVertex2i(x0, y1);
  glEnd();
}

// The colour of the colour buffer at (x, y), y up.
inline Bgr ReadGlPixel(int x, int y) {
  GLubyte rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[2], rgba[1], rgba[0]};
}

}  // namespace gltest
