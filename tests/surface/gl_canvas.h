// An OpenGL context over a small picture of its own for the surface tests:
// a projection in drawing units, pixel reads in the picture's orientation.
#pragma once

#include <quorl/platform/egl_context_p.h>
#include <quorl/platform/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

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
    PIXELFORMATDESCRIPTOR want{};
    want.nSize = sizeof want;
    want.nVersion = 1;
    want.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    want.iPixelType = PFD_TYPE_RGBA;
    want.cColorBits = 32;
    want.cDepthBits = 24;
    want.cStencilBits = 1;
    m_gl = quorl::detail::GlPbuffer::Create(ChoosePixelFormat(nullptr, &want));
    ASSERT_NE(m_gl, nullptr) << "no OpenGL context: is Mesa's EGL installed?";
    m_pixels.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    ASSERT_TRUE(m_gl->MakeCurrent({m_pixels.data(), kSize, kSize, kSize * 4}));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override { quorl::detail::GlPbuffer::ReleaseCurrent(); }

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

  // The pixel at column x, row y counted from the top.
  static Rgb PixelAt(int x, int y) {
    GLubyte rgba[4] = {};
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  // The canvas pixel under the drawing point (x, y) of DrawingProjection.
  static Rgb PixelAtDrawing(double x, double y, double x0, double y0, double x1, double y1) {
    const int px = static_cast<int>((x - x0) / (x1 - x0) * kSize);
    const int py = static_cast<int>((y - y0) / (y1 - y0) * kSize);
    return PixelAt(px, py);
  }

  std::unique_ptr<quorl::detail::GlPbuffer> m_gl;
  std::vector<BYTE> m_pixels;
};

}  // namespace surftest
