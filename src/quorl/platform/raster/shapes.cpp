// The drawing calls: lines, Beziers, polygons, rectangles, ellipses, arcs,
// FillRect and single pixels, with the selected pen and brush. While a
// path is open they add figures to it instead.
#include <quorl/platform/raster/dc_p.h>

#include <algorithm>
#include <climits>
#include <cmath>

using quorl::detail::ArcBetweenRays;
using quorl::detail::ArcBeziers;
using quorl::detail::BrushObject;
using quorl::detail::ColorOfPixel;
using quorl::detail::DashPattern;
using quorl::detail::DeviceContext;
using quorl::detail::DPoint;
using quorl::detail::EllipseArc;
using quorl::detail::FillRule;
using quorl::detail::Find;
using quorl::detail::FindDC;
using quorl::detail::FlattenArc;
using quorl::detail::FlattenCubic;
using quorl::detail::kColorBits;
using quorl::detail::kFullTurn;
using quorl::detail::LinePainter;
using quorl::detail::PenObject;
using quorl::detail::PixelOfColor;
using quorl::detail::PixelOp;
using quorl::detail::PolygonSet;
using quorl::detail::RasterTarget;
using quorl::detail::ScanPolygons;
using quorl::detail::SpanPainter;

namespace {

// Cosmetic dash patterns, in pixels of pen and gap.
constexpr DashPattern kDotPattern{3, 3};
constexpr DashPattern kDashPattern{18, 6};

struct PenShape {
  bool visible = false;
  double width = 1;  // device pixels; 1 is the cosmetic one-pixel pen
  DashPattern dash;
};

PenShape pen_shape(const DeviceContext& dc) {
  const PenObject* pen = dc.state.pen.get();
  PenShape s;
  if (pen->style == PS_NULL) return s;
  s.visible = true;
  if (pen->width > 0)
    s.width = std::max(1.0, std::floor(pen->width * std::fabs(dc.ScaleX()) + 0.5));
  if (s.width <= 1) {
    s.width = 1;
    if (pen->style == PS_DOT) s.dash = kDotPattern;
    if (pen->style == PS_DASH) s.dash = kDashPattern;
  }
  return s;
}

PixelOp pen_op(const DeviceContext& dc) {
  return PixelOp::FromRop2(dc.state.rop2, dc.state.pen.get()->color);
}

bool brush_op(const DeviceContext& dc, PixelOp* op) {
  const BrushObject* brush = dc.state.brush.get();
  if (brush->style == BS_NULL) return false;
  *op = PixelOp::FromRop2(dc.state.rop2, brush->color);
  return true;
}

// Strokes device points with the DC's pen.
void stroke(DeviceContext& dc, const POINT* pts, int n, bool closed) {
  const PenShape pen = pen_shape(dc);
  if (!pen.visible || n <= 0) return;
  const RasterTarget& target = dc.Target();
  if (pen.width > 1) {
    StrokeWide(target, pen_op(dc), pts, n, closed, pen.width);
    return;
  }
  const PixelOp gap = PixelOp::FromRop2(dc.state.rop2, dc.state.bk_color);
  LinePainter painter(target, pen_op(dc), dc.state.bk_mode == OPAQUE ? &gap : nullptr, pen.dash,
                      &dc.dash_phase);
  painter.Polyline(pts, n, closed);
}

std::vector<POINT> to_device(const DeviceContext& dc, const POINT* pts, int n) {
  std::vector<POINT> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out[i] = dc.ToDevice(pts[i]);
  return out;
}

// A box from two logical corners, as device pixels [left, right) x [top, bottom).
RECT device_box(const DeviceContext& dc, int l, int t, int r, int b) {
  const POINT a = dc.ToDevice(l, t), c = dc.ToDevice(r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

DPoint to_d(POINT p) { return DPoint{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Appends the flattened Beziers from `from` through ctrl (3 points each).
void flatten_beziers(POINT from, const POINT* ctrl, int n, std::vector<POINT>& out) {
  for (int i = 0; i + 2 < n; i += 3) {
    const DPoint p[4] = {to_d(from), to_d(ctrl[i]), to_d(ctrl[i + 1]), to_d(ctrl[i + 2])};
    FlattenCubic(p, out);
    from = ctrl[i + 2];
  }
}

std::vector<POINT> to_points(const std::vector<DPoint>& ds) {
  std::vector<POINT> out;
  out.reserve(ds.size());
  for (const DPoint& d : ds) out.push_back(RoundPoint(d));
  return out;
}

// The first pixel whose centre lies at or right of v, on the pixel-index
// scale on which pixel x's centre is x.
int first_pixel_from(double v) { return static_cast<int>(std::ceil(v)); }

// Paints the band of rows [top, bottom) of a shape given as its outer
// extent and an inner hole: the ring with the pen, the hole with the brush.
struct RingPainter {
  const RasterTarget& target;
  const PixelOp* pen;    // null: no pen
  const PixelOp* brush;  // null: no brush

  void Row(int y, int outer0, int outer1, int inner0, int inner1) const {
    if (outer0 >= outer1) return;
    if (inner0 >= inner1) {
      if (pen)
        SpanPainter(target, *pen).Span(y, outer0, outer1);
      else if (brush)
        SpanPainter(target, *brush).Span(y, outer0, outer1);
      return;
    }
    if (pen) {
      SpanPainter p(target, *pen);
      p.Span(y, outer0, inner0);
      p.Span(y, inner1, outer1);
    } else if (brush) {
      SpanPainter(target, *brush).Span(y, outer0, inner0);
      SpanPainter(target, *brush).Span(y, inner1, outer1);
    }
    if (brush) SpanPainter(target, *brush).Span(y, inner0, inner1);
  }
};

// The rows of a one-pixel ellipse outline in the box [l, r) x [t, b):
// each pixel row or column nearest to the curve through the centres of
// the box's outermost pixels, so the outline touches all four sides and
// has no gaps; the interior lies between its left and right runs. Only
// the upper left quarter is computed, the rest mirrors it, and only the
// rows and columns that can show within `visible`, so a huge ellipse
// costs what shows of it.
void thin_ellipse(const RECT& box, const RECT& visible, const RingPainter& painter) {
  const int l = box.left, t = box.top;
  const int w = box.right - box.left, h = box.bottom - box.top;
  const double a = (w - 1) / 2.0, b = (h - 1) / 2.0, cx = l + a, cy = t + b;
  const int rows = (h - 1) / 2 + 1, cols = (w - 1) / 2 + 1;
  const long long mirror_x = static_cast<long long>(box.left) + box.right - 1;
  const long long mirror_y = static_cast<long long>(box.top) + box.bottom - 1;
  struct Range {
    int lo, hi;
    bool Has(int v) const { return v >= lo && v < hi; }
  };
  auto range = [](long long lo, long long hi, int n) {
    return Range{static_cast<int>(std::clamp(lo, 0LL, static_cast<long long>(n))),
                 static_cast<int>(std::clamp(hi, 0LL, static_cast<long long>(n)))};
  };
  // Upper row j shows at t + j and, mirrored, at mirror_y - t - j; column
  // i at l + i and mirror_x - l - i.
  const Range row_ranges[2] = {
      range(visible.top - t, visible.bottom - t, rows),
      range(mirror_y - visible.bottom + 1 - t, mirror_y - visible.top + 1 - t, rows)};
  const Range col_ranges[2] = {
      range(visible.left - l, visible.right - l, cols),
      range(mirror_x - visible.right + 1 - l, mirror_x - visible.left + 1 - l, cols)};
  std::vector<int> lo[2], hi[2];
  for (int k = 0; k < 2; ++k) {
    lo[k].assign(static_cast<size_t>(std::max(0, row_ranges[k].hi - row_ranges[k].lo)), INT_MAX);
    hi[k].assign(lo[k].size(), INT_MIN);
  }
  auto add = [&](int j, int x) {
    for (int k = 0; k < 2; ++k) {
      if (!row_ranges[k].Has(j)) continue;
      const size_t at = static_cast<size_t>(j - row_ranges[k].lo);
      lo[k][at] = std::min(lo[k][at], x);
      hi[k][at] = std::max(hi[k][at], x);
    }
  };
  auto round_half_up = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  for (const Range& r : row_ranges)
    for (int j = r.lo; j < r.hi; ++j) {
      const double q = b > 0 ? (cy - (t + j)) / b : 0;
      const int x = round_half_up(cx - a * std::sqrt(std::max(0.0, 1 - q * q)));
      add(j, std::min(x, l + cols - 1));
    }
  for (const Range& r : col_ranges)
    for (int i = r.lo; i < r.hi; ++i) {
      const double q = a > 0 ? (cx - (l + i)) / a : 0;
      const int y = round_half_up(cy - b * std::sqrt(std::max(0.0, 1 - q * q)));
      add(std::clamp(y - t, 0, rows - 1), l + i);
    }
  for (int k = 0; k < 2; ++k)
    for (int j = row_ranges[k].lo; j < row_ranges[k].hi; ++j) {
      const size_t at = static_cast<size_t>(j - row_ranges[k].lo);
      const int y = k == 0 ? t + j : static_cast<int>(mirror_y - t - j);
      if (k == 1 && y == t + j) continue;  // the middle row mirrors onto itself
      const int run_lo = lo[k][at], run_hi = hi[k][at];
      painter.Row(y, run_lo, static_cast<int>(mirror_x - run_lo + 1), run_hi + 1,
                  static_cast<int>(mirror_x - run_hi));
    }
}

// The pixels whose centres lie within the ellipse (cx, cy, rx, ry), on the
// pixel-index scale, for row y: [*x0, *x1); inclusive or strictly inside.
bool ellipse_span(double cx, double cy, double rx, double ry, int y, bool strict, int* x0,
                  int* x1) {
  if (rx <= 0 || ry <= 0) return false;
  const double q = (y - cy) / ry;
  if (q * q > 1 || (strict && q * q >= 1)) return false;
  const double hw = rx * std::sqrt(1 - q * q);
  if (strict) {
    *x0 = static_cast<int>(std::floor(cx - hw)) + 1;
    *x1 = static_cast<int>(std::ceil(cx + hw));
  } else {
    *x0 = first_pixel_from(cx - hw);
    *x1 = static_cast<int>(std::floor(cx + hw)) + 1;
  }
  return *x0 < *x1;
}

// A ring of pen width `width` centred on the ellipse through the box's
// outermost pixel centres, the brush inside it.
void wide_ellipse(const RECT& box, const RECT& visible, double width, const RingPainter& painter) {
  const double a = (box.right - box.left - 1) / 2.0, b = (box.bottom - box.top - 1) / 2.0;
  const double cx = box.left + a, cy = box.top + b, half = width / 2;
  const int top = std::max<int>(visible.top, first_pixel_from(cy - b - half));
  const int bottom = std::min<int>(visible.bottom, static_cast<int>(std::floor(cy + b + half)) + 1);
  for (int y = top; y < bottom; ++y) {
    int o0 = 0, o1 = 0, i0 = 0, i1 = 0;
    if (!ellipse_span(cx, cy, a + half, b + half, y, false, &o0, &o1)) continue;
    if (!ellipse_span(cx, cy, a - half, b - half, y, true, &i0, &i1)) i0 = i1 = 0;
    painter.Row(y, o0, o1, i0, i1);
  }
}

// The ellipse of a box in path geometry: through the box's edges.
EllipseArc path_ellipse(const RECT& box, double start, double sweep) {
  return EllipseArc{(box.left + box.right) / 2.0,
                    (box.top + box.bottom) / 2.0,
                    (box.right - box.left) / 2.0,
                    (box.bottom - box.top) / 2.0,
                    start,
                    sweep};
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->ToLogical(dc->state.position);
  dc->state.position = dc->ToDevice(x, y);
  dc->dash_phase = 0;
  if (dc->Recording()) dc->path.MoveTo(dc->state.position);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !p) return FALSE;
  *p = dc->ToLogical(dc->state.position);
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  const POINT to = dc->ToDevice(x, y);
  if (dc->Recording()) {
    dc->path.LineTo(dc->state.position, to);
  } else {
    const POINT seg[2] = {dc->state.position, to};
    stroke(*dc, seg, 2, false);
  }
  dc->state.position = to;
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  const std::vector<POINT> d = to_device(*dc, pts, n);
  if (dc->Recording()) {
    dc->path.MoveTo(d[0]);
    for (int i = 1; i < n; ++i) dc->path.LineTo(d[i - 1], d[i]);
    return TRUE;
  }
  dc->dash_phase = 0;
  stroke(*dc, d.data(), n, false);
  return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !pts || n < 1 || n > INT_MAX || (n - 1) % 3 != 0) return FALSE;
  const std::vector<POINT> d = to_device(*dc, pts, static_cast<int>(n));
  if (dc->Recording()) {
    dc->path.MoveTo(d[0]);
    dc->path.BezierTo(d[0], d.data() + 1, static_cast<int>(n) - 1);
    return TRUE;
  }
  std::vector<POINT> line{d[0]};
  flatten_beziers(d[0], d.data() + 1, static_cast<int>(n) - 1, line);
  dc->dash_phase = 0;
  stroke(*dc, line.data(), static_cast<int>(line.size()), false);
  return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !pts || n > INT_MAX || n % 3 != 0) return FALSE;
  if (n == 0) return TRUE;
  const std::vector<POINT> d = to_device(*dc, pts, static_cast<int>(n));
  const POINT from = dc->state.position;
  if (dc->Recording()) {
    dc->path.BezierTo(from, d.data(), static_cast<int>(n));
  } else {
    std::vector<POINT> line{from};
    flatten_beziers(from, d.data(), static_cast<int>(n), line);
    stroke(*dc, line.data(), static_cast<int>(line.size()), false);
  }
  dc->state.position = d.back();
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  const std::vector<POINT> d = to_device(*dc, pts, n);
  if (dc->Recording()) {
    dc->path.AddFigure(d.data(), n, false);
    return TRUE;
  }
  PixelOp fill;
  if (brush_op(*dc, &fill)) {
    PolygonSet set;
    set.Add(d.data(), n);
    const RasterTarget& target = dc->Target();
    SpanPainter painter(target, fill);
    const RECT& box = target.clip.Bounds();
    ScanPolygons(set,
                 dc->state.poly_fill_mode == WINDING ? FillRule::kWinding : FillRule::kAlternate,
                 box.top, box.bottom, painter);
  }
  dc->dash_phase = 0;
  stroke(*dc, d.data(), n, true);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  const RECT box = device_box(*dc, left, top, right, bottom);
  if (dc->Recording()) {
    const POINT corners[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    dc->path.AddFigure(corners, 4, false);
    return TRUE;
  }
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return TRUE;
  const RasterTarget& target = dc->Target();
  PixelOp fill, pen = pen_op(*dc);
  const bool has_brush = brush_op(*dc, &fill);
  const PenShape shape = pen_shape(*dc);
  if (shape.visible && shape.dash.on > 0 && w >= 2 && h >= 2) {
    // A dashed frame runs round the outermost pixels as one figure.
    if (has_brush) {
      SpanPainter painter(target, fill);
      const RECT& visible = target.clip.Bounds();
      for (int y = std::max<int>(box.top + 1, visible.top);
           y < std::min<int>(box.bottom - 1, visible.bottom); ++y)
        painter.Span(y, box.left + 1, box.right - 1);
    }
    const POINT corners[4] = {{box.left, box.top},
                              {box.right - 1, box.top},
                              {box.right - 1, box.bottom - 1},
                              {box.left, box.bottom - 1}};
    dc->dash_phase = 0;
    stroke(*dc, corners, 4, true);
    return TRUE;
  }
  // The pen runs through the centres of the outermost pixels, `width`
  // wide; the brush fills what it leaves inside, or the whole box when
  // there is no pen. On the pixel-index scale pixel x's centre is x.
  const double half = shape.visible ? shape.width / 2 : 0.5;
  auto outer = [half](int lo, int hi, int* a, int* b) {
    *a = static_cast<int>(std::ceil(lo - half));
    *b = static_cast<int>(std::ceil(hi - 1 + half));
  };
  auto inner = [half](int lo, int hi, int* a, int* b) {
    *a = static_cast<int>(std::floor(lo + half)) + 1;
    *b = static_cast<int>(std::ceil(hi - 1 - half));
  };
  int o_left, o_right, o_top, o_bottom, i_left, i_right, i_top, i_bottom;
  outer(box.left, box.right, &o_left, &o_right);
  outer(box.top, box.bottom, &o_top, &o_bottom);
  inner(box.left, box.right, &i_left, &i_right);
  inner(box.top, box.bottom, &i_top, &i_bottom);
  const RingPainter painter{target, shape.visible ? &pen : nullptr, has_brush ? &fill : nullptr};
  const RECT& visible = target.clip.Bounds();
  for (int y = std::max<int>(o_top, visible.top); y < std::min<int>(o_bottom, visible.bottom);
       ++y) {
    const bool inner_row = y >= i_top && y < i_bottom;
    painter.Row(y, o_left, o_right, inner_row ? i_left : 0, inner_row ? i_right : 0);
  }
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  const RECT box = device_box(*dc, left, top, right, bottom);
  if (dc->Recording()) {
    std::vector<DPoint> ds;
    ArcBeziers(path_ellipse(box, 0, kFullTurn), ds);
    const std::vector<POINT> pts = to_points(ds);
    dc->path.AddFigure(pts.data(), static_cast<int>(pts.size()), true);
    return TRUE;
  }
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  PixelOp fill, pen = pen_op(*dc);
  const bool has_brush = brush_op(*dc, &fill);
  const PenShape shape = pen_shape(*dc);
  const RasterTarget& target = dc->Target();
  if (target.clip.IsEmpty()) return TRUE;
  const RingPainter painter{target, shape.visible ? &pen : nullptr, has_brush ? &fill : nullptr};
  if (shape.width > 1)
    wide_ellipse(box, target.clip.Bounds(), shape.width, painter);
  else
    thin_ellipse(box, target.clip.Bounds(), painter);
  return TRUE;
}

namespace {

// Arc and ArcTo. A path gets the arc of the box's ellipse through the box's
// edges as Beziers; drawing uses the ellipse that Ellipse outlines.
BOOL arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye,
         bool connect) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  const RECT box = device_box(*dc, left, top, right, bottom);
  const POINT from = dc->ToDevice(xs, ys), to = dc->ToDevice(xe, ye);
  const bool clockwise = dc->state.arc_direction == AD_CLOCKWISE;
  POINT& position = dc->state.position;
  if (dc->Recording()) {
    const EllipseArc e = path_ellipse(box, 0, 0);
    std::vector<DPoint> ds;
    ArcBeziers(ArcBetweenRays(e.cx, e.cy, e.rx, e.ry, from, to, clockwise), ds);
    const std::vector<POINT> pts = to_points(ds);
    const int n = static_cast<int>(pts.size());
    if (connect) {
      dc->path.LineTo(position, pts[0]);
      dc->path.BezierTo(pts[0], pts.data() + 1, n - 1);
      position = pts.back();
    } else {
      dc->path.MoveTo(pts[0]);
      dc->path.BezierTo(pts[0], pts.data() + 1, n - 1);
    }
    return TRUE;
  }
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  const double a = (box.right - box.left - 1) / 2.0, b = (box.bottom - box.top - 1) / 2.0;
  const EllipseArc e = ArcBetweenRays(box.left + a, box.top + b, a, b, from, to, clockwise);
  std::vector<POINT> pts;
  if (connect) pts.push_back(position);
  FlattenArc(e, pts);
  if (connect) {
    stroke(*dc, pts.data(), static_cast<int>(pts.size()), false);
    position = pts.back();
    return TRUE;
  }
  const bool closed = std::fabs(e.sweep) >= kFullTurn && pts.size() > 1 &&
                      pts.front().x == pts.back().x && pts.front().y == pts.back().y;
  if (closed) pts.pop_back();
  dc->dash_phase = 0;
  stroke(*dc, pts.data(), static_cast<int>(pts.size()), closed);
  return TRUE;
}

}  // namespace

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return arc(hdc, left, top, right, bottom, xs, ys, xe, ye, false);
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return arc(hdc, left, top, right, bottom, xs, ys, xe, ye, true);
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DeviceContext* dc = FindDC(hdc);
  auto* b = Find<BrushObject>(brush, OBJ_BRUSH);
  if (!dc || !rc || !b) return 0;
  if (b->style == BS_NULL) return 1;
  const RECT box = device_box(*dc, rc->left, rc->top, rc->right, rc->bottom);
  const RasterTarget& target = dc->Target();
  SpanPainter painter(target, PixelOp::FromRop2(R2_COPYPEN, b->color));
  const RECT& visible = target.clip.Bounds();
  for (int y = std::max<int>(box.top, visible.top); y < std::min<int>(box.bottom, visible.bottom);
       ++y)
    painter.Span(y, box.left, box.right);
  return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToDevice(x, y);
  const RasterTarget& target = dc->Target();
  if (!target.clip.Contains(p.x, p.y)) return CLR_INVALID;
  target.surface.Row(p.y)[p.x] = PixelOfColor(color);
  return color & kColorBits;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToDevice(x, y);
  const RasterTarget& target = dc->Target();
  if (!target.clip.Contains(p.x, p.y)) return CLR_INVALID;
  return ColorOfPixel(target.surface.Row(p.y)[p.x]);
}
