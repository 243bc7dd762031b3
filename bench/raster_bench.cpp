// How fast does the software device context rasterise, next to cairo doing
// the same work without antialiasing, and next to a plain store of the
// pixels a fill sets?
//
// On a 1920 x 1080 32-bit bitmap, each item a call of its own on both
// sides, coordinates from fixed seeds:
//   Lines         100,000 random one-pixel line segments;
//   Cubics        10,000 random cubic Beziers;
//   SmallFills    10,000 random 20-vertex polygons in 100 x 100 pixel boxes
//                 (alternate rule), the size of a region on the screen;
//   LargeFills    1,000 random 20-vertex polygons over the whole bitmap.
// The large fills are also held against PlainStore: writing the very spans
// our fill sets for them (found once, beforehand, from its pixels) into a
// plain buffer, one std::fill_n per span, which is what the memory allows.
// The Google Benchmark runs print the time of each; then each comparison
// runs in turn seven times and the median and spread of the per-pair
// ratios are the summary rows, with the aims.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <quorl/platform/gdi.h>

#include "paired_runs.h"
#include "summary_reporter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLines = 100000;
constexpr int kCubics = 10000;
constexpr int kSmallPolygons = 10000;
constexpr int kSmallBox = 100;  // pixels each side of a small polygon's box
constexpr int kLargePolygons = 1000;
constexpr int kPolygonVertices = 20;
constexpr COLORREF kFillColor = RGB(200, 40, 20);

// n points in [x0, x0 + w) x [y0, y0 + h).
std::vector<POINT> random_points(std::mt19937& rng, size_t n, int x0, int y0, int w, int h) {
  std::uniform_int_distribution<int> x(x0, x0 + w - 1), y(y0, y0 + h - 1);
  std::vector<POINT> pts(n);
  for (POINT& p : pts) p = POINT{x(rng), y(rng)};
  return pts;
}

std::vector<POINT> screen_points(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  return random_points(rng, n, 0, 0, kWidth, kHeight);
}

const std::vector<POINT>& line_points() {
  static const std::vector<POINT> pts = screen_points(2 * kLines, 1);
  return pts;
}
const std::vector<POINT>& cubic_points() {
  static const std::vector<POINT> pts = screen_points(4 * kCubics, 2);
  return pts;
}
const std::vector<POINT>& large_polygon_points() {
  static const std::vector<POINT> pts = screen_points(kPolygonVertices * kLargePolygons, 3);
  return pts;
}
// Each small polygon's vertices lie in a box of its own somewhere on the
// bitmap.
const std::vector<POINT>& small_polygon_points() {
  static const std::vector<POINT> pts = [] {
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> left(0, kWidth - kSmallBox), top(0, kHeight - kSmallBox);
    std::vector<POINT> all;
    all.reserve(static_cast<size_t>(kPolygonVertices) * kSmallPolygons);
    for (int i = 0; i < kSmallPolygons; ++i) {
      const int x0 = left(rng), y0 = top(rng);
      const std::vector<POINT> one =
          random_points(rng, kPolygonVertices, x0, y0, kSmallBox, kSmallBox);
      all.insert(all.end(), one.begin(), one.end());
    }
    return all;
  }();
  return pts;
}

// A memory DC on a 1920 x 1080 DIB section.
class QuorlCanvas {
 public:
  QuorlCanvas() {
    BITMAPINFO bmi{};
    bmi.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<std::uint32_t*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    m_pen = CreatePen(PS_SOLID, 0, RGB(20, 40, 200));
    m_brush = CreateSolidBrush(kFillColor);
    SelectObject(m_dc, m_pen);
    SelectObject(m_dc, m_brush);
  }
  ~QuorlCanvas() {
    SelectObject(m_dc, m_old);
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(m_pen);
    DeleteObject(m_brush);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  QuorlCanvas(const QuorlCanvas&) = delete;
  QuorlCanvas& operator=(const QuorlCanvas&) = delete;
  HDC dc() const { return m_dc; }
  // Row y of the bitmap, top row first.
  const std::uint32_t* Row(int y) const { return m_bits + static_cast<size_t>(y) * kWidth; }
  void Clear() { std::memset(m_bits, 0, sizeof(std::uint32_t) * kWidth * kHeight); }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  std::uint32_t* m_bits = nullptr;
  HGDIOBJ m_old;
  HPEN m_pen;
  HBRUSH m_brush;
};

class CairoCanvas {
 public:
  CairoCanvas()
      : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
        m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(m_cr, 1.0);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
  }
  ~CairoCanvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;
  cairo_t* cr() const { return m_cr; }
  void Flush() const { cairo_surface_flush(m_surface); }

 private:
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

// Pixel centres are at half coordinates in cairo.
double centre(LONG v) { return v + 0.5; }

// One batch of each work on each side; cairo's surface is flushed so that
// its work is done inside the timing.
void draw_lines(const QuorlCanvas& c) {
  const std::vector<POINT>& p = line_points();
  for (int i = 0; i < kLines; ++i) {
    MoveToEx(c.dc(), p[2 * i].x, p[2 * i].y, nullptr);
    LineTo(c.dc(), p[2 * i + 1].x, p[2 * i + 1].y);
  }
}
void draw_lines(const CairoCanvas& c) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 20 / 255.0, 40 / 255.0, 200 / 255.0);
  const std::vector<POINT>& p = line_points();
  for (int i = 0; i < kLines; ++i) {
    cairo_move_to(cr, centre(p[2 * i].x), centre(p[2 * i].y));
    cairo_line_to(cr, centre(p[2 * i + 1].x), centre(p[2 * i + 1].y));
    cairo_stroke(cr);
  }
  c.Flush();
}

void draw_cubics(const QuorlCanvas& c) {
  const std::vector<POINT>& p = cubic_points();
  for (int i = 0; i < kCubics; ++i) PolyBezier(c.dc(), &p[4 * i], 4);
}
void draw_cubics(const CairoCanvas& c) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 20 / 255.0, 40 / 255.0, 200 / 255.0);
  const std::vector<POINT>& p = cubic_points();
  for (int i = 0; i < kCubics; ++i) {
    const POINT* q = &p[4 * i];
    cairo_move_to(cr, centre(q[0].x), centre(q[0].y));
    cairo_curve_to(cr, centre(q[1].x), centre(q[1].y), centre(q[2].x), centre(q[2].y),
                   centre(q[3].x), centre(q[3].y));
    cairo_stroke(cr);
  }
  c.Flush();
}

// The brush alone: the outline is the lines' work.
void fill_polygons(const QuorlCanvas& c, const std::vector<POINT>& p) {
  const HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  for (size_t i = 0; i < p.size(); i += kPolygonVertices) Polygon(c.dc(), &p[i], kPolygonVertices);
  SelectObject(c.dc(), old);
}
void fill_polygons(const CairoCanvas& c, const std::vector<POINT>& p) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 200 / 255.0, 40 / 255.0, 20 / 255.0);
  for (size_t i = 0; i < p.size(); i += kPolygonVertices) {
    // Vertices at whole coordinates: both sides fill the pixels whose
    // centres lie inside.
    const POINT* q = &p[i];
    cairo_move_to(cr, q[0].x, q[0].y);
    for (int k = 1; k < kPolygonVertices; ++k) cairo_line_to(cr, q[k].x, q[k].y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  c.Flush();
}

// The spans our fill sets for each polygon in turn, read back from its
// pixels, and their store into a plain buffer.
class PlainStore {
 public:
  explicit PlainStore(const std::vector<POINT>& p) : m_pixels(size_t{kWidth} * kHeight) {
    QuorlCanvas canvas;
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    for (size_t i = 0; i < p.size(); i += kPolygonVertices) {
      canvas.Clear();
      Polygon(canvas.dc(), &p[i], kPolygonVertices);
      for (int y = 0; y < kHeight; ++y) {
        const std::uint32_t* row = canvas.Row(y);
        for (int x = 0; x < kWidth;) {
          if (row[x] == 0) {
            ++x;
            continue;
          }
          const int start = x;
          while (x < kWidth && row[x] != 0) ++x;
          m_spans.push_back(Span{y, start, x});
        }
      }
    }
  }
  void Store() {
    const std::uint32_t pixel = 0x00C82814;  // kFillColor as 0x00RRGGBB
    std::uint32_t* bits = m_pixels.data();
    for (const Span& s : m_spans)
      std::fill_n(bits + static_cast<size_t>(s.y) * kWidth + s.x0, s.x1 - s.x0, pixel);
    benchmark::DoNotOptimize(bits);
    benchmark::ClobberMemory();
  }

 private:
  struct Span {
    int y, x0, x1;
  };
  std::vector<Span> m_spans;
  std::vector<std::uint32_t> m_pixels;
};

PlainStore& large_store() {
  static PlainStore store(large_polygon_points());
  return store;
}

template <class Canvas>
Canvas& canvas() {
  static Canvas c;
  return c;
}

// Times one batch per iteration; items are the batch's calls.
template <class Batch>
void run_batch(benchmark::State& state, int count, Batch batch) {
  for (auto _ : state) {
    batch();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_Lines_Quorl(benchmark::State& s) {
  run_batch(s, kLines, [] { draw_lines(canvas<QuorlCanvas>()); });
}
void BM_Lines_Cairo(benchmark::State& s) {
  run_batch(s, kLines, [] { draw_lines(canvas<CairoCanvas>()); });
}
void BM_Cubics_Quorl(benchmark::State& s) {
  run_batch(s, kCubics, [] { draw_cubics(canvas<QuorlCanvas>()); });
}
void BM_Cubics_Cairo(benchmark::State& s) {
  run_batch(s, kCubics, [] { draw_cubics(canvas<CairoCanvas>()); });
}
void BM_SmallFills_Quorl(benchmark::State& s) {
  run_batch(s, kSmallPolygons,
            [] { fill_polygons(canvas<QuorlCanvas>(), small_polygon_points()); });
}
void BM_SmallFills_Cairo(benchmark::State& s) {
  run_batch(s, kSmallPolygons,
            [] { fill_polygons(canvas<CairoCanvas>(), small_polygon_points()); });
}
void BM_LargeFills_Quorl(benchmark::State& s) {
  run_batch(s, kLargePolygons,
            [] { fill_polygons(canvas<QuorlCanvas>(), large_polygon_points()); });
}
void BM_LargeFills_Cairo(benchmark::State& s) {
  run_batch(s, kLargePolygons,
            [] { fill_polygons(canvas<CairoCanvas>(), large_polygon_points()); });
}
void BM_LargeFills_PlainStore(benchmark::State& s) {
  PlainStore& store = large_store();  // reading the spans back is not timed
  run_batch(s, kLargePolygons, [&store] { store.Store(); });
}

BENCHMARK(BM_Lines_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubics_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubics_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallFills_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallFills_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeFills_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeFills_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeFills_PlainStore)->Unit(benchmark::kMillisecond);

void print_summary(const SummaryReporter&) {
  using quorl::bench::MeasurePairs;
  using quorl::bench::PrintSummary;
  using quorl::bench::Timed;
  QuorlCanvas& ours = canvas<QuorlCanvas>();
  CairoCanvas& cairo = canvas<CairoCanvas>();
  const auto pair = [](auto oursBatch, auto refBatch) {
    return MeasurePairs(Timed(oursBatch, 0.2), Timed(refBatch, 0.2));
  };
  PrintSummary("one-pixel lines / cairo",
               pair([&] { draw_lines(ours); }, [&] { draw_lines(cairo); }), "<= 0.3");
  PrintSummary("cubic Beziers / cairo",
               pair([&] { draw_cubics(ours); }, [&] { draw_cubics(cairo); }), "<= 0.5");
  const std::vector<POINT>& small = small_polygon_points();
  PrintSummary("polygon fills 100 x 100 px / cairo",
               pair([&] { fill_polygons(ours, small); }, [&] { fill_polygons(cairo, small); }),
               "<= 0.5");
  const std::vector<POINT>& large = large_polygon_points();
  PlainStore& store = large_store();  // reading the spans back is not timed
  PrintSummary("polygon fills 1920 x 1080 px / cairo",
               pair([&] { fill_polygons(ours, large); }, [&] { fill_polygons(cairo, large); }),
               "-");
  PrintSummary("polygon fills 1920 x 1080 px / plain store",
               pair([&] { fill_polygons(ours, large); }, [&] { store.Store(); }), "<= 1.3");
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, print_summary); }
