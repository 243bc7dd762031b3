// A small picture with an OpenGL context current on it, made through the
// WGL calls, and the fixture that gives each test one: a projection in
// drawing units, and the picture's pixels read after glFlush or glFinish
// has carried the frame back into its bitmap.
#pragma once

#include <quorl/platform/gl.h>

#include <support/gdi_canvas.h>
#include <support/gl_context.h>
#include <support/pixels.h>

#include <gtest/gtest.h>

class GlCanvas {
 public:
  explicit GlCanvas(int size = 64, COLORREF background = RGB(0, 0, 0))
      : m_size(size), m_canvas(size, size, background), m_gl(m_canvas.dc()) {}

  bool ok() const { return m_gl.ok(); }
  bool MakeCurrent() { return m_gl.MakeCurrent(); }
  HGLRC rc() const { return m_gl.rc(); }
  Canvas& canvas() { return m_canvas; }
  const Canvas& canvas() const { return m_canvas; }

  // Drawing x from x0 to x1 and drawing y from y0 to y1 fill the picture,
  // drawing y downwards, as the library issues vertices at (x, -y, z); z
  // within +-depth is seen.
  void DrawingProjection(double x0, double y0, double x1, double y1, double depth = 1000) const {
    glViewport(0, 0, m_size, m_size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x0, x1, -y1, -y0, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  // The pixel at column x, row y from the top.
  Rgb PixelAt(int x, int y) const { return RgbOf(m_canvas.At(x, y)); }

 private:
  int m_size;
  Canvas m_canvas;
  ScopedGlContext m_gl;
};

// Each test draws on a fresh 64 x 64 black picture with its context current.
class GlCanvasTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    ASSERT_TRUE(m_gl.ok()) << "no OpenGL: is Mesa's EGL installed?";
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  void DrawingProjection(double x0, double y0, double x1, double y1, double depth = 1000) const {
    m_gl.DrawingProjection(x0, y0, x1, y1, depth);
  }
  Rgb PixelAt(int x, int y) const { return m_gl.PixelAt(x, y); }
  Canvas& canvas() { return m_gl.canvas(); }

  GlCanvas m_gl{kSize};
};
