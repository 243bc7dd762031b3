// OpenGL contexts on EGL: pixel formats, the picture loaded into
// the colour buffer and read back, resizing, and what belongs to one
// context only.
#include <quorl/platform/egl_context_p.h>

#include "picture.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

using quorl::detail::GlPbuffer;
using quorl::detail::PixelFormats;
using namespace gltest;

namespace {

const PIXELFORMATDESCRIPTOR kWindowRequest = WindowRequest();
const PIXELFORMATDESCRIPTOR kMemoryRequest = MemoryRequest();

int DeepestStencilFormat() { return ChoosePixelFormat(nullptr, &kMemoryRequest); }

TEST(PixelFormat, FormatsAreRgba8WithDepthAndStencilAmongThem) {
  const auto& formats = PixelFormats();
  ASSERT_FALSE(formats.empty()) << "no EGL pixel formats: is Mesa's EGL installed?";
  bool depthAndStencil = false;
  for (const PIXELFORMATDESCRIPTOR& f : formats) {
    EXPECT_EQ(f.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(f.cRedBits, 8);
    EXPECT_EQ(f.cGreenBits, 8);
    EXPECT_EQ(f.cBlueBits, 8);
    EXPECT_EQ(f.cAlphaBits, 8);
    EXPECT_TRUE(f.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_FALSE(f.dwFlags & PFD_DOUBLEBUFFER);
    depthAndStencil |= f.cDepthBits >= 16 && f.cStencilBits >= 1;
  }
  EXPECT_TRUE(depthAndStencil);
}

TEST(PixelFormat, ChoosesStencilThenTheDeepestDepth) {
  for (const PIXELFORMATDESCRIPTOR* want : {&kWindowRequest, &kMemoryRequest}) {
    const int format = ChoosePixelFormat(nullptr, want);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR got{};
    EXPECT_EQ(DescribePixelFormat(nullptr, format, sizeof got, &got), int(PixelFormats().size()));
    EXPECT_GE(got.cStencilBits, 1);
    // 32 depth bits are more than any format has: the deepest one with
    // stencil is the closest.
    for (const PIXELFORMATDESCRIPTOR& f : PixelFormats()) {
      if (f.cStencilBits >= 1) {
        EXPECT_GE(got.cDepthBits, f.cDepthBits);
      }
    }
  }
}

TEST(PixelFormat, ChoosesNoMoreThanAskedWhenThatExists) {
  const PIXELFORMATDESCRIPTOR plain = PixelFormatRequest(PFD_SUPPORT_OPENGL, 0, 0);
  PIXELFORMATDESCRIPTOR got{};
  DescribePixelFormat(nullptr, ChoosePixelFormat(nullptr, &plain), sizeof got, &got);
  int leastBits = 1 << 20;
  for (const PIXELFORMATDESCRIPTOR& f : PixelFormats())
    leastBits = std::min(leastBits, f.cDepthBits + f.cStencilBits);
  EXPECT_EQ(got.cDepthBits + got.cStencilBits, leastBits);
}

TEST(PixelFormat, RefusesWhatCannotBeHad) {
  PIXELFORMATDESCRIPTOR indexed = kMemoryRequest;
  indexed.iPixelType = PFD_TYPE_COLORINDEX;
  EXPECT_EQ(ChoosePixelFormat(nullptr, &indexed), 0);
  EXPECT_EQ(ChoosePixelFormat(nullptr, nullptr), 0);
  const int count = int(PixelFormats().size());
  PIXELFORMATDESCRIPTOR pfd{};
  EXPECT_EQ(DescribePixelFormat(nullptr, 0, sizeof pfd, &pfd), 0);
  EXPECT_EQ(DescribePixelFormat(nullptr, count + 1, sizeof pfd, &pfd), 0);
  EXPECT_EQ(DescribePixelFormat(nullptr, 0, 0, nullptr), count);
  // A descriptor too small to hold the answer is left alone.
  pfd.cDepthBits = 77;
  EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof pfd - 1, &pfd), count);
  EXPECT_EQ(pfd.cDepthBits, 77);
  EXPECT_EQ(GlPbuffer::Create(0), nullptr);
  EXPECT_EQ(GlPbuffer::Create(count + 1), nullptr);
}

class GlContext : public ::testing::Test {
 protected:
  void SetUp() override {
    m_gl = GlPbuffer::Create(DeepestStencilFormat());
    ASSERT_NE(m_gl, nullptr);
  }
  void TearDown() override { GlPbuffer::ReleaseCurrent(); }
  std::unique_ptr<GlPbuffer> m_gl;
};

// Top half red, bottom half blue.
Picture TwoBands(int w, int h) {
  Picture pic(w, h);
  pic.FillRows(0, h / 2, kRed);
  pic.FillRows(h / 2, h, kBlue);
  return pic;
}

TEST_F(GlContext, PictureIsLoadedTopRowAtTheTop) {
  Picture pic = TwoBands(12, 8);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  EXPECT_EQ(m_gl->Width(), 12);
  EXPECT_EQ(m_gl->Height(), 8);
  // OpenGL counts rows from the bottom.
  EXPECT_EQ(ReadGlPixel(0, 7), kRed);
  EXPECT_EQ(ReadGlPixel(11, 4), kRed);
  EXPECT_EQ(ReadGlPixel(0, 3), kBlue);
  EXPECT_EQ(ReadGlPixel(11, 0), kBlue);
  // The picture's X bytes do not become alpha: the buffer is opaque.
  GLubyte rgba[4] = {};
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[3], 255);
}

TEST_F(GlContext, LoadThenReadBackKeepsEveryPixel) {
  Picture pic(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      pic.Set(x, y, {BYTE(x * 30), BYTE(y * 50), BYTE(x * 7 + y)}, BYTE(x + 10 * y));
  const Picture before = pic;
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  // Every pixel loaded opaque, those of a row's last partial group too.
  std::vector<GLubyte> rgba(7 * 5 * 4);
  glReadPixels(0, 0, 7, 5, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) EXPECT_EQ(rgba[i], 255) << "pixel " << i / 4;
  m_gl->ReadBack(pic.Surface());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(pic.At(x, y), before.At(x, y)) << x << "," << y;
      EXPECT_EQ(pic.XAt(x, y), before.XAt(x, y)) << x << "," << y;
    }
}

// A bottom-up bitmap: the surface starts at its top row and its rows run
// towards lower addresses.
TEST_F(GlContext, PictureWhoseRowsRunUpwardsLoadsAndReadsBackTheRightWayUp) {
  Picture pic = TwoBands(9, 70);  // more rows than one band of the copy
  quorl::detail::DcSurface upwards = pic.Surface();
  upwards.bits += static_cast<std::ptrdiff_t>(upwards.height - 1) * upwards.stride;
  upwards.stride = -upwards.stride;
  // Stored bottom row first, the picture shows blue at the top.
  ASSERT_TRUE(m_gl->MakeCurrent(upwards));
  EXPECT_EQ(ReadGlPixel(0, 69), kBlue);
  EXPECT_EQ(ReadGlPixel(8, 0), kRed);
  PixelProjection(9, 70);
  FillQuad(0, 0, 9, 1, kGreen);  // OpenGL's bottom row
  m_gl->ReadBack(upwards);
  EXPECT_EQ(pic.At(4, 0), kGreen);  // the first row in memory
  EXPECT_EQ(pic.At(4, 1), kRed);
  EXPECT_EQ(pic.At(4, 69), kBlue);
}

TEST(GlContextFormats, EveryFormatDrawsWithTheDepthAndStencilItDescribes) {
  const auto& formats = PixelFormats();
  for (int format = 1; format <= static_cast<int>(formats.size()); ++format) {
    const PIXELFORMATDESCRIPTOR& f = formats[static_cast<std::size_t>(format - 1)];
    std::unique_ptr<GlPbuffer> gl = GlPbuffer::Create(format);
    ASSERT_NE(gl, nullptr) << format;
    Picture pic(5, 3);
    ASSERT_TRUE(gl->MakeCurrent(pic.Surface())) << format;
    GLint depth = -1, stencil = -1, viewport[4] = {};
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, f.cDepthBits) << format;
    EXPECT_EQ(stencil, f.cStencilBits) << format;
    // A fresh context takes the size of what it is first made current on.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 5) << format;
    EXPECT_EQ(viewport[3], 3) << format;
    GlPbuffer::ReleaseCurrent();
  }
}

TEST_F(GlContext, DrawingLandsInThePictureWhereOpenGlPutsIt) {
  Picture pic(16, 10);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  PixelProjection(16, 10);
  FillQuad(0, 0, 4, 3, kGreen);  // OpenGL's bottom-left corner
  m_gl->ReadBack(pic.Surface());
  EXPECT_EQ(pic.At(0, 9), kGreen);  // the picture's bottom-left
  EXPECT_EQ(pic.At(3, 7), kGreen);
  EXPECT_EQ(pic.At(4, 9), kWhite);  // right of the quad
  EXPECT_EQ(pic.At(0, 6), kWhite);  // above it
  EXPECT_EQ(pic.At(0, 0), kWhite);
  EXPECT_EQ(pic.XAt(0, 9), 0x5A);  // X bytes are the picture's own
}

TEST_F(GlContext, ColourBufferFollowsThePictureSize) {
  Picture small(8, 6, kRed);
  Picture large(20, 11, kBlue);
  ASSERT_TRUE(m_gl->MakeCurrent(small.Surface()));
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  FillQuad(0, 0, 2, 2, kGreen);
  glEndList();

  ASSERT_TRUE(m_gl->MakeCurrent(large.Surface()));
  EXPECT_EQ(m_gl->Width(), 20);
  EXPECT_EQ(m_gl->Height(), 11);
  EXPECT_EQ(ReadGlPixel(19, 10), kBlue);
  // The context, and so its display lists, outlive the old buffer.
  EXPECT_TRUE(glIsList(list));
  PixelProjection(20, 11);
  glCallList(list);
  m_gl->ReadBack(large.Surface());
  EXPECT_EQ(large.At(1, 10), kGreen);
  EXPECT_EQ(large.At(19, 0), kBlue);
}

TEST_F(GlContext, ReadBackCopiesTheCommonAreaFromTheTopLeft) {
  Picture pic = TwoBands(10, 8);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  Picture shorter(4, 3, kGreen);
  m_gl->ReadBack(shorter.Surface());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(shorter.At(x, y), kRed) << x << "," << y;
  Picture wider(14, 12, kGreen);
  m_gl->ReadBack(wider.Surface());
  EXPECT_EQ(wider.At(9, 0), kRed);
  EXPECT_EQ(wider.At(9, 7), kBlue);
  EXPECT_EQ(wider.At(10, 0), kGreen);
  EXPECT_EQ(wider.At(0, 8), kGreen);
}

TEST_F(GlContext, LoadingLeavesTheApplicationStateAlone) {
  Picture pic(8, 8, kRed);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, 2, 2);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);

  Picture blue(8, 8, kBlue);
  ASSERT_TRUE(m_gl->MakeCurrent(blue.Surface()));
  // The whole picture is loaded, whatever scissor and colour mask say.
  EXPECT_EQ(ReadGlPixel(0, 0), kBlue);
  EXPECT_EQ(ReadGlPixel(7, 7), kBlue);
  GLint value = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
  EXPECT_EQ(GLuint(value), texture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
  EXPECT_EQ(value, 1);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_FALSE(mask[1]);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glDeleteTextures(1, &texture);
}

TEST_F(GlContext, StencilMasksDrawing) {
  Picture pic(10, 10);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  PixelProjection(10, 10);
  glEnable(GL_STENCIL_TEST);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_NEVER, 1, 1);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  FillQuad(2, 2, 5, 5, kRed);  // writes only the stencil
  glStencilFunc(GL_EQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  FillQuad(0, 0, 10, 10, kGreen);
  m_gl->ReadBack(pic.Surface());
  EXPECT_EQ(pic.At(3, 6), kGreen);  // OpenGL (3, 3)
  EXPECT_EQ(pic.At(0, 9), kWhite);
  EXPECT_EQ(pic.At(6, 6), kWhite);
}

TEST_F(GlContext, DepthTestHidesWhatLiesBehind) {
  Picture pic(6, 6);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  PixelProjection(6, 6);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glClear(GL_DEPTH_BUFFER_BIT);
  glTranslated(0, 0, 0.5);  // nearer: glOrtho's z runs into the screen
  FillQuad(0, 0, 6, 6, kRed);
  glLoadIdentity();
  glTranslated(0, 0, -0.5);
  FillQuad(0, 0, 6, 6, kBlue);
  m_gl->ReadBack(pic.Surface());
  EXPECT_EQ(pic.At(3, 3), kRed);
}

TEST_F(GlContext, DisplayListsBelongToTheirContext) {
  auto other = GlPbuffer::Create(DeepestStencilFormat());
  ASSERT_NE(other, nullptr);
  Picture pic(4, 4);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  FillQuad(0, 0, 4, 4, kGreen);
  glEndList();
  ASSERT_TRUE(glIsList(list));

  ASSERT_TRUE(other->MakeCurrent(pic.Surface()));
  EXPECT_FALSE(glIsList(list));
  PixelProjection(4, 4);
  glCallList(list);  // no such list here: draws nothing
  other->ReadBack(pic.Surface());
  EXPECT_EQ(pic.At(1, 1), kWhite);

  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  EXPECT_TRUE(glIsList(list));
}

TEST_F(GlContext, GluTessellatesAndScales) {
  Picture pic(12, 12);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  PixelProjection(12, 12);
  // A concave L: the notch at the top right stays unfilled.
  GLdouble l[6][3] = {{1, 1, 0}, {11, 1, 0}, {11, 5, 0}, {5, 5, 0}, {5, 11, 0}, {1, 11, 0}};
  GLUtesselator* tess = gluNewTess();
  using Callback = void (*)();
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(glBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(glVertex3dv));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(glEnd));
  glColor3ub(kRed.r, kRed.g, kRed.b);
  gluTessBeginPolygon(tess, nullptr);
  gluTessBeginContour(tess);
  for (auto& v : l) gluTessVertex(tess, v, v);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  m_gl->ReadBack(pic.Surface());
  EXPECT_EQ(pic.At(2, 9), kRed);    // OpenGL (2, 2): the foot
  EXPECT_EQ(pic.At(2, 2), kRed);    // OpenGL (2, 9): the upright
  EXPECT_EQ(pic.At(8, 3), kWhite);  // OpenGL (8, 8): the notch

  // Halving a picture of two uniform halves averages equal texels: the
  // halves stay exactly red and blue.
  std::vector<GLubyte> in(4 * 4 * 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) in[(y * 4 + x) * 3 + (x < 2 ? 0 : 2)] = 255;
  GLubyte out[2 * 2 * 3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);  // rows of 6 bytes
  ASSERT_EQ(gluScaleImage(GL_RGB, 4, 4, GL_UNSIGNED_BYTE, in.data(), 2, 2, GL_UNSIGNED_BYTE, out),
            0);
  for (int y = 0; y < 2; ++y) {
    const GLubyte* left = out + (y * 2) * 3;
    const GLubyte* right = left + 3;
    EXPECT_EQ(std::vector<GLubyte>(left, left + 3), (std::vector<GLubyte>{255, 0, 0})) << y;
    EXPECT_EQ(std::vector<GLubyte>(right, right + 3), (std::vector<GLubyte>{0, 0, 255})) << y;
  }
}

TEST_F(GlContext, MakingCurrentOnNoPixelsFailsAndReleases) {
  Picture pic(4, 4);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  const quorl::detail::DcSurface none{};
  EXPECT_FALSE(m_gl->MakeCurrent(none));
  EXPECT_EQ(glGetString(GL_VERSION), nullptr);  // nothing current
  quorl::detail::DcSurface empty = pic.Surface();
  empty.width = 0;
  EXPECT_FALSE(m_gl->MakeCurrent(empty));
  quorl::detail::DcSurface shortRows = pic.Surface();
  shortRows.stride = 8;
  EXPECT_FALSE(m_gl->MakeCurrent(shortRows));
  // Reading back while not current leaves the picture alone.
  Picture untouched(4, 4, kGreen);
  m_gl->ReadBack(untouched.Surface());
  EXPECT_EQ(untouched.At(0, 0), kGreen);
}

TEST_F(GlContext, DeletingTheCurrentContextReleasesIt) {
  Picture pic(4, 4);
  ASSERT_TRUE(m_gl->MakeCurrent(pic.Surface()));
  m_gl.reset();
  EXPECT_EQ(glGetString(GL_VERSION), nullptr);
}

}  // namespace
