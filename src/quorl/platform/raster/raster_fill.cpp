// Raster operations, clipped span painting and the polygon scan converter.
#include <emmintrin.h>
#include <quorl/platform/raster/raster_p.h>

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
// Edges between whole pixels fit 32-bit steps (D = 2 dy); edges between
// fractional points take 64 bits (D = 256 dy in 1/256 pixels). Both give
// the same pixels for the same edge.
template <class I>
struct Edge {
  int y_first;  // first row whose centre the edge spans
  int y_end;    // one past the last
  int dir;      // +1 downwards, -1 upwards (for the winding rule)
  int x;        // ceil(N / D) at the current row
  I q, r;       // N = q * D + r, 0 <= r < D
  I step_q, step_r;
  I d;

  // Branch-free: the carry is as likely as not for an edge of random slope.
  void Step() {
    q += step_q;
    r += step_r;
    const I carry = -static_cast<I>(r >= d);
    r -= d & carry;
    q -= carry;
    x = static_cast<int>(q + (r != 0));
  }
  // Starts at row y_first from N = n and steps of s.
  void Start(i128 n, i64 s) {
    const i64 fq = floor_div(n, d);
    q = static_cast<I>(fq);
    r = static_cast<I>(n - static_cast<i128>(fq) * d);
    const i64 sq = floor_div(s, d);
    step_q = static_cast<I>(sq);
    step_r = static_cast<I>(s - sq * d);
    x = static_cast<int>(q + (r != 0));
  }
};

// Row y's pixel centres lie at 256 y + 128: the first row whose centres
// lie at or below fix_y. An edge from y0 down to y1 spans the rows from
// that of y0 up to (not including) that of y1.
int first_row_centred_from(i64 fix_y) {
  return static_cast<int>(floor_div(fix_y - kFixHalf + kFixOne - 1, kFixOne));
}

// Orders the ends downwards and finds the rows; false when it spans none.
template <class I>
bool edge_rows(FixPoint* a, FixPoint* b, int clip_top, Edge<I>* e) {
  e->dir = 1;
  if (a->y > b->y) {
    std::swap(*a, *b);
    e->dir = -1;
  }
  e->y_first = std::max(first_row_centred_from(a->y), clip_top);
  e->y_end = first_row_centred_from(b->y);
  return e->y_first < e->y_end;
}

bool make_edge(FixPoint a, FixPoint b, int clip_top, Edge<i64>* e) {
  if (!edge_rows(&a, &b, clip_top, e)) return false;
  const i64 dy = b.y - a.y, dx = b.x - a.x;
  e->d = kFixOne * dy;
  // Crossing at row y: X = a.x + (yc - a.y) dx / dy; the first pixel with
  // its centre at or right of X is ceil((X - 128) / 256).
  e->Start(static_cast<i128>(a.x - kFixHalf) * dy +
               static_cast<i128>(kFixOne * e->y_first + kFixHalf - a.y) * dx,
           kFixOne * dx);
  return true;
}

bool make_edge(FixPoint a, FixPoint b, int clip_top, Edge<std::int32_t>* e) {
  if (!edge_rows(&a, &b, clip_top, e)) return false;
  // The fixed-point numerator and denominator over 128 * 256.
  const i64 x0 = a.x >> kFixShift, y0 = a.y >> kFixShift;
  const i64 dy = (b.y - a.y) >> kFixShift, dx = (b.x - a.x) >> kFixShift;
  e->d = static_cast<std::int32_t>(2 * dy);
  e->Start(static_cast<i128>(2 * x0 - 1) * dy + static_cast<i128>(2 * (e->y_first - y0) + 1) * dx,
           2 * dx);
  return true;
}

struct Crossing {
  int x;
  int dir;
};

// Spans between n crossings sorted by x, by the fill rule, into out (room
// for n values); touching spans join. Returns the number of values.
int spans_of_row(const Crossing* cs, size_t n, FillRule rule, int* out) {
  int m = 0;
  auto add = [out, &m](int x0, int x1) {
    if (x0 >= x1) return;
    if (m > 0 && out[m - 1] >= x0) {
      out[m - 1] = std::max(out[m - 1], x1);
      return;
    }
    out[m++] = x0;
    out[m++] = x1;
  };
  if (rule == FillRule::kAlternate) {
    for (size_t i = 0; i + 1 < n; i += 2) add(cs[i].x, cs[i + 1].x);
    return m;
  }
  int winding = 0, start = 0;
  for (size_t i = 0; i < n; ++i) {
    const int before = winding;
    winding += cs[i].dir;
    if (before == 0 && winding != 0)
      start = cs[i].x;
    else if (before != 0 && winding == 0)
      add(start, cs[i].x);
  }
  return m;
}

}  // namespace

PixelOp PixelOp::FromRop2(int rop2, COLORREF color) {
  // Bit (2 * pen + dst) of rop2 - 1 is the result for that pen and dst bit.
  const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  const std::uint32_t p = PixelOfColor(color);
  auto all = [](bool b) { return b ? kColorBits : 0u; };
  const std::uint32_t when_dst0 = (~p & all(table & 1)) | (p & all(table & 4));
  const std::uint32_t when_dst1 = (~p & all(table & 2)) | (p & all(table & 8));
  // The X byte is no colour: an operation that reads the destination keeps
  // it as it was, so that drawing twice with R2_NOT or R2_XORPEN restores
  // every byte; one that only writes (black, white, the pen or its inverse)
  // writes 0 there.
  const bool reads_dst = ((table ^ (table >> 1)) & 0x5) != 0;
  const std::uint32_t kept_x = reads_dst ? ~kColorBits : 0u;
  return PixelOp{when_dst0 & kColorBits, ((when_dst0 ^ when_dst1) & kColorBits) | kept_x};
}

void ApplySpan(std::uint32_t* p, int n, PixelOp op) {
  if (op.k != 0) {
    for (int i = 0; i < n; ++i) p[i] = op.Apply(p[i]);
    return;
  }
  // A copy: single pixels up to a 16-byte boundary, then aligned stores of
  // four, so that no store straddles two cache lines.
  std::uint32_t* end = p + n;
  while (p < end && (reinterpret_cast<std::uintptr_t>(p) & 15) != 0) *p++ = op.a;
  const __m128i four = _mm_set1_epi32(static_cast<int>(op.a));
  for (; end - p >= 4; p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), four);
  while (p < end) *p++ = op.a;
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

namespace {

template <class I>
void scan_edges(const PolygonSet& polys, FillRule rule, int top, int bottom, SpanSink& sink) {
  using E = Edge<I>;
  std::vector<E> edges;
  edges.reserve(polys.points.size());
  size_t first = 0;
  for (int count : polys.counts) {
    for (int i = 0; i < count; ++i) {
      const FixPoint& a = polys.points[first + i];
      const FixPoint& b = polys.points[first + (i + 1) % count];
      E e;
      if (a.y != b.y && make_edge(a, b, top, &e) && e.y_first < bottom) edges.push_back(e);
    }
    first += count;
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const E& a, const E& b) { return a.y_first < b.y_first; });

  // Rows go in bands. Each edge active in a band first lays down its
  // crossings for all the band's rows in one tight loop, into per-row
  // slots; then each row sorts its few crossings and emits its spans. The
  // active list is kept in order of crossing, so the rows' lists come out
  // nearly sorted and the insertion sorts do little work.
  constexpr int kBand = 64;
  std::vector<E> active;
  std::vector<Crossing> crossings;
  std::vector<int> slot(kBand + 1), fill(kBand + 1);
  std::vector<int> xs;
  auto insertion_sort = [](auto* v, size_t n, auto key) {
    for (size_t i = 1; i < n; ++i) {
      if (key(v[i]) >= key(v[i - 1])) continue;
      const auto e = v[i];
      size_t j = i;
      for (; j > 0 && key(e) < key(v[j - 1]); --j) v[j] = v[j - 1];
      v[j] = e;
    }
  };
  size_t next = 0;
  int band = edges[0].y_first;
  while (band < bottom && (next < edges.size() || !active.empty())) {
    if (active.empty() && edges[next].y_first > band) band = edges[next].y_first;
    if (band >= bottom) break;
    const int band_end = std::min(band + kBand, bottom);
    while (next < edges.size() && edges[next].y_first < band_end) active.push_back(edges[next++]);
    insertion_sort(active.data(), active.size(), [](const E& e) { return e.x; });
    // Slot offsets: slot[k] counts crossings of rows before band + k.
    std::fill(slot.begin(), slot.end(), 0);
    for (const E& e : active) {
      ++slot[e.y_first > band ? e.y_first - band : 0];
      --slot[std::min(e.y_end, band_end) - band];
    }
    int running = 0, total = 0;
    for (int k = 0; k <= kBand; ++k) {
      running += slot[k];
      slot[k] = total;
      total += running;
    }
    crossings.resize(static_cast<size_t>(total));
    std::copy(slot.begin(), slot.end(), fill.begin());
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      E e = active[i];
      const int from = std::max(e.y_first, band), to = std::min(e.y_end, band_end);
      for (int row = from; row < to; ++row) {
        crossings[static_cast<size_t>(fill[row - band]++)] = Crossing{e.x, e.dir};
        e.Step();
      }
      if (e.y_end > band_end) active[kept++] = e;
    }
    active.resize(kept);
    for (int row = band; row < band_end; ++row) {
      Crossing* cs = crossings.data() + slot[row - band];
      const size_t n = static_cast<size_t>(slot[row - band + 1] - slot[row - band]);
      if (n == 0) continue;
      insertion_sort(cs, n, [](const Crossing& c) { return c.x; });
      if (xs.size() < n) xs.resize(n);
      const int m = spans_of_row(cs, n, rule, xs.data());
      if (m > 0) sink.Row(row, xs.data(), m);
    }
    band = band_end;
  }
}

}  // namespace

void ScanPolygons(const PolygonSet& polys, FillRule rule, int top, int bottom, SpanSink& sink) {
  const bool whole_pixels = std::all_of(
      polys.points.begin(), polys.points.end(),
      [](const FixPoint& p) { return (p.x & (kFixOne - 1)) == 0 && (p.y & (kFixOne - 1)) == 0; });
  if (whole_pixels)
    scan_edges<std::int32_t>(polys, rule, top, bottom, sink);
  else
    scan_edges<i64>(polys, rule, top, bottom, sink);
}

}  // namespace quorl::detail
