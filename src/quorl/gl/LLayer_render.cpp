// LLayer's shaded rendering: the layer's regions and curves through the
// window's context, or through the memory bitmap's context composed over
// a device context's picture, with its text blocks drawn over the result.
#include <quorl/model/LLayer.h>

#include <quorl/geometry/device_units_p.h>
#include <quorl/gl/gl_context_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/model/host_p.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/window.h>
#include <quorl/surface/LEnviroment.h>

#include <quorl/gl/layer_render_p.h>
#include <quorl/gl/pattern_textures_p.h>
#include <quorl/gl/rgn_render_p.h>

#include <cmath>

namespace {

using quorl::detail::GlHandles;
using quorl::detail::TruncToLong;

// The drawing sits this far behind the viewer; its own depths span the
// projection's range around it.
constexpr double kSceneDepth = -500.0;
// Text blocks are laid out in thousandths of a drawing unit's pixels.
constexpr int kTextUnits = 1000;

constexpr UINT kDrawCurves = 1;
constexpr UINT kDrawRegions = 2;

// The host's environment, or the default lights for a host that has told
// none.
LEnviroment& environment() {
  if (LEnviroment* host = quorl::detail::Host().pEnviroment) return *host;
  static LEnviroment fallback;
  return fallback;
}

// Whether one of the module's contexts is current: without one there is
// nothing to render into (before OpenGLInit, after a failed one).
bool module_context_current() {
  const HGLRC current = wglGetCurrentContext();
  return current && (current == GlHandles().hRC || current == GlHandles().hMemRC);
}

int client_height() {
  RECT client{0, 0, 0, 0};
  GetClientRect(GlHandles().hWnd, &client);
  return client.bottom - client.top;
}

// The translation and scale from drawing units to the viewport's pixels:
// with a DC, pRect's top-left corner at the memory bitmap's pixel -shift
// (the top-left pixel when the shift is zero); else the drawing's origin
// at (ox, oy) of the window, from its top-left corner. y is turned over,
// as vertices are issued at (x, -y).
void load_drawing_transform(double ox, double oy, double dScale, const RECT* pRect, bool toDC,
                            POINT shift) {
  glLoadIdentity();
  if (toDC) {
    const RECT area = pRect ? *pRect : RECT{0, 0, 0, 0};
    glTranslated(-(area.left * dScale) - shift.x,
                 GetSystemMetrics(SM_CYSCREEN) + area.top * dScale + shift.y, kSceneDepth);
  } else {
    // The window's pixel grid: whole pixels, in doubles, where the far side
    // of the int range has room.
    glTranslated(TruncToLong(ox), client_height() - static_cast<double>(TruncToLong(oy)),
                 kSceneDepth);
  }
  glScaled(dScale, dScale, dScale);
}

void set_texture_filtering() {
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void set_blending() {
  glEnable(GL_BLEND);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Text blocks over the picture in the window, mapped as the layer is.
void draw_text_on_window(const LDB<LTextBlock>& blocks, double ox, double oy, double dScale) {
  const HDC hdc = GlHandles().hDC;
  if (!hdc || blocks.GetSize() == 0) return;
  const int extent = TruncToLong(kTextUnits * dScale);
  SaveDC(hdc);
  SetMapMode(hdc, MM_ISOTROPIC);
  SetWindowExtEx(hdc, kTextUnits, kTextUnits, nullptr);
  SetViewportExtEx(hdc, extent, extent, nullptr);
  SetViewportOrgEx(hdc, TruncToLong(ox), TruncToLong(oy), nullptr);
  SetWindowOrgEx(hdc, 0, 0, nullptr);
  for (int i = 0; i < blocks.GetSize(); ++i)
    if (blocks[i]) blocks[i]->Draw(hdc);
  RestoreDC(hdc, -1);
}

// Text blocks over the picture in pDC, from the viewport origin its owner
// set.
void draw_text_on_dc(const LDB<LTextBlock>& blocks, CDC* pDC, double dScale) {
  const int extent = TruncToLong(kTextUnits * dScale);
  pDC->SaveDC();
  pDC->SetMapMode(MM_ISOTROPIC);
  pDC->SetWindowExt(kTextUnits, kTextUnits);
  pDC->SetViewportExt(extent, extent);
  for (int i = 0; i < blocks.GetSize(); ++i)
    if (blocks[i]) blocks[i]->Draw(pDC);
  pDC->RestoreDC(-1);
}

enum class CopyDirection { kIntoMemory, kOutOfMemory };

// The screen-sized area from pDC's device origin, at 1:1, into or out of
// the memory bitmap.
void copy_screen_area(CDC* pDC, CopyDirection direction) {
  const HDC memory = GlHandles().hMemDC;
  if (!pDC || !memory) return;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  pDC->SaveDC();
  pDC->SetWindowOrg(0, 0);
  pDC->SetViewportOrg(0, 0);
  pDC->SetMapMode(MM_TEXT);
  pDC->SetWindowExt(1, 1);
  pDC->SetViewportExt(1, 1);
  if (direction == CopyDirection::kIntoMemory)
    StretchBlt(memory, 0, 0, cx, cy, pDC->GetSafeHdc(), 0, 0, cx, cy, SRCCOPY);
  else
    StretchBlt(pDC->GetSafeHdc(), 0, 0, cx, cy, memory, 0, 0, cx, cy, SRCCOPY);
  pDC->RestoreDC(-1);
}

// Makes the memory context current for rendering into pDC: straight on a
// target of the screen's size, else on the memory bitmap with the
// target's picture copied in. True when the frame must be copied back.
bool open_memory_context(LLayer& layer, CDC* pDC) {
  if (quorl::detail::SetOpenGLTargetDC(pDC->GetSafeHdc())) return false;
  copy_screen_area(pDC, CopyDirection::kIntoMemory);
  layer.SetOpenGLMemDC();
  return true;
}

}  // namespace

void LLayer::CopyOriginBits(CDC* pDC, RECT* /*pRect*/, double /*dScale*/) {
  copy_screen_area(pDC, CopyDirection::kIntoMemory);
}

void LLayer::CopyOpenGLRst(CDC* pDC, RECT* /*pRect*/, double /*dScale*/) {
  copy_screen_area(pDC, CopyDirection::kOutOfMemory);
}

void LLayer::DrawOpenGL(CPoint ptOrg, double dScale, RECT* pRect, UINT nFlags, CDC* pDC) {
  quorl::detail::DrawLayer(*this, ptOrg, dScale, pRect, nFlags, pDC, POINT{0, 0});
}

void quorl::detail::DrawLayer(LLayer& layer, CPoint ptOrg, double dScale, RECT* pRect, UINT nFlags,
                              CDC* pDC, POINT shift) {
  // A scale that is not a number places nothing.
  if (!std::isfinite(dScale)) return;
  const double ox = ptOrg.x + layer.m_ptOffset.x * dScale;
  const double oy = ptOrg.y + layer.m_ptOffset.y * dScale;
  // A target of the screen's size is itself the memory context's picture;
  // any other is copied into the memory bitmap and back.
  const bool throughMemory = pDC && open_memory_context(layer, pDC);
  if (!pDC) layer.SetOpenGLDC();

  if (module_context_current()) {
    // The colour buffer keeps the target's picture; OpenGL draws over it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    load_drawing_transform(ox, oy, dScale, pRect, pDC != nullptr, shift);
    set_texture_filtering();
    glEnable(GL_LIGHTING);
    environment().OpenEnviroment();
    set_blending();
    if (nFlags & kDrawRegions) {
      RenderFrame frame;
      for (int i = 0; i < layer.m_aRgns.GetSize(); ++i)
        if (layer.m_aRgns[i]) layer.m_aRgns[i]->DrawOpenGL(pRect, pDC == nullptr);
    }
    ForgetUnusedOutlines();
    ForgetUnusedPatterns();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_FLAT);
    glEnable(GL_LINE_STIPPLE);
    if (nFlags & kDrawCurves)
      for (int i = 0; i < layer.m_aCurves.GetSize(); ++i)
        if (layer.m_aCurves[i]) layer.m_aCurves[i]->DrawOpenGL();
    glShadeModel(GL_SMOOTH);
    glPopMatrix();
    glFlush();
  }

  if (pDC) {
    if (throughMemory) copy_screen_area(pDC, CopyDirection::kOutOfMemory);
    draw_text_on_dc(layer.m_aTextBlocks, pDC, dScale);
  } else {
    draw_text_on_window(layer.m_aTextBlocks, ox, oy, dScale);
  }
}

void LLayer::DrawRgnOpenGL(CPoint& ptOrg, double dScale, RECT* pRect, LRgn* pRgn, CDC* pDC) {
  if (!pRgn || !std::isfinite(dScale)) return;
  const double ox = ptOrg.x + m_ptOffset.x * dScale;
  const double oy = ptOrg.y + m_ptOffset.y * dScale;
  // Into a DC the region is composed over its present picture, as the
  // whole layer is; in the window it goes into the current context.
  const bool throughMemory = pDC && open_memory_context(*this, pDC);
  if (!module_context_current()) return;
  glClear(GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  load_drawing_transform(ox, oy, dScale, pRect, pDC != nullptr, POINT{0, 0});
  set_texture_filtering();
  glEnable(GL_LIGHTING);
  set_blending();
  {
    quorl::detail::RenderFrame frame;
    pRgn->DrawOpenGL(pRect, pDC == nullptr);
  }
  glPopMatrix();
  glFlush();
  if (throughMemory) CopyOpenGLRst(pDC, pRect, dScale);
}
