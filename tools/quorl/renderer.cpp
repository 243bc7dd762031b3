// Rendering a design: tile by tile over a white page, each layer composed
// over the ones before it as LLayer::DrawOpenGL composes, text blocks
// last, the rows streamed into the PNG.
#include "renderer.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/gl/opengl.h>
#include <quorl/gl/tiled_render.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/png.h>
#include <quorl/platform/window.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

SIZE TileFor(const RenderOptions& options) {
  return SIZE{std::min(options.width, kTileWidth), std::min(options.height, kTileHeight)};
}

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

LRect DrawingBounds(quorl::Design& design) {
  LRect box;
  bool any = false;
  for (auto& layer : design.Layers()) {
    for (int i = 0; i < layer->m_aPoints.GetSize(); ++i)
      if (const LPoint* p = layer->m_aPoints[i]) Include(box, any, p->x, p->y, p->x, p->y);
    for (int i = 0; i < layer->m_aTextBlocks.GetSize(); ++i)
      if (const LTextBlock* b = layer->m_aTextBlocks[i])
        Include(box, any, b->m_rcBound.left, b->m_rcBound.top, b->m_rcBound.right,
                b->m_rcBound.bottom);
  }
  return box;
}

bool RenderToPng(quorl::Design& design, const RenderOptions& options, const std::string& path,
                 std::string& error, const RenderProgressFn& progress) {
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
  quorl::TiledPicture picture;
  picture.width = options.width;
  picture.height = options.height;
  picture.scale = scale;
  picture.origin = origin;
  picture.flags = (options.regions ? kDrawRegions : 0) | (options.curves ? kDrawCurves : 0);
  std::vector<LLayer*> layers;
  for (auto& layer : design.Layers()) layers.push_back(layer.get());

  quorl::PngRowWriter png;
  std::string why;
  if (!png.Open(path.c_str(), options.width, options.height, &why))
    return error = "cannot write " + path + ": " + why, false;
  bool rowsLost = false;
  const auto rows = [&](const BYTE* bits, int stride, int, int count) {
    rowsLost = !png.WriteRows(bits, stride, count);
    return !rowsLost;
  };
  const auto told = [&](int done, int total) {
    if (progress) progress(static_cast<double>(done) / total);
    return true;
  };
  // An unfinished picture never takes the path's name; finishing tells why
  // rows could not be written.
  if (!quorl::RenderTiled(layers.data(), static_cast<int>(layers.size()), picture, rows, told) &&
      !rowsLost)
    return error = "no memory or OpenGL context for the tiles", false;
  if (!png.Finish(&why)) return error = "cannot write " + path + ": " + why, false;
  return true;
}

}  // namespace quorl::cli
