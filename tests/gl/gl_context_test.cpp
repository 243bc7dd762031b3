// The module's two contexts: what OpenGLInit leaves behind, releasing
// everything in OpenGLClose so that set-up can start again, the pixel
// format failures, and the switches between the two contexts.
#include "render_fixture.h"

#include <memory>
#include <string>

namespace rendertest {
namespace {

constexpr int kScreenW = 120, kScreenH = 100;

// A window and its DC for the tests that run OpenGLInit themselves.
class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quorl::SetScreenSize(kScreenW, kScreenH));
    m_window = quorl::CreateOffscreenWindow(64, 48);
    ASSERT_NE(m_window, nullptr);
  }
  void TearDown() override {
    OpenGLClose(m_window);
    DestroyWindow(m_window);
    quorl::SetScreenSize(1920, 1080);
  }
  HWND m_window = nullptr;
  RecordingMessages m_messages;
};

TEST_F(ContextTest, InitLeavesTheMemoryContextCurrentOnAWhiteScreenSizedBitmap) {
  HDC dc = GetDC(m_window);
  ASSERT_EQ(OpenGLInit(m_window, dc), 1);
  EXPECT_TRUE(m_messages.texts.empty());
  ASSERT_NE(wglGetCurrentContext(), nullptr);
  HDC memory = wglGetCurrentDC();
  ASSERT_NE(memory, nullptr);
  EXPECT_NE(memory, dc);
  EXPECT_EQ(WindowFromDC(memory), nullptr);
  BITMAP bm{};
  ASSERT_NE(GetObjectA(GetCurrentObject(memory, OBJ_BITMAP), sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, kScreenW);
  EXPECT_EQ(bm.bmHeight, kScreenH);
  EXPECT_EQ(GetPixel(memory, kScreenW - 1, kScreenH - 1), RGB(255, 255, 255));
  EXPECT_EQ(GetStretchBltMode(memory), COLORONCOLOR);
  EXPECT_GT(GetPixelFormat(dc), 0);
  // The fixed state: a viewport over the screen, depth testing, and an
  // orthographic projection in pixels from the bottom-left corner.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kScreenW);
  EXPECT_EQ(viewport[3], kScreenH);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_TRUE(glIsEnabled(GL_AUTO_NORMAL));
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // The matrix is kept in single precision.
  EXPECT_NEAR(projection[0], 2.0 / kScreenW, 1e-7);
  EXPECT_NEAR(projection[5], 2.0 / kScreenH, 1e-7);
  EXPECT_NEAR(projection[12], -1.0, 1e-7);
  EXPECT_NEAR(projection[10], -1.0 / 100000.0, 1e-12);
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  EXPECT_GE(stencilBits, 1);
}

// Every round renders, closes and starts again on a fresh window DC; the
// sanitizer run finds anything a round leaves behind.
TEST_F(ContextTest, InitRenderCloseAndInitAgain) {
  LEnviroment env;
  LightStraightOn(env);
  AfxTellDllEnviroment(&env);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    HDC dc = GetDC(m_window);
    FillDC(dc, 0, 0, 64, 48, kPaper);
    ASSERT_EQ(OpenGLInit(m_window, dc), 1);
    {
      LLayer layer;
      SquareRegion(layer, 10, 10, 40, 30, kRed);
      layer.DrawOpenGL(CPoint(0, 0), 1, nullptr, 3, nullptr);
      EXPECT_TRUE(Near(RgbOf(GetPixel(dc, 20, 20)), RgbOf(kRed), kLitTolerance));
      EXPECT_EQ(GetPixel(dc, 50, 40), kPaper);
    }
    OpenGLClose(m_window);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // The library gave the window DC back.
    EXPECT_EQ(ReleaseDC(m_window, dc), 0);
  }
  AfxTellDllEnviroment(nullptr);
  EXPECT_TRUE(m_messages.texts.empty());
}

// A dye keeps the context its display list was compiled in. Each context
// numbers its lists from 1, so a dye from a closed context has the number
// of a dye's list in the next one: it must never take that context for
// its own, neither to call its list nor to delete it.
TEST_F(ContextTest, ADyeNeverTakesALaterContextForTheOneOfItsList) {
  std::unique_ptr<LDye> previous;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(OpenGLInit(m_window, GetDC(m_window)), 1);
    auto dye = std::make_unique<LDye>();
    PaintPattern(*dye, 4, 4, [](int, int) { return kRed; });
    if (previous) {
      ASSERT_EQ(previous->m_nList, dye->m_nList);
      EXPECT_NE(previous->ListContext(), wglGetCurrentContext());
      previous.reset();
      EXPECT_TRUE(glIsList(static_cast<GLuint>(dye->m_nList)));
    }
    previous = std::move(dye);
    OpenGLClose(m_window);
  }
}

TEST_F(ContextTest, CloseLeavesAContextOfTheHostsOwnCurrent) {
  HDC dc = GetDC(m_window);
  ASSERT_EQ(OpenGLInit(m_window, dc), 1);
  Canvas own(8, 8);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
  pfd.cColorBits = 32;
  ASSERT_TRUE(SetPixelFormat(own.dc(), ChoosePixelFormat(own.dc(), &pfd), &pfd));
  HGLRC rc = wglCreateContext(own.dc());
  ASSERT_TRUE(wglMakeCurrent(own.dc(), rc));
  OpenGLClose(m_window);
  EXPECT_EQ(wglGetCurrentContext(), rc);
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
}

TEST_F(ContextTest, RefusedWindowFormatIsReportedAndInitFails) {
  // A window that already has a format other than the one asked for. It
  // stays for the whole run: a window's format outlives the window, and a
  // later window given the same handle would inherit it.
  static const HWND kFormatted = quorl::CreateOffscreenWindow(64, 48);
  HDC dc = GetDC(kFormatted);
  PIXELFORMATDESCRIPTOR want{};
  want.nSize = sizeof want;
  want.nVersion = 1;
  want.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_ACCELERATED;
  want.cColorBits = 32;
  want.cDepthBits = 32;
  want.cStencilBits = 1;
  const int chosen = ChoosePixelFormat(dc, &want);
  ASSERT_GT(chosen, 0);
  ASSERT_TRUE(SetPixelFormat(dc, chosen == 1 ? 2 : 1, &want));
  EXPECT_EQ(OpenGLInit(kFormatted, dc), 0);
  ASSERT_EQ(m_messages.texts.size(), 1u);
  EXPECT_EQ(m_messages.texts[0], "SetPixelFormat failed");
  EXPECT_EQ(m_messages.captions[0], "Error");
  // Rendering after a failed set-up does nothing, and says nothing more.
  LLayer layer;
  SquareRegion(layer, 10, 10, 40, 30, kRed);
  FillDC(dc, 0, 0, 64, 48, kPaper);
  layer.DrawOpenGL(CPoint(0, 0), 1, nullptr, 3, nullptr);
  EXPECT_EQ(GetPixel(dc, 20, 20), kPaper);
  EXPECT_EQ(m_messages.texts.size(), 1u);
  OpenGLClose(kFormatted);
  EXPECT_EQ(ReleaseDC(kFormatted, dc), 0);
}

class ContextSwitch : public RenderTest {};

TEST_F(ContextSwitch, EachSwitchSetsTheViewportOfItsTarget) {
  m_layer.SetOpenGLDC();
  EXPECT_EQ(wglGetCurrentDC(), m_dc);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], m_windowW);
  EXPECT_EQ(viewport[3], m_windowH);

  // The window's client area and the screen as they are at the switch.
  MoveWindow(m_window, 0, 0, 50, 40, FALSE);
  m_layer.SetOpenGLDC();
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 50);
  EXPECT_EQ(viewport[3], 40);

  m_layer.SetOpenGLMemDC();
  EXPECT_NE(wglGetCurrentDC(), m_dc);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], m_screenW);
  EXPECT_EQ(viewport[3], m_screenH);
  EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(ContextSwitch, FailedSwitchIsReportedAndRenderingGoesOn) {
  // The window DC goes behind the library's back.
  ASSERT_EQ(ReleaseDC(m_window, m_dc), 1);
  SquareRegion(m_layer, 10, 10, 40, 30, kRed);
  m_layer.DrawOpenGL(CPoint(0, 0), 1, nullptr, 3, nullptr);
  ASSERT_EQ(m_messages.texts.size(), 1u);
  EXPECT_EQ(m_messages.texts[0], "Error::wglMakeCurrent");
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

}  // namespace
}  // namespace rendertest
