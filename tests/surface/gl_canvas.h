// An OpenGL context on a small memory DC for the surface tests, made
// through the WGL calls: a projection in drawing units, and the DC's
// pixels read after glFlush has carried the frame back into its bitmap.
#pragma once

#include <quorl/platform/gl.h>

#include <support/gdi_canvas.h>
#include <support/gl_context.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace surftest {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  int Sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(r " << c.r << ", g " << c.g << ", b " << c.b << ")";
}

class GlCanvas : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    m_gl.emplace(m_canvas.dc());
    ASSERT_TRUE(m_gl->ok()) << "no OpenGL: is Mesa's EGL installed?";
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  void TearDown() override { m_gl.reset(); }

  // Drawing x from x0 to x1 and drawing y from y0 to y1 fill the canvas,
  // drawing y downwards, as the library issues vertices at (x, -y, z).
  static void DrawingProjection(double x0, double y0, double x1, double y1) {
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x0, x1, -y1, -y0, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  // The DC's pixel at column x, row y from the top, after a glFlush.
  Rgb PixelAt(int x, int y) const {
    const COLORREF c = m_canvas.At(x, y);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
  }

  Canvas m_canvas{kSize, kSize, RGB(0, 0, 0)};
  std::optional<ScopedGlContext> m_gl;
};

}  // namespace surftest
