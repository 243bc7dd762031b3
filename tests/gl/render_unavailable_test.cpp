// Without an EGL driver no pixel format can be chosen: OpenGLInit says so
// and fails, and rendering afterwards still draws the text blocks with
// GDI instead of crashing. The driver is hidden by pointing the EGL loader
// at a vendor file that does not exist, before anything loads a driver.
#include <quorl/gl/opengl.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

#include <support/graph_support.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const bool kDriverHidden =
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/quorl-test-egl-vendor.json", 1) == 0;

TEST(RenderWithoutOpenGL, InitReportsTheChoiceAndRenderingDrawsOnlyText) {
  ASSERT_TRUE(kDriverHidden);
  RecordingMessages messages;
  HWND window = quorl::CreateOffscreenWindow(64, 48);
  HDC dc = GetDC(window);
  const RECT all{0, 0, 64, 48};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  DeleteObject(white);

  EXPECT_EQ(OpenGLInit(window, dc), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "ChoosePixelFormat failed");
  EXPECT_EQ(messages.captions[0], "Error");

  {
    LLayer layer;
    auto* rgn = new LRgn(&layer, kRgnClosed);
    LPoint* a = quorl::test::Node(layer, 5, 5);
    LPoint* b = quorl::test::Node(layer, 60, 5);
    LPoint* c = quorl::test::Node(layer, 30, 40);
    rgn->AddBorderLine(quorl::test::Curve(layer, a, b));
    rgn->AddBorderLine(quorl::test::Curve(layer, b, c));
    rgn->AddBorderLine(quorl::test::Curve(layer, c, a));
    auto* text = new LTextBlock;
    text->m_strText = "HH";
    text->m_lfFont.lfHeight = -20;
    text->m_crText = RGB(0, 0, 0);
    text->m_rcBound = LRect(10, 10, 10, 10);
    text->AdjBound();
    layer.m_aTextBlocks.Add(text);
    layer.DrawOpenGL(CPoint(0, 0), 1, nullptr, 3, nullptr);
    int dark = 0;
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 60; ++x) dark += GetRValue(GetPixel(dc, x, y)) < 100;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(GetPixel(dc, 30, 8), RGB(255, 255, 255));  // the region is not drawn
  }
  OpenGLClose(window);
  DestroyWindow(window);
}

}  // namespace
