// Raster operations, clipped span painting and the polygon scan converter.
#include <quorl/platform/raster_p.h>

#include <algorithm>
#include <cmath>

namespace quorl::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr i64 kFixOne = i64{1} << kFixShift;
constexpr i64 kFixHalf = kFixOne / 2;

i64 floor_div(i128 n, i64 d) {  // d > 0
  i128 q = n / d;
  if (q * d > n) --q;
  return static_cast<i64>(q);
}

// The first pixel whose centre lies at or right of an edge's crossing with
// each row, stepped exactly from row to row: with N(y) the crossing's
// numerator over D, the pixel is ceil(N / D) and N grows by S per row.
struct Edge {
  int y_first;  // first row whose centre the edge spans
  int y_end;    // one past the last
  int dir;      // +1 downwards, -1 upwards (for the winding rule)
  i64 q, r;     // N = q * D + r, 0 <= r < D
  i64 step_q, step_r;
  i64 d;

  int X() const { return static_cast<int>(q + (r != 0)); }
  void Step() {
    q += step_q;
    r += step_r;
    if (r >= d) { r -= d; ++q; }
  }
};

// Row y's pixel centres lie at 256 y + 128: the first row whose centres
// lie at or below fix_y. An edge from y0 down to y1 spans the rows from
// that of y0 up to (not including) that of y1.
int first_row_centred_from(i64 fix_y) {
  return static_cast<int>(floor_div(fix_y - kFixHalf + kFixOne - 1, kFixOne));
}

bool make_edge(FixPoint a, FixPoint b, int clip_top, Edge* e) {
  e->dir = 1;
  if (a.y > b.y) { std::swap(a, b); e->dir = -1; }
  const int y_first = std::max(first_row_centred_from(a.y), clip_top);
  const int y_end = first_row_centred_from(b.y);
  if (y_first >= y_end) return false;
  const i64 dy = b.y - a.y, dx = b.x - a.x;
  e->y_first = y_first;
  e->y_end = y_end;
  e->d = kFixOne * dy;
  // Crossing at row y: X = a.x + (yc - a.y) dx / dy; the first pixel with
  // its centre at or right of X is ceil((X - 128) / 256).
  const i128 n = static_cast<i128>(a.x - kFixHalf) * dy +
                 static_cast<i128>(kFixOne * y_first + kFixHalf - a.y) * dx;
  e->q = floor_div(n, e->d);
  e->r = static_cast<i64>(n - static_cast<i128>(e->q) * e->d);
  const i64 s = kFixOne * dx;
  e->step_q = floor_div(s, e->d);
  e->step_r = s - e->step_q * e->d;
  return true;
}

struct Crossing {
  int x;
  int dir;
};

// Spans between crossings sorted by x, by the fill rule; touching spans join.
void spans_of_row(const std::vector<Crossing>& cs, FillRule rule, std::vector<int>& xs) {
  xs.clear();
  auto add = [&xs](int x0, int x1) {
    if (x0 >= x1) return;
    if (!xs.empty() && xs.back() >= x0) {
      xs.back() = std::max(xs.back(), x1);
      return;
    }
    xs.push_back(x0);
    xs.push_back(x1);
  };
  if (rule == FillRule::kAlternate) {
    for (size_t i = 0; i + 1 < cs.size(); i += 2) add(cs[i].x, cs[i + 1].x);
    return;
  }
  int winding = 0, start = 0;
  for (const Crossing& c : cs) {
    const int before = winding;
    winding += c.dir;
    if (before == 0 && winding != 0) start = c.x;
    else if (before != 0 && winding == 0) add(start, c.x);
  }
}

}  // namespace

PixelOp PixelOp::FromRop2(int rop2, COLORREF color) {
  // Bit (2 * pen + dst) of rop2 - 1 is the result for that pen and dst bit.
  const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  const std::uint32_t p = PixelOfColor(color);
  auto all = [](bool b) { return b ? kColorBits : 0u; };
  const std::uint32_t when_dst0 = (~p & all(table & 1)) | (p & all(table & 4));
  const std::uint32_t when_dst1 = (~p & all(table & 2)) | (p & all(table & 8));
  return PixelOp{when_dst0 & kColorBits, (when_dst0 ^ when_dst1) & kColorBits};
}

void ApplySpan(std::uint32_t* p, int n, PixelOp op) {
  if (op.k == 0) {
    std::fill_n(p, n, op.a);
    return;
  }
  for (int i = 0; i < n; ++i) p[i] = op.Apply(p[i]);
}

void SpanPainter::Span(int y, int x0, int x1) {
  const Region& clip = m_target.clip;
  const RECT& b = clip.Bounds();
  if (y < b.top || y >= b.bottom) return;
  std::uint32_t* row = m_target.surface.Row(y);
  if (m_target.rect_clip) {
    x0 = std::max<int>(x0, b.left);
    x1 = std::min<int>(x1, b.right);
    if (x0 < x1) ApplySpan(row + x0, x1 - x0, m_op);
    return;
  }
  int n = 0;
  const int* cs = clip.RowSpans(y, &n);
  for (int i = 0; i < n; i += 2) {
    const int a = std::max(x0, cs[i]), e = std::min(x1, cs[i + 1]);
    if (a < e) ApplySpan(row + a, e - a, m_op);
  }
}

void SpanPainter::Row(int y, const int* xs, int n) {
  for (int i = 0; i + 1 < n; i += 2) Span(y, xs[i], xs[i + 1]);
}

FixPoint FixOf(double x, double y) {
  const double limit = static_cast<double>(kMaxDeviceCoord);
  auto fix = [limit](double v) {
    if (!(v > -limit)) v = -limit;  // also NaN
    if (v > limit) v = limit;
    return static_cast<i64>(std::llround(v * kFixOne));
  };
  return FixPoint{fix(x), fix(y)};
}

void PolygonSet::Add(const POINT* pts, int n) {
  if (n <= 0) return;
  for (int i = 0; i < n; ++i)
    points.push_back(FixOf(POINT{ClampCoord(pts[i].x), ClampCoord(pts[i].y)}));
  counts.push_back(n);
}

bool PolygonSet::RowRange(int* top, int* bottom) const {
  if (points.empty()) return false;
  i64 lo = points[0].y, hi = points[0].y;
  for (const FixPoint& p : points) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  *top = first_row_centred_from(lo);
  *bottom = first_row_centred_from(hi);
  return *top < *bottom;
}

void ScanPolygons(const PolygonSet& polys, FillRule rule, int top, int bottom, SpanSink& sink) {
  std::vector<Edge> edges;
  size_t first = 0;
  for (int count : polys.counts) {
    for (int i = 0; i < count; ++i) {
      const FixPoint& a = polys.points[first + i];
      const FixPoint& b = polys.points[first + (i + 1) % count];
      Edge e;
      if (a.y != b.y && make_edge(a, b, top, &e) && e.y_first < bottom) edges.push_back(e);
    }
    first += count;
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.y_first < b.y_first; });

  std::vector<Edge> active;
  std::vector<Crossing> crossings;
  std::vector<int> xs;
  size_t next = 0;
  int y = edges[0].y_first;
  while (y < bottom && (next < edges.size() || !active.empty())) {
    if (active.empty() && edges[next].y_first > y) y = edges[next].y_first;
    if (y >= bottom) break;
    while (next < edges.size() && edges[next].y_first == y) active.push_back(edges[next++]);
    // Edges keep their order from row to row but where they cross, so an
    // insertion sort of the active list does little work.
    for (size_t i = 1; i < active.size(); ++i) {
      const Edge e = active[i];
      const int x = e.X();
      size_t j = i;
      for (; j > 0 && x < active[j - 1].X(); --j) active[j] = active[j - 1];
      active[j] = e;
    }
    crossings.clear();
    for (const Edge& e : active) crossings.push_back(Crossing{e.X(), e.dir});
    spans_of_row(crossings, rule, xs);
    if (!xs.empty()) sink.Row(y, xs.data(), static_cast<int>(xs.size()));
    ++y;
    size_t kept = 0;
    for (Edge& e : active) {
      if (e.y_end <= y) continue;
      e.Step();
      active[kept++] = e;
    }
    active.resize(kept);
  }
}

}  // namespace quorl::detail
