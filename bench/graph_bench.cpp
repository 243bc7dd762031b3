// How do the layer's point and curve hit tests grow with the number of
// objects, and what does the curve test's quick box save over asking each
// curve's value object?
//
// Layers of 100, 10,000 and 100,000 points (for IsOnPoint) and curves (for
// IsOnLine: straight lines, arcs and Beziers in equal shares) on a jittered
// lattice, so the density stays the same at every size; 512 seeded cursor
// positions over the same area, tolerance 3. Most cursors hit nothing, so
// a query looks at every object: the answer (the last object added that is
// hit) can be any of them, and any of them may have been moved by the host
// since the last query. Per query, side by side in one run:
//   IsOnPoint       the layer's point hit test;
//   ReferencePoint  the scan from the last point measuring each distance
//                   (the reference of IsOnPoint);
//   IsOnLine        the layer's curve hit test;
//   ReferenceLine   the scan from the last curve building each curve's
//                   segment, arc or Bezier and asking it (the reference).
// The summary prints the time per query, the growth from 100 objects and
// the speed-up of IsOnLine over the reference; then each hit test and its
// reference run in turn seven times at 100,000 objects and the per-pair
// ratios give the summary rows.
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>

#include <support/reference_hit_tests.h>

#include "paired_runs.h"
#include "summary_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr double kSpacing = 20.0;  // lattice step, drawing units
constexpr double kTolerance = 3.0;
constexpr int kCursors = 512;

struct Scene {
  LLayer layer;
  std::vector<LPoint> cursors;
};

// n objects of one kind on a jittered lattice and the cursors over it.
Scene& scene(bool curves, int n) {
  static std::map<std::pair<bool, int>, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& s = scenes[{curves, n}];
  if (s) return *s;
  s = std::make_unique<Scene>();
  std::mt19937 rng(7654321u + static_cast<unsigned>(n) + (curves ? 1u : 0u));
  std::uniform_real_distribution<double> jitter(0, kSpacing * 0.5), bend(-6, 6);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    const double x = (i % perRow) * kSpacing + jitter(rng);
    const double y = (i / perRow) * kSpacing + jitter(rng);
    auto* a = new LPoint(&s->layer, x, y, 0.0);
    if (!curves) continue;
    auto* b = new LPoint(&s->layer, x + 8 + jitter(rng), y + bend(rng), 0.0);
    auto* c = new LCurve(&s->layer, i % 3);
    c->SetStartPoint(a);
    c->SetEndPoint(b);
    c->m_szStartOffset = i % 3 == 1 ? LSize(bend(rng), 0, 0) : LSize(3, bend(rng), 0);
    c->m_szEndOffset = LSize(-3, bend(rng), 0);
  }
  const double extent = perRow * kSpacing;
  std::uniform_real_distribution<double> over(0, extent);
  for (int i = 0; i < kCursors; ++i) s->cursors.emplace_back(over(rng), over(rng));
  return *s;
}

template <class Query>
void run(benchmark::State& state, bool curves, Query query) {
  const int n = static_cast<int>(state.range(0));
  Scene& s = scene(curves, n);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const void* hit = query(s.layer, s.cursors[i++ % s.cursors.size()]);
    hits += hit != nullptr;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
  state.SetItemsProcessed(static_cast<int64_t>(i));
}

void BM_IsOnPoint(benchmark::State& state) {
  run(state, false,
      [](LLayer& l, const LPoint& p) -> const void* { return l.IsOnPoint(p, kTolerance); });
}
void BM_ReferencePoint(benchmark::State& state) {
  run(state, false, [](LLayer& l, const LPoint& p) -> const void* {
    return quorl::test::ReferenceIsOnPoint(l, p, kTolerance);
  });
}
void BM_IsOnLine(benchmark::State& state) {
  run(state, true,
      [](LLayer& l, const LPoint& p) -> const void* { return l.IsOnLine(p, kTolerance); });
}
void BM_ReferenceLine(benchmark::State& state) {
  run(state, true, [](LLayer& l, const LPoint& p) -> const void* {
    return quorl::test::ReferenceIsOnLine(l, p, kTolerance);
  });
}

BENCHMARK(BM_IsOnPoint)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReferencePoint)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_IsOnLine)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReferenceLine)->Arg(100)->Arg(10000)->Arg(100000);

void print_summary(const SummaryReporter& r) {
  std::printf("\nTime per query (microseconds)\n");
  std::printf("%10s %12s %12s %14s %16s\n", "objects", "IsOnPoint", "IsOnLine", "ReferenceLine",
              "reference/line");
  for (int n : {100, 10000, 100000}) {
    const double point = r.Seconds("IsOnPoint", n), line = r.Seconds("IsOnLine", n);
    const double ref = r.Seconds("ReferenceLine", n);
    std::printf("%10d %12.3f %12.3f %14.3f %16.1f\n", n, point * 1e6, line * 1e6, ref * 1e6,
                line > 0 ? ref / line : 0.0);
  }
  for (const char* kind : {"IsOnPoint", "IsOnLine", "ReferenceLine"}) {
    const double base = r.Seconds(kind, 100);
    if (base > 0)
      std::printf(
          "%s growth from 100 objects: x%.0f at 10,000, x%.0f at 100,000 (a scan of every "
          "object: x100 and x1000)\n",
          kind, r.Seconds(kind, 10000) / base, r.Seconds(kind, 100000) / base);
  }

  using quorl::bench::MeasurePairs;
  using quorl::bench::PrintSummary;
  using quorl::bench::Timed;
  const auto queries = [](bool curves, const void* (*query)(LLayer&, const LPoint&)) {
    return [curves, query, next = std::size_t{0}]() mutable {
      Scene& sc = scene(curves, 100000);
      benchmark::DoNotOptimize(query(sc.layer, sc.cursors[next++ % sc.cursors.size()]));
    };
  };
  const void* (*const point)(LLayer&, const LPoint&) =
      [](LLayer& l, const LPoint& p) -> const void* { return l.IsOnPoint(p, kTolerance); };
  const void* (*const refPoint)(LLayer&, const LPoint&) = [](LLayer& l,
                                                             const LPoint& p) -> const void* {
    return quorl::test::ReferenceIsOnPoint(l, p, kTolerance);
  };
  const void* (*const line)(LLayer&, const LPoint&) =
      [](LLayer& l, const LPoint& p) -> const void* { return l.IsOnLine(p, kTolerance); };
  const void* (*const refLine)(LLayer&, const LPoint&) = [](LLayer& l,
                                                            const LPoint& p) -> const void* {
    return quorl::test::ReferenceIsOnLine(l, p, kTolerance);
  };
  PrintSummary("IsOnPoint / reference scan, 100k points",
               MeasurePairs(Timed(queries(false, point)), Timed(queries(false, refPoint))), "< 1");
  PrintSummary("IsOnLine / reference scan, 100k curves",
               MeasurePairs(Timed(queries(true, line)), Timed(queries(true, refLine))), "< 1");
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, print_summary); }
