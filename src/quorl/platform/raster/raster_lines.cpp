// Lines: one-pixel lines by Bresenham's rule with exact clipping, dash
// patterns, and wide lines as unions of polygons.
#include <quorl/platform/raster/raster_p.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorl::detail {

namespace {

using i64 = std::int64_t;

i64 ceil_div(i64 n, i64 d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// Bresenham's line from (x0, y0) towards (x1, y1), its last pixel left
// out: pixel i, 0 <= i < L (L the longer of |dx| and |dy|), lies i steps
// along the major axis and round(i * minor / L) steps along the minor one,
// halves rounded away from the start. Only the pixels inside box are
// visited; the first visible one is found by solving for i, so a line
// from far outside costs only its visible part. plot(x, y, i).
template <class Plot>
void walk_line(int x0, int y0, int x1, int y1, const RECT& box, Plot&& plot) {
  const i64 dx = i64{x1} - x0, dy = i64{y1} - y0;
  const i64 adx = std::llabs(dx), ady = std::llabs(dy);
  const bool x_major = adx >= ady;
  const i64 len = x_major ? adx : ady;
  if (len == 0) return;
  const i64 minor = x_major ? ady : adx;
  const i64 s_major = (x_major ? dx : dy) > 0 ? 1 : -1;
  const i64 s_minor = (x_major ? dy : dx) >= 0 ? 1 : -1;
  const i64 major0 = x_major ? x0 : y0, minor0 = x_major ? y0 : x0;
  const i64 major_lo = x_major ? box.left : box.top;
  const i64 major_hi = (x_major ? box.right : box.bottom) - 1;
  const i64 minor_lo = x_major ? box.top : box.left;
  const i64 minor_hi = (x_major ? box.bottom : box.right) - 1;

  i64 i_lo = 0, i_hi = len - 1;
  if (s_major > 0) {
    i_lo = std::max(i_lo, major_lo - major0);
    i_hi = std::min(i_hi, major_hi - major0);
  } else {
    i_lo = std::max(i_lo, major0 - major_hi);
    i_hi = std::min(i_hi, major0 - major_lo);
  }
  // The minor step k(i) = floor((2 i minor + len) / (2 len)) must stay in
  // [k_lo, k_hi].
  const i64 k_lo = s_minor > 0 ? minor_lo - minor0 : minor0 - minor_hi;
  const i64 k_hi = s_minor > 0 ? minor_hi - minor0 : minor0 - minor_lo;
  if (minor == 0) {
    if (k_lo > 0 || k_hi < 0) return;
  } else {
    i_lo = std::max(i_lo, ceil_div(2 * len * k_lo - len, 2 * minor));
    i_hi = std::min(i_hi, ceil_div(2 * len * (k_hi + 1) - len, 2 * minor) - 1);
  }
  if (i_lo > i_hi) return;

  const i64 num = 2 * i_lo * minor + len;
  i64 k = num / (2 * len), rem = num % (2 * len);
  for (i64 i = i_lo; i <= i_hi; ++i) {
    const int a = static_cast<int>(major0 + s_major * i);
    const int b = static_cast<int>(minor0 + s_minor * k);
    if (x_major)
      plot(a, b, i);
    else
      plot(b, a, i);
    rem += 2 * minor;
    if (rem >= 2 * len) {
      rem -= 2 * len;
      ++k;
    }
  }
}

double signed_area(const FixPoint* p, int n) {
  double a = 0;
  for (int i = 0; i < n; ++i) {
    const FixPoint& u = p[i];
    const FixPoint& v = p[(i + 1) % n];
    a += static_cast<double>(u.x) * static_cast<double>(v.y) -
         static_cast<double>(v.x) * static_cast<double>(u.y);
  }
  return a;
}

// Appends a polygon turned so that every part of a stroke winds the same
// way: under the winding rule their union is then filled once.
void add_oriented(PolygonSet& set, const FixPoint* p, int n) {
  const size_t start = set.points.size();
  set.points.insert(set.points.end(), p, p + n);
  if (signed_area(p, n) < 0) std::reverse(set.points.begin() + start, set.points.end());
  set.counts.push_back(n);
}

void add_disc(PolygonSet& set, double cx, double cy, double r) {
  const int sides = std::clamp(static_cast<int>(std::ceil(r * 3)), 8, 64);
  std::vector<FixPoint> ring;
  ring.reserve(sides);
  for (int i = 0; i < sides; ++i) {
    const double t = kFullTurn * i / sides;
    ring.push_back(FixOf(cx + r * std::cos(t), cy + r * std::sin(t)));
  }
  add_oriented(set, ring.data(), sides);
}

}  // namespace

void LinePainter::Segment(POINT a, POINT b) {
  const i64 len = std::max(std::llabs(i64{b.x} - a.x), std::llabs(i64{b.y} - a.y));
  const Region& clip = m_target.clip;
  const Surface& s = m_target.surface;
  const bool dashed = m_dash.on > 0;
  if (len > 0 && !clip.IsEmpty()) {
    if (!dashed && m_target.rect_clip && m_pen.k == 0) {
      // A copy needs no read of the destination.
      const std::uint32_t color = m_pen.a;
      walk_line(a.x, a.y, b.x, b.y, clip.Bounds(),
                [&s, color](int x, int y, i64) { s.Row(y)[x] = color; });
    } else if (!dashed && m_target.rect_clip) {
      const PixelOp op = m_pen;
      walk_line(a.x, a.y, b.x, b.y, clip.Bounds(), [&s, op](int x, int y, i64) {
        std::uint32_t* p = s.Row(y) + x;
        *p = op.Apply(*p);
      });
    } else {
      const i64 phase = dashed ? *m_phase : 0;
      const i64 period = m_dash.on + m_dash.off;
      walk_line(a.x, a.y, b.x, b.y, clip.Bounds(), [&](int x, int y, i64 i) {
        if (!m_target.rect_clip && !clip.Contains(x, y)) return;
        const PixelOp* op = &m_pen;
        if (dashed && (phase + i) % period >= m_dash.on) {
          op = m_gap;
          if (!op) return;
        }
        std::uint32_t* p = s.Row(y) + x;
        *p = op->Apply(*p);
      });
    }
  }
  if (dashed) *m_phase = static_cast<int>((*m_phase + len) % (m_dash.on + m_dash.off));
}

void LinePainter::Polyline(const POINT* pts, int n, bool closed) {
  for (int i = 0; i + 1 < n; ++i) Segment(pts[i], pts[i + 1]);
  if (closed && n > 1) Segment(pts[n - 1], pts[0]);
}

void StrokeWide(const RasterTarget& target, PixelOp op, const POINT* pts, int n, bool closed,
                double width) {
  if (n <= 0 || target.clip.IsEmpty()) return;
  const double r = width / 2;
  // A one-pixel line runs through pixel centres, which lie half a pixel
  // right of and below the device point.
  auto centre = [](const POINT& p) { return DPoint{p.x + 0.5, p.y + 0.5}; };
  PolygonSet set;
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const DPoint p = centre(pts[i]), q = centre(pts[(i + 1) % n]);
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    if (len == 0) continue;
    const double nx = -dy / len * r, ny = dx / len * r;
    const FixPoint quad[4] = {FixOf(p.x + nx, p.y + ny), FixOf(q.x + nx, q.y + ny),
                              FixOf(q.x - nx, q.y - ny), FixOf(p.x - nx, p.y - ny)};
    add_oriented(set, quad, 4);
  }
  for (int i = 0; i < n; ++i) {
    const DPoint p = centre(pts[i]);
    add_disc(set, p.x, p.y, r);
  }
  const RECT& box = target.clip.Bounds();
  SpanPainter painter(target, op);
  ScanPolygons(set, FillRule::kWinding, box.top, box.bottom, painter);
}

}  // namespace quorl::detail
