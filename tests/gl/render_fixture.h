// The module's OpenGL contexts on an off-screen window for the rendering
// tests: a lighting environment under which a lit plain colour shows its
// own value, small regions built from straight curves, and the pixels of
// the window or of a memory DC read back after rendering.
#pragma once

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/bitmap.h>
#include <quorl/gl/opengl.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/module/module.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/window.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>
#include <quorl/surface/LSurface.h>

#include <support/gdi_canvas.h>
#include <support/graph_support.h>
#include <support/pixels.h>
#include <support/recording_messages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace rendertest {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(220, 30, 40);
constexpr COLORREF kBlue = RGB(20, 40, 230);
// A rounded lit colour differs from the dye's by at most this much.
constexpr int kLitTolerance = 2;

// Fills hdc's client area (x0, y0) to (x1, y1) with c.
inline void FillDC(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c) {
  const RECT rc{x0, y0, x1, y1};
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

// The lighting of the tests: no ambient light and one white directional
// light falling along the view, so that a flat fabric facing the viewer
// shows its material's diffuse colour exactly.
inline void LightStraightOn(LEnviroment& env) {
  for (int i = 0; i < env.m_aLights.GetSize(); ++i) delete env.m_aLights[i];
  env.m_aLights.RemoveAll();
  env.m_bLighting = 1;
  env.m_crAmbient = RGB(0, 0, 0);
  auto* light = new LLight(GL_LIGHT0);
  light->m_crDiffuse = RGB(255, 255, 255);
  light->m_crSpecular = RGB(0, 0, 0);
  light->m_crAmbient = RGB(0, 0, 0);
  const float along[4] = {0, 0, 1, 0};
  for (int i = 0; i < 4; ++i) light->m_fPosition[i] = along[i];
  env.m_aLights.Add(light);
}

inline LDye& FirstDye(LRgn& rgn) { return *static_cast<LDye*>(rgn.m_pTexture->GetAt(0)); }

// A closed region of straight curves through pts (a ring of new nodes, so
// that adding the first curve pulls in the rest), built, with its first
// dye a plain colour.
inline LRgn* PolygonRegion(LLayer& layer, const std::vector<LPoint>& pts, COLORREF colour) {
  std::vector<LPoint*> nodes;
  for (const LPoint& p : pts) nodes.push_back(quorl::test::Node(layer, p.x, p.y));
  std::vector<LCurve*> sides;
  for (size_t i = 0; i < nodes.size(); ++i)
    sides.push_back(quorl::test::Curve(layer, nodes[i], nodes[(i + 1) % nodes.size()]));
  auto* rgn = new LRgn(&layer, kRgnClosed);
  rgn->AddBorderLine(sides[0]);
  rgn->Build();
  FirstDye(*rgn).m_crColor = colour;
  return rgn;
}

// Makes dye a pattern of w x h pixels, colour(x, y) with y from the top,
// and prepares its OpenGL image in the current context.
inline void PaintPattern(LDye& dye, int w, int h, const std::function<COLORREF(int, int)>& colour) {
  if (dye.m_hBits) GlobalFree(dye.m_hBits);
  const int rowBytes = AfxScanLineWidth(w);
  dye.m_hBits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(rowBytes) * h);
  auto* bits = static_cast<BYTE*>(GlobalLock(dye.m_hBits));
  for (int y = 0; y < h; ++y) {
    BYTE* row = bits + static_cast<size_t>(h - 1 - y) * rowBytes;  // rows bottom-up
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  GlobalUnlock(dye.m_hBits);
  dye.m_bPattern = 1;
  dye.m_szPattern = CSize(w, h);
  ASSERT_EQ(dye.PrepareOpenGLPattern(), 1);
}

// A text block of text in a font height pixels high, its top-left corner
// at (left, top), added to layer.
inline LTextBlock* AddTextBlock(LLayer& layer, const char* text, int height, COLORREF colour,
                                double left, double top) {
  auto* block = new LTextBlock;
  block->m_strText = text;
  block->m_lfFont.lfHeight = -height;
  block->m_crText = colour;
  block->m_rcBound = LRect(left, top, left, top);
  block->AdjBound();
  layer.m_aTextBlocks.Add(block);
  return block;
}

inline LRgn* SquareRegion(LLayer& layer, double x0, double y0, double x1, double y1, COLORREF c) {
  return PolygonRegion(layer, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c);
}

// The module's contexts on a window under a screen of another size (so
// that a mix-up of the two shows), the test lighting told to the library,
// a paper-white window. Fixtures that need more room override the sizes.
class RenderTest : public ::testing::Test {
 protected:
  virtual SIZE WindowSize() const { return {96, 80}; }
  virtual SIZE ScreenSize() const { return {120, 100}; }

  void SetUp() override {
    const SIZE screen = ScreenSize(), window = WindowSize();
    m_screenW = screen.cx, m_screenH = screen.cy, m_windowW = window.cx, m_windowH = window.cy;
    ASSERT_TRUE(quorl::SetScreenSize(m_screenW, m_screenH));
    m_window = quorl::CreateOffscreenWindow(m_windowW, m_windowH);
    ASSERT_NE(m_window, nullptr);
    m_dc = GetDC(m_window);
    FillDC(m_dc, 0, 0, m_windowW, m_windowH, kPaper);
    ASSERT_EQ(OpenGLInit(m_window, m_dc), 1) << "no OpenGL: is Mesa's EGL installed?";
    LightStraightOn(m_env);
    AfxTellDllEnviroment(&m_env);
  }

  void TearDown() override {
    for (auto& [rgn, surface] : m_surfaces) {
      // Letting go of the surface deletes it where the region owns its
      // surface; where it does not (yet), the test does.
      rgn->SetSurface(nullptr);
      if (LLayer::IsValidPtr(surface)) delete surface;
    }
    AfxTellDllEnviroment(nullptr);
    AfxTellDllBkgndLayer(nullptr);
    OpenGLClose(m_window);
    DestroyWindow(m_window);
    quorl::SetScreenSize(1920, 1080);
  }

  // The window's pixel at column x, row y from the top.
  Rgb WindowAt(int x, int y) const { return RgbOf(GetPixel(m_dc, x, y)); }

  void RenderWindow(LLayer& layer, UINT flags = 3, CPoint org = CPoint(0, 0), double scale = 1) {
    layer.DrawOpenGL(org, scale, nullptr, flags, nullptr);
  }

  // Renders into target through the memory bitmap, rect's top-left corner
  // at the target's top-left pixel.
  void RenderInto(Canvas& target, LLayer& layer, RECT rect, double scale = 1, UINT flags = 3) {
    CDC dc;
    dc.Attach(target.dc());
    layer.DrawOpenGL(CPoint(0, 0), scale, &rect, flags, &dc);
    dc.Detach();
  }

  // A surface of the given corners on rgn (Knot(0, 0) at topLeft), let go
  // of at the end of the test.
  LSurface* AttachSurface(LRgn* rgn, LPoint topLeft, LPoint bottomRight) {
    auto* s = new LSurface(rgn);
    s->Create(topLeft, LPoint(bottomRight.x, topLeft.y), LPoint(topLeft.x, bottomRight.y),
              bottomRight);
    s->SetDirty(1);
    m_surfaces.emplace_back(rgn, s);
    return s;
  }

  int m_windowW = 0, m_windowH = 0, m_screenW = 0, m_screenH = 0;
  std::vector<std::pair<LRgn*, LSurface*>> m_surfaces;
  HWND m_window = nullptr;
  HDC m_dc = nullptr;  // handed to OpenGLInit, released by OpenGLClose
  LEnviroment m_env;
  LLayer m_layer;
  RecordingMessages m_messages;
};

}  // namespace rendertest
