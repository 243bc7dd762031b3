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

// N is i64 where the numerator fits, which spares a 128-bit division.
template <class N>
i64 floor_div(N n, i64 d) {  // d > 0
  N q = n / d;
  if (q * d > n) --q;
  return static_cast<i64>(q);
}

// The first pixel whose centre lies at or right of an edge's crossing with
// each row, stepped exactly from row to row: with N(y) the crossing's
// numerator over D, the pixel is x = ceil(N / D), and N grows by
// S = step_q D + step_r per row. The edge keeps x and the excess
// e = x D - N, 0 <= e < D; a row's step carries one more pixel exactly
// when step_r > e. Edges between whole pixels fit 32-bit steps (D = 2 dy);
// edges between fractional points take 64 bits (D = 256 dy in 1/256
// pixels). Both give the same pixels for the same edge.
template <class I>
struct Edge {
  int y_first;  // first row whose centre the edge spans
  int y_end;    // one past the last
  int dir;      // +1 downwards, -1 upwards (for the winding rule)
  int x;        // ceil(N / D) at the current row
  I e;          // x D - N
  I step_q, step_r;
  I d;

  // Branch-free: the carry is as likely as not for an edge of random slope.
  // The excess less the step comes first, and its sign is the carry, so
  // that the next row waits on a subtraction, a shift, a mask and an add.
  void Step() {
    const I less = e - step_r;
    const I borrow = less >> (sizeof(I) * 8 - 1);  // -1 with a carry, else 0
    x = static_cast<int>(static_cast<I>(x) + step_q - borrow);
    e = less + (d & borrow);
  }
  // Starts at row y_first from N = n and steps of s.
  template <class N>
  void Start(N n, i64 s) {
    const i64 q = floor_div(n, d);
    const I r = static_cast<I>(n - static_cast<N>(q) * d);
    x = static_cast<int>(q + (r != 0));
    e = r != 0 ? d - r : 0;
    const i64 sq = floor_div(s, d);
    step_q = static_cast<I>(sq);
    step_r = static_cast<I>(s - sq * d);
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
  // Coordinates within 2^23 and rows within the edge keep N within 2^50.
  e->Start((2 * x0 - 1) * dy + (2 * (e->y_first - y0) + 1) * dx, 2 * dx);
  return true;
}

// Spans between n crossings sorted by x (anything with members x and dir),
// by the fill rule, into out (room for n values); touching spans join.
// Returns the number of values. The order of crossings at equal x does not
// change the spans: what it could split, the joining mends.
template <class C>
int spans_of_row(const C* cs, size_t n, FillRule rule, int* out) {
  // The last span's end stays in a register: reading it back from out
  // would wait on the store just made.
  int m = 0, end = 0;
  auto add = [out, &m, &end](int x0, int x1) {
    if (x0 >= x1) return;
    if (m > 0 && end >= x0) {
      end = std::max(end, x1);
      out[m - 1] = end;
      return;
    }
    out[m] = x0;
    out[m + 1] = x1;
    m += 2;
    end = x1;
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

namespace {

// How many rows ahead of the one painted the painter asks for cache lines.
constexpr int kPrefetchRows = 4;

// Paints n pixels from p through op.
inline void apply_span(std::uint32_t* p, int n, PixelOp op) {
  if (op.k != 0) {
    for (int i = 0; i < n; ++i) p[i] = op.Apply(p[i]);
    return;
  }
  // A copy. The spans of a fill are mostly a few pixels long and their
  // lengths vary at random, so short ones take a fixed set of stores that
  // may overlap (a mispredicted branch costs more than a store); long ones
  // go in aligned stores of four between an unaligned four at each end,
  // so that at most two stores straddle a cache line.
  const std::uint32_t a = op.a;
  if (n < 4) {
    if (n <= 0) return;
    p[0] = a;
    p[n / 2] = a;
    p[n - 1] = a;
    return;
  }
  const __m128i four = _mm_set1_epi32(static_cast<int>(a));
  std::uint32_t* const end = p + n;
  auto store = [four](std::uint32_t* at) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four);
  };
  if (n <= 16) {
    std::uint32_t* const last = end - 4;
    store(p);
    store(std::min(p + 4, last));
    store(std::min(p + 8, last));
    store(last);
    return;
  }
  store(p);
  auto* q = reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(p) + 16) &
                                             ~std::uintptr_t{15});
  for (; end - q >= 4; q += 4) _mm_store_si128(reinterpret_cast<__m128i*>(q), four);
  store(end - 4);
}

}  // namespace

void SpanPainter::Row(int y, const int* xs, int n) {
  const Region& clip = m_target.clip;
  const RECT& b = clip.Bounds();
  if (y < b.top || y >= b.bottom) return;
  // In locals: the pixel stores may alias anything, so members read
  // through this would be read again after every span.
  std::uint32_t* const row = m_target.surface.Row(y);
  const PixelOp op = m_op;
  if (m_target.rect_clip) {
    const int left = b.left, right = b.right;
    // The rows of a bitmap lie a stride apart, too far for the hardware to
    // guess, and the next rows' spans lie close to this row's: asking for
    // their lines now lets the stores find them in the cache.
    const bool ahead = y + kPrefetchRows < b.bottom;
    const std::ptrdiff_t ahead_offset = kPrefetchRows * m_target.surface.stride;
    for (int i = 0; i + 1 < n; i += 2) {
      const int x0 = std::max(xs[i], left), x1 = std::min(xs[i + 1], right);
      if (x0 >= x1) continue;
      if (ahead) {
        const char* line = reinterpret_cast<const char*>(row + x0) + ahead_offset;
        _mm_prefetch(line, _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(row + x1 - 1) + ahead_offset, _MM_HINT_T0);
      }
      apply_span(row + x0, x1 - x0, op);
    }
    return;
  }
  // Both lists run left to right: a clip span that ends before one span
  // begins ends before every later one too.
  int count = 0;
  const int* cs = clip.RowSpans(y, &count);
  int j = 0;
  for (int i = 0; i + 1 < n; i += 2) {
    const int x0 = xs[i], x1 = xs[i + 1];
    while (j < count && cs[j + 1] <= x0) j += 2;
    for (int k = j; k < count && cs[k] < x1; k += 2) {
      const int a = std::max(x0, cs[k]), e = std::min(x1, cs[k + 1]);
      if (a < e) apply_span(row + a, e - a, op);
    }
  }
}

void SpanPainter::Span(int y, int x0, int x1) {
  const int xs[2] = {x0, x1};
  Row(y, xs, 2);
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

namespace {

// The box of a set's vertices in 1/256 pixels, and whether every vertex
// lies on a whole pixel.
struct VertexBox {
  i64 left, top, right, bottom;
  bool whole_pixels;
};

VertexBox vertex_box(const PolygonSet& polys) {
  const FixPoint& p0 = polys.points[0];
  VertexBox b{p0.x, p0.y, p0.x, p0.y, true};
  i64 fractions = 0;
  for (const FixPoint& p : polys.points) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
    fractions |= p.x | p.y;
  }
  b.whole_pixels = (fractions & (kFixOne - 1)) == 0;
  return b;
}

}  // namespace

void PolygonSet::Add(const POINT* pts, int n) {
  if (n <= 0) return;
  // Growing once, and geometrically, however many figures come.
  const size_t at = points.size();
  points.resize(at + static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    points[at + i] = FixOf(POINT{ClampCoord(pts[i].x), ClampCoord(pts[i].y)});
  counts.push_back(n);
}

bool PolygonSet::RowRange(int* top, int* bottom) const {
  if (points.empty()) return false;
  const VertexBox box = vertex_box(*this);
  *top = first_row_centred_from(box.top);
  *bottom = first_row_centred_from(box.bottom);
  return *top < *bottom;
}

namespace {

// Calls f with each edge of every figure that spans a row from top on,
// started at its first such row.
template <class I, class F>
void for_each_edge(const PolygonSet& polys, int top, F f) {
  size_t first = 0;
  for (int count : polys.counts) {
    for (int i = 0; i < count; ++i) {
      const FixPoint& a = polys.points[first + i];
      const FixPoint& b = polys.points[first + (i + 1) % count];
      Edge<I> e;
      if (a.y != b.y && make_edge(a, b, top, &e)) f(e);
    }
    first += count;
  }
}

// The scan keeps its lists for the next fill up to this many edges.
constexpr size_t kKeptEdges = 1 << 16;

// The scan converter's lists, kept from call to call so that a fill
// allocates nothing once they have grown to its size. One set per thread
// and edge width; a fill never starts another while it runs.
template <class I>
struct ScanLists {
  std::vector<Edge<I>> edges;   // every edge, by first row
  std::vector<Edge<I>> active;  // room for the edges crossing a row
  std::vector<int> xs;          // the current row's spans

  // Lets go of what a very large fill needed, so that one such fill does
  // not hold its memory for the rest of the thread's life.
  void Trim() {
    if (edges.capacity() <= kKeptEdges) return;
    edges = {};
    active = {};
    xs = {};
  }
};

// Out of line, so that the scan keeps the lists' address rather than
// asking the thread for it again after every call it makes.
template <class I>
[[gnu::noinline]] ScanLists<I>& scan_lists() {
  thread_local ScanLists<I> lists;
  return lists;
}

// Puts a into the list v[0, n), ordered by x, which has room for it.
template <class A>
inline void insert_by_x(A* v, size_t n, const A& a) {
  for (; n > 0 && v[n - 1].x > a.x; --n) v[n] = v[n - 1];
  v[n] = a;
}

// An active edge list: each row takes the edges that start on it into
// their places by x, emits its spans, drops the edges that end and steps
// the others to the next row. From one row to the next the list stays in
// order except where two edges cross, so keeping it sorted costs one
// comparison per edge and a move per crossing.
template <class I>
void scan_edges(const PolygonSet& polys, FillRule rule, int top, int bottom, SpanSink& sink,
                ScanLists<I>& lists) {
  using E = Edge<I>;
  std::vector<E>& edges = lists.edges;
  edges.clear();
  for_each_edge<I>(polys, top, [&edges, bottom](const E& e) {
    if (e.y_first < bottom) edges.push_back(e);
  });
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const E& a, const E& b) { return a.y_first < b.y_first; });
  if (lists.xs.size() < edges.size()) lists.xs.resize(edges.size());
  if (lists.active.size() < edges.size()) lists.active.resize(edges.size());
  int* xs = lists.xs.data();
  E* active = lists.active.data();
  E* edge = edges.data();
  const size_t n_edges = edges.size();

  size_t next = 0, n_active = 0;
  int row = edge[0].y_first;
  while (row < bottom) {
    if (n_active == 0) {
      if (next == n_edges) break;
      row = std::max(row, edge[next].y_first);
      if (row >= bottom) break;
    }
    for (; next < n_edges && edge[next].y_first <= row; ++next) {
      const E& e = edge[next];
      insert_by_x(active, n_active++, e);
    }
    const int m = spans_of_row(active, n_active, rule, xs);
    if (m > 0) sink.Row(row, xs, m);
    ++row;
    size_t kept = 0;
    for (size_t i = 0; i < n_active; ++i) {
      E& a = active[i];
      if (a.y_end <= row) continue;
      a.Step();
      // Most edges stay where they are: only those behind a dropped one or
      // passed by a crossing move.
      if (kept != i || (kept > 0 && active[kept - 1].x > a.x)) insert_by_x(active, kept, E(a));
      ++kept;
    }
    n_active = kept;
  }
}

// What a crossing mask may hold: one bit per pixel of the figures' box,
// rows of whole 64-bit words. Small enough to stay in the first-level
// cache, and to keep words that no crossing touches few.
constexpr int kMaskMaxWidth = 256;
constexpr size_t kMaskMaxWords = 4096;

// The crossings of each row as bits, one per pixel from column `left`:
// an edge toggles, in each row it spans, the bit of the first pixel whose
// centre lies at or right of its crossing, so by the alternate rule a
// row's spans run between its set bits taken in pairs. Reading the bits in order sorts the
// crossings, and two crossings on one pixel cancel, which joins the spans that touch there.
class CrossingMask {
 public:
  // Rows top .. bottom-1 of columns left .. left + width - 1; the bits
  // are clear.
  CrossingMask(std::uint64_t* words, int left, int width, int top)
      : m_words(words), m_left(left), m_top(top), m_row_words((width + 63) / 64) {}

  static size_t WordsFor(int width, int rows) {
    return static_cast<size_t>((width + 63) / 64) * static_cast<size_t>(rows);
  }

  template <class I>
  void Toggle(Edge<I> e, int y_end) {
    std::uint64_t* row = m_words + static_cast<size_t>(e.y_first - m_top) * m_row_words;
    for (int y = e.y_first; y < y_end; ++y, row += m_row_words) {
      const unsigned column = static_cast<unsigned>(e.x - m_left);
      row[column / 64] ^= std::uint64_t{1} << (column % 64);
      e.Step();
    }
  }

  // Row y's crossings into xs, left to right; clears the row's bits.
  int TakeRow(int y, int* xs) {
    std::uint64_t* row = m_words + static_cast<size_t>(y - m_top) * m_row_words;
    int n = 0;
    for (int w = 0; w < m_row_words; ++w) {
      std::uint64_t bits = row[w];
      row[w] = 0;
      const int base = m_left + 64 * w;
      for (; bits != 0; bits &= bits - 1) xs[n++] = base + __builtin_ctzll(bits);
    }
    return n;
  }

 private:
  std::uint64_t* m_words;
  int m_left;
  int m_top;
  int m_row_words;
};

// The mask's words, kept clear between fills: each fill clears the rows
// it reads.
std::vector<std::uint64_t>& mask_words() {
  thread_local std::vector<std::uint64_t> words(kMaskMaxWords);
  return words;
}

// Fills of few pixels by the alternate rule: every edge is stepped down
// its rows on its own, leaving its crossings in the mask, and the rows are
// read back sorted. Edges start and step as in the edge list, so the
// pixels are the same.
template <class I>
void scan_by_mask(const PolygonSet& polys, int left, int width, int top, int bottom, SpanSink& sink,
                  std::vector<int>& xs) {
  CrossingMask mask(mask_words().data(), left, width, top);
  for_each_edge<I>(
      polys, top, [&mask, bottom](const Edge<I>& e) { mask.Toggle(e, std::min(e.y_end, bottom)); });
  // A row crosses at most every edge.
  if (xs.size() < polys.points.size()) xs.resize(polys.points.size());
  for (int y = top; y < bottom; ++y) {
    const int n = mask.TakeRow(y, xs.data());
    if (n > 0) sink.Row(y, xs.data(), n);
  }
}

}  // namespace

void ScanPolygons(const PolygonSet& polys, FillRule rule, int top, int bottom, SpanSink& sink) {
  if (polys.points.empty()) return;
  const VertexBox box = vertex_box(polys);
  top = std::max(top, first_row_centred_from(box.top));
  bottom = std::min(bottom, first_row_centred_from(box.bottom));
  if (top >= bottom) return;
  // Every edge's first pixel right of its crossing lies from the column of
  // the leftmost vertex to one past that of the rightmost.
  const i64 left = floor_div(box.left - kFixHalf, kFixOne);
  const i64 width = floor_div(box.right - kFixHalf, kFixOne) + 2 - left;
  if (rule == FillRule::kAlternate && width <= kMaskMaxWidth &&
      CrossingMask::WordsFor(static_cast<int>(width), bottom - top) <= kMaskMaxWords) {
    std::vector<int>& xs = scan_lists<std::int32_t>().xs;
    if (box.whole_pixels)
      scan_by_mask<std::int32_t>(polys, static_cast<int>(left), static_cast<int>(width), top,
                                 bottom, sink, xs);
    else
      scan_by_mask<i64>(polys, static_cast<int>(left), static_cast<int>(width), top, bottom, sink,
                        xs);
    return;
  }
  const auto scan = [&](auto& lists) {
    scan_edges(polys, rule, top, bottom, sink, lists);
    lists.Trim();
  };
  if (box.whole_pixels)
    scan(scan_lists<std::int32_t>());
  else
    scan(scan_lists<i64>());
}

}  // namespace quorl::detail
