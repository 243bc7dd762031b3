// The scene on a cairo context: layers as groups, piece outlines as
// lines, arcs and Beziers, fills of the first dye, free curves, text.
#include <quorl/pattern_export/vector_draw_p.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/dye_image_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/text_decode_p.h>
#include <quorl/platform/text_engine_p.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quorl::detail {
namespace {

constexpr double kBoldWeight = 600;  // LOGFONT weights from here on are bold

// cairo_save / cairo_restore around a scope.
class SavedState {
 public:
  explicit SavedState(cairo_t* cr) : m_cr(cr) { cairo_save(cr); }
  ~SavedState() { cairo_restore(m_cr); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  cairo_t* m_cr;
};

void set_colour(cairo_t* cr, COLORREF c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0,
                        alpha);
}

void add_segment(cairo_t* cr, const PathSegment& s) {
  switch (s.kind) {
    case PathSegment::Kind::kLine:
      cairo_line_to(cr, s.to.x, s.to.y);
      return;
    case PathSegment::Kind::kBezier:
      cairo_curve_to(cr, s.handle1.x, s.handle1.y, s.handle2.x, s.handle2.y, s.to.x, s.to.y);
      return;
    case PathSegment::Kind::kArc:
      if (s.sweep > 0)
        cairo_arc(cr, s.centre.x, s.centre.y, s.radius, s.startAngle, s.startAngle + s.sweep);
      else
        cairo_arc_negative(cr, s.centre.x, s.centre.y, s.radius, s.startAngle,
                           s.startAngle + s.sweep);
      return;
  }
}

void add_outline(cairo_t* cr, const std::vector<PathSegment>& outline) {
  cairo_new_path(cr);
  cairo_move_to(cr, outline.front().from.x, outline.front().from.y);
  for (const PathSegment& s : outline) add_segment(cr, s);
  cairo_close_path(cr);
}

// The dye's pattern as a cairo source laid on the drawing as region
// rendering lays it on fabric: a tile spans the pattern's size times the
// dye's zoom (one tile stretched over the region where the zoom gives no
// span), from the region's centre moved by the dye's origin and offset,
// turned by the dye's angle, its rows running up the drawing from there.
PatternPtr pattern_source(LRgn& region, const LDye& dye) {
  std::vector<BYTE> rgba;
  if (!DyeRgbaImage(dye, rgba)) return nullptr;
  const int w = dye.m_szPattern.cx, h = dye.m_szPattern.cy;
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const BYTE* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const uint32_t a = p[3];
      // cairo's pixels carry premultiplied alpha.
      row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(image.get());

  const LRect box = region.GetBoundBox();
  const double originX =
      dye.m_ptOrigin.x - static_cast<LONG>(dye.m_ptOffset.x * dye.m_dZoomX) + region.m_ptCenter.x;
  const double originY =
      dye.m_ptOrigin.y - static_cast<LONG>(dye.m_ptOffset.y * dye.m_dZoomY) + region.m_ptCenter.y;
  double spanX = 0, spanY = 0;
  if (region.m_dwType == kRgnClosed || region.m_dwType == kRgnSurface) spanX = w * dye.m_dZoomX;
  if (region.m_dwType == kRgnClosed) spanY = h * dye.m_dZoomY;
  // Texture coordinates (s, t) at the box's top-left corner, and per unit
  // of drawing across and down before the turn.
  const double s0 = spanX != 0 ? (box.left - originX) / spanX : 0;
  const double t0 = spanY != 0 ? (originY - box.top) / spanY : 1;
  const double perX = 1 / (spanX != 0 ? spanX : std::max(box.Width(), 1e-9));
  const double perY = 1 / (spanY != 0 ? spanY : std::max(box.Height(), 1e-9));
  const double c = std::cos(dye.m_dExtra), sn = std::sin(dye.m_dExtra);
  // s = s0 + c dx - sn dy', t = t0 + sn dx + c dy', with dx = (x - left) perX
  // and dy' = (top - y) perY; the image's row v counts down from t = 0.
  cairo_matrix_t m;
  m.xx = w * c * perX;
  m.xy = w * sn * perY;
  m.yx = h * sn * perX;
  m.yy = -h * c * perY;
  m.x0 = w * (s0 - c * perX * box.left - sn * perY * box.top);
  m.y0 = h * (t0 - sn * perX * box.left + c * perY * box.top);
  PatternPtr pattern(cairo_pattern_create_for_surface(image.get()));
  cairo_pattern_set_matrix(pattern.get(), &m);
  cairo_pattern_set_extend(pattern.get(),
                           dye.m_bTileX || dye.m_bTileY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
  return pattern;
}

void fill_piece(cairo_t* cr, const Piece& piece, ExportFill fill) {
  const LDye* dye = FirstDye(*piece.region);
  if (fill == ExportFill::kNone || !dye) return;
  if (fill == ExportFill::kPattern && dye->m_bPattern) {
    if (PatternPtr pattern = pattern_source(*piece.region, *dye)) {
      cairo_set_source(cr, pattern.get());
      cairo_fill_preserve(cr);
      return;
    }
  }
  set_colour(cr, dye->m_crColor, std::clamp(1.0 - dye->m_dTransparency, 0.0, 1.0));
  cairo_fill_preserve(cr);
}

void draw_text(cairo_t* cr, const LTextBlock& block) {
  const LOGFONTA& lf = block.m_lfFont;
  const std::shared_ptr<const TextFont> font = ResolveFont(lf);
  const std::string family = font->FamilyName();
  cairo_select_font_face(
      cr, family.c_str(), lf.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      lf.lfWeight >= kBoldWeight ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // A negative height is the character height, the em; a positive one the
  // cell, ascent and descent together. The layout of the lines follows the
  // library's own font metrics, as its text drawing does.
  double size = lf.lfHeight < 0 ? -static_cast<double>(lf.lfHeight) : font->LineHeight();
  if (lf.lfHeight >= 0) {
    cairo_set_font_size(cr, 1.0);
    cairo_font_extents_t unit;
    cairo_font_extents(cr, &unit);
    if (unit.ascent + unit.descent > 0) size /= unit.ascent + unit.descent;
  }
  cairo_set_font_size(cr, size);
  set_colour(cr, block.m_crText);
  const std::string text = DecodeToUtf8(block.m_strText.GetString(), block.m_strText.GetLength());
  double y = std::trunc(block.m_rcBound.top) + font->Ascent();
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    cairo_move_to(cr, std::trunc(block.m_rcBound.left), y);
    cairo_show_text(cr, text.substr(at, end - at).c_str());
    y += font->LineHeight();
    at = end + 1;
  }
}

}  // namespace

cairo_status_t AppendToBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<BYTE>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void DrawScene(cairo_t* cr, const Scene& scene, const ExportOptions& options) {
  const double lineWidth = kOutlineWidthMm / scene.mmPerUnit;
  for (const SceneLayer& layer : scene.layers) {
    cairo_push_group(cr);
    {
      SavedState state(cr);
      cairo_set_line_width(cr, lineWidth);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      for (const Piece& piece : layer.pieces) {
        add_outline(cr, piece.outline);
        fill_piece(cr, piece, options.fill);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
      }
      for (const LCurve* c : layer.freeCurves) {
        const PathSegment s = CurveSegment(*c, *c->m_pStart, *c->m_pEnd);
        cairo_new_path(cr);
        cairo_move_to(cr, s.from.x, s.from.y);
        add_segment(cr, s);
        set_colour(cr, c->m_crColor);
        cairo_stroke(cr);
      }
      for (const LTextBlock* b : layer.texts) draw_text(cr, *b);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
}

void DrawLabel(cairo_t* cr, const std::string& text, double x, double y, double size) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

bool FinishSurface(cairo_surface_t* surface, std::string& error) {
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = std::string("cairo could not write the file: ") + cairo_status_to_string(status);
  return false;
}

}  // namespace quorl::detail
