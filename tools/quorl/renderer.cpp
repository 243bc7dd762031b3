// Rendering a design: the picture is a white memory bitmap; each layer is
// composed over it with LLayer::DrawOpenGL, text blocks last.
#include "renderer.h"

#include "memory_canvas.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/gl/opengl.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/png.h>
#include <quorl/platform/window.h>

#include <algorithm>
#include <cmath>

namespace quorl::cli {
namespace {

using quorl::detail::TruncToLong;

constexpr double kFitMargin = 0.05;  // of the picture on every side
constexpr UINT kDrawCurves = 1, kDrawRegions = 2;

void Include(LRect& box, bool& any, double x0, double y0, double x1, double y1) {
  if (!any) {
    box = LRect(x0, y0, x1, y1);
    any = true;
    return;
  }
  box.left = std::min(box.left, x0);
  box.top = std::min(box.top, y0);
  box.right = std::max(box.right, x1);
  box.bottom = std::max(box.bottom, y1);
}

}  // namespace

GlSession::~GlSession() {
  if (m_open) OpenGLClose(nullptr);
  if (m_dc) DeleteDC(m_dc);
}

bool GlSession::Open(int width, int height) {
  if (!SetScreenSize(width, height)) return false;
  m_dc = CreateCompatibleDC(nullptr);
  m_open = m_dc && OpenGLInit(nullptr, m_dc) == 1;
  return m_open;
}

LRect DrawingBounds(quorl::design::Design& design) {
  LRect box;
  bool any = false;
  for (auto& layer : design.layers) {
    for (int i = 0; i < layer->m_aPoints.GetSize(); ++i)
      if (const LPoint* p = layer->m_aPoints[i]) Include(box, any, p->x, p->y, p->x, p->y);
    for (int i = 0; i < layer->m_aTextBlocks.GetSize(); ++i)
      if (const LTextBlock* b = layer->m_aTextBlocks[i])
        Include(box, any, b->m_rcBound.left, b->m_rcBound.top, b->m_rcBound.right, b->m_rcBound.bottom);
  }
  return box;
}

bool RenderToPng(quorl::design::Design& design, const RenderOptions& options, const std::string& path,
                 std::string& error) {
  design.TellModule();
  const LRect box = DrawingBounds(design);
  const double bw = std::max(box.right - box.left, 1.0), bh = std::max(box.bottom - box.top, 1.0);
  const double fit = std::min(options.width / bw, options.height / bh) * (1 - 2 * kFitMargin);
  const double scale = options.scale.value_or(fit);
  // A tiny scale or a drawing far out puts the picture's corners beyond the
  // int range: every place is computed in doubles and held within it.
  CPoint origin;
  if (options.origin) {
    origin = *options.origin;
  } else {
    origin.x = TruncToLong(std::round((box.left + box.right) / 2 - options.width / (2 * scale)));
    origin.y = TruncToLong(std::round((box.top + box.bottom) / 2 - options.height / (2 * scale)));
  }
  MemoryCanvas picture(options.width, options.height);
  if (!picture.ok()) return error = "no memory for a picture of that size", false;
  RECT rect{origin.x, origin.y, TruncToLong(origin.x + std::ceil(options.width / scale)),
            TruncToLong(origin.y + std::ceil(options.height / scale))};
  // Text blocks are drawn in the target's own mapping: its viewport origin
  // puts the rectangle's corner at the top-left pixel.
  SetViewportOrgEx(picture.dc(), TruncToLong(std::round(-(origin.x * scale))),
                   TruncToLong(std::round(-(origin.y * scale))), nullptr);
  const UINT flags = (options.regions ? kDrawRegions : 0) | (options.curves ? kDrawCurves : 0);
  CDC dc;
  dc.Attach(picture.dc());
  for (auto& layer : design.layers) layer->DrawOpenGL(CPoint(0, 0), scale, &rect, flags, &dc);
  dc.Detach();
  SetViewportOrgEx(picture.dc(), 0, 0, nullptr);
  if (!quorl::SaveDCAsPng(picture.dc(), path.c_str())) return error = "cannot write " + path, false;
  return true;
}

}  // namespace quorl::cli
