// GDI and OpenGL composing one picture in a memory DC's bitmap: what GDI
// drew before OpenGL stays under it, OpenGL's drawing shows after the
// flush, and GDI draws over that; the PNG of the DC holds all three.
#include <quorl/platform/gl.h>
#include <quorl/platform/png.h>

#include "test_dc.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace gltest;

namespace {

constexpr int kWidth = 96, kHeight = 64;

// Pixels of colour c inside [x0, x1) x [y0, y1).
int CountOf(const PixelView& pixels, Bgr c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pixels.At(x, y) == c;
  return n;
}

void GdiRectangle(HDC dc, RECT rc, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

// Draws text in the default face of text blocks (code page 936 bytes).
void GdiText(HDC dc, const char* text, RECT rc, COLORREF colour) {
  LOGFONTA lf{};
  lf.lfHeight = -20;
  lf.lfWeight = 700;
  std::strcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, -1, &rc, DT_NOCLIP);
  SelectObject(dc, old);
  DeleteObject(font);
}

TEST(GdiAndGl, PictureQuadAndTextAllShowInTheBitmap) {
  TestDC dc(kWidth, kHeight, kWhite);
  // 1. GDI: a red block on the left.
  GdiRectangle(dc.hdc(), {4, 4, 40, 60}, RGB(255, 0, 0));

  // 2. OpenGL: a green quad over the right half, drawn through a context on
  //    the memory DC.
  const PIXELFORMATDESCRIPTOR pfd = MemoryRequest();
  const int format = ChoosePixelFormat(dc.hdc(), &pfd);
  ASSERT_GT(format, 0);
  ASSERT_TRUE(SetPixelFormat(dc.hdc(), format, &pfd));
  const HGLRC rc = wglCreateContext(dc.hdc());
  ASSERT_NE(rc, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc.hdc(), rc));
  PixelProjection(kWidth, kHeight);
  FillQuad(48, 0, kWidth, kHeight, kGreen);
  glFlush();
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);

  // 3. GDI again: blue text across both, "GL 中文" in code page 936.
  GdiText(dc.hdc(), "GL \xD6\xD0\xCE\xC4", {20, 20, 20, 20}, RGB(0, 0, 255));

  const PixelView pixels = dc.Pixels();
  EXPECT_EQ(pixels.At(8, 8), kRed) << "GDI's picture stays under OpenGL";
  EXPECT_EQ(pixels.At(2, 2), kWhite);
  EXPECT_EQ(pixels.At(90, 4), kGreen) << "OpenGL's quad is in the bitmap";
  EXPECT_EQ(pixels.At(44, 30), kWhite) << "between the two";
  // The text starts on the red block and runs on over the quad.
  EXPECT_GT(CountOf(pixels, kBlue, 20, 20, 40, 44), 10) << "text over GDI's picture";
  EXPECT_GT(CountOf(pixels, kBlue, 48, 20, kWidth, 44), 10) << "text over OpenGL's quad";
  EXPECT_EQ(CountOf(pixels, kBlue, 0, 0, kWidth, 18), 0) << "nothing above the text";

  // The PNG of the DC holds the same picture.
  char dir[] = "/tmp/quorl-gdigl-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/composed.png";
  ASSERT_TRUE(quorl::SaveDCAsPng(dc.hdc(), path.c_str()));
  GdkPixbuf* png = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(png), kWidth);
  EXPECT_EQ(gdk_pixbuf_get_height(png), kHeight);
  const int stride = gdk_pixbuf_get_rowstride(png), channels = gdk_pixbuf_get_n_channels(png);
  const guchar* px = gdk_pixbuf_get_pixels(png);
  for (const auto& [x, y] : {std::pair{8, 8}, std::pair{90, 4}, std::pair{2, 2}}) {
    const guchar* p = px + y * stride + x * channels;
    EXPECT_EQ((Bgr{p[2], p[1], p[0]}), pixels.At(x, y)) << x << "," << y;
  }
  g_object_unref(png);
  std::remove(path.c_str());
  rmdir(dir);
}

TEST(GdiAndGl, SavingWhatIsNoDeviceContextFails) {
  const char* path = "/tmp/quorl-never-written.png";
  EXPECT_FALSE(quorl::SaveDCAsPng(nullptr, path));
  const HDC deleted = CreateCompatibleDC(nullptr);
  DeleteDC(deleted);
  EXPECT_FALSE(quorl::SaveDCAsPng(deleted, path));
  EXPECT_NE(access(path, F_OK), 0);
}

}  // namespace
