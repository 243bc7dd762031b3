// How fast does the software device context rasterise, next to cairo doing
// the same work without antialiasing in the same run?
//
// On a 1920 x 1080 32-bit bitmap: 100,000 random one-pixel line segments,
// 10,000 random cubic Beziers and 10,000 random 20-vertex polygon fills
// (alternate rule), each item a call of its own on both sides. Coordinates
// come from one fixed seed. After the runs the program prints each work's
// time ratio, ours / cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <quorl/platform/gdi.h>

#include "summary_reporter.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLines = 100000;
constexpr int kCubics = 10000;
constexpr int kPolygons = 10000;
constexpr int kPolygonVertices = 20;

std::vector<POINT> random_points(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
  std::vector<POINT> pts(n);
  for (POINT& p : pts) p = POINT{x(rng), y(rng)};
  return pts;
}

const std::vector<POINT>& line_points() {
  static const std::vector<POINT> pts = random_points(2 * kLines, 1);
  return pts;
}
const std::vector<POINT>& cubic_points() {
  static const std::vector<POINT> pts = random_points(4 * kCubics, 2);
  return pts;
}
const std::vector<POINT>& polygon_points() {
  static const std::vector<POINT> pts = random_points(kPolygonVertices * kPolygons, 3);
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
    m_old = SelectObject(m_dc, m_bitmap);
    m_pen = CreatePen(PS_SOLID, 0, RGB(20, 40, 200));
    m_brush = CreateSolidBrush(RGB(200, 40, 20));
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
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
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
  cairo_t* cr() const { return m_cr; }
  void Flush() const { cairo_surface_flush(m_surface); }

 private:
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

// Pixel centres are at half coordinates in cairo.
double centre(LONG v) { return v + 0.5; }

// Times `count` drawing calls per iteration; cairo's surface is flushed
// so that its work is done inside the timing.
template <class Draw>
void run_batch(benchmark::State& state, int count, Draw draw, const CairoCanvas* cairo = nullptr) {
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) draw(i);
    if (cairo) cairo->Flush();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_Lines_Quorl(benchmark::State& state) {
  QuorlCanvas canvas;
  const std::vector<POINT>& p = line_points();
  run_batch(state, kLines, [&](int i) {
    MoveToEx(canvas.dc(), p[2 * i].x, p[2 * i].y, nullptr);
    LineTo(canvas.dc(), p[2 * i + 1].x, p[2 * i + 1].y);
  });
}

void BM_Lines_Cairo(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 200 / 255.0, 40 / 255.0, 20 / 255.0);
  const std::vector<POINT>& p = line_points();
  run_batch(
      state, kLines,
      [&](int i) {
        cairo_move_to(cr, centre(p[2 * i].x), centre(p[2 * i].y));
        cairo_line_to(cr, centre(p[2 * i + 1].x), centre(p[2 * i + 1].y));
        cairo_stroke(cr);
      },
      &canvas);
}

void BM_Cubics_Quorl(benchmark::State& state) {
  QuorlCanvas canvas;
  const std::vector<POINT>& p = cubic_points();
  run_batch(state, kCubics, [&](int i) { PolyBezier(canvas.dc(), &p[4 * i], 4); });
}

void BM_Cubics_Cairo(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 200 / 255.0, 40 / 255.0, 20 / 255.0);
  const std::vector<POINT>& p = cubic_points();
  run_batch(
      state, kCubics,
      [&](int i) {
        const POINT* q = &p[4 * i];
        cairo_move_to(cr, centre(q[0].x), centre(q[0].y));
        cairo_curve_to(cr, centre(q[1].x), centre(q[1].y), centre(q[2].x), centre(q[2].y),
                       centre(q[3].x), centre(q[3].y));
        cairo_stroke(cr);
      },
      &canvas);
}

void BM_PolygonFills_Quorl(benchmark::State& state) {
  QuorlCanvas canvas;
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  const std::vector<POINT>& p = polygon_points();
  run_batch(state, kPolygons,
            [&](int i) { Polygon(canvas.dc(), &p[kPolygonVertices * i], kPolygonVertices); });
}

void BM_PolygonFills_Cairo(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 20 / 255.0, 40 / 255.0, 200 / 255.0);
  const std::vector<POINT>& p = polygon_points();
  run_batch(
      state, kPolygons,
      [&](int i) {
        // Vertices at whole coordinates: both sides fill the pixels whose
        // centres lie inside.
        const POINT* q = &p[kPolygonVertices * i];
        cairo_move_to(cr, q[0].x, q[0].y);
        for (int k = 1; k < kPolygonVertices; ++k) cairo_line_to(cr, q[k].x, q[k].y);
        cairo_close_path(cr);
        cairo_fill(cr);
      },
      &canvas);
}

BENCHMARK(BM_Lines_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubics_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubics_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFills_Quorl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFills_Cairo)->Unit(benchmark::kMillisecond);

// Each work's ratio ours / cairo.
void print_ratios(const SummaryReporter& r) {
  std::printf("\nours / cairo (antialiasing off), lower is better:\n");
  for (const char* work : {"Lines", "Cubics", "PolygonFills"}) {
    const double ours = r.Seconds(std::string(work) + "_Quorl"),
                 theirs = r.Seconds(std::string(work) + "_Cairo");
    if (ours > 0 && theirs > 0) std::printf("  %-13s %.3f\n", work, ours / theirs);
  }
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, print_ratios); }
