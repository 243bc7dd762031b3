// How does LLayer::IsOnRgn grow with the number of regions, and what does
// the region's cache and the layer's grid save over a plain scan of
// uncached PtInRgn (a GDI path and region per test)?
//
// Layers of 100, 10,000 and 100,000 regions, small squares and Bezier blobs
// on a jittered lattice over the plane; 512 seeded cursor positions over the
// same area. Per query, side by side in one run:
//   IsOnRgn        the layer's hit test (grid of cached device boxes);
//   CachedScan     the scan from the last region calling PtInRgn (cached);
//   PlainScan      the scan from the last region building the path and the
//                  device region for every test (the reference).
// The summary prints the time per query, the growth from 100 regions and
// the speed-up over the plain scan; then the same comparisons run in turn
// (at least five pairs) and their per-pair ratios give the summary rows.
#include "paired_runs.h"
#include "region_fixture.h"
#include "summary_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kSpacing = 40.0;  // lattice step, drawing units
constexpr int kCursors = 512;

struct Scene {
  Drawing drawing;
  std::vector<LPoint> cursors;
  double extent = 0;
};

Scene& scene(int n) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& s = scenes[n];
  if (s) return *s;
  s = std::make_unique<Scene>();
  std::mt19937 rng(1234567u + static_cast<unsigned>(n));
  std::uniform_real_distribution<double> jitter(0, kSpacing * 0.5), side(8, kSpacing * 0.6);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  s->extent = perRow * kSpacing;
  for (int i = 0; i < n; ++i) {
    const double x = (i % perRow) * kSpacing + jitter(rng);
    const double y = (i / perRow) * kSpacing + jitter(rng);
    s->drawing.Shape(x, y, side(rng), i % 2 == 1);
  }
  std::uniform_real_distribution<double> over(0, s->extent);
  for (int i = 0; i < kCursors; ++i) s->cursors.emplace_back(over(rng), over(rng));
  // The first query builds every region's cache and the grid; it is not
  // what a mouse move costs, so it is paid here.
  s->drawing.layer.IsOnRgn(s->cursors[0], 1);
  return *s;
}

LRgn* cached_scan(LLayer& layer, const LPoint& pt) {
  for (int i = layer.m_aRgns.GetSize() - 1; i >= 0; --i) {
    LRgn* r = layer.m_aRgns[i];
    if ((r->m_dwType & 1) && r->PtInRgn(pt)) return r;
  }
  return nullptr;
}

template <class Query>
void run(benchmark::State& state, Query query) {
  const int n = static_cast<int>(state.range(0));
  Scene& s = scene(n);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    LRgn* r = query(s.drawing.layer, s.cursors[i++ % s.cursors.size()]);
    hits += r != nullptr;
    benchmark::DoNotOptimize(r);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
  state.SetItemsProcessed(static_cast<int64_t>(i));
}

void BM_IsOnRgn(benchmark::State& state) {
  run(state, [](LLayer& l, const LPoint& p) { return l.IsOnRgn(p, 1); });
}
void BM_CachedScan(benchmark::State& state) {
  run(state, [](LLayer& l, const LPoint& p) { return cached_scan(l, p); });
}
void BM_PlainScan(benchmark::State& state) {
  run(state, [](LLayer& l, const LPoint& p) { return PlainIsOnRgn(l, p, 1); });
}

BENCHMARK(BM_IsOnRgn)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_CachedScan)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainScan)->Arg(100)->Arg(10000);
BENCHMARK(BM_PlainScan)->Arg(100000)->Iterations(4);

void print_summary(const SummaryReporter& r) {
  const auto at = [&](const char* kind, int n) { return r.Seconds(kind, n); };
  std::printf("\nTime per query (microseconds)\n");
  std::printf("%10s %14s %14s %14s %12s\n", "regions", "IsOnRgn", "CachedScan", "PlainScan",
              "plain/IsOnRgn");
  for (int n : {100, 10000, 100000}) {
    const double idx = at("IsOnRgn", n), cached = at("CachedScan", n), plain = at("PlainScan", n);
    std::printf("%10d %14.3f %14.3f %14.1f %12.0f\n", n, idx * 1e6, cached * 1e6, plain * 1e6,
                idx > 0 ? plain / idx : 0.0);
  }
  const double base = at("IsOnRgn", 100);
  if (base > 0)
    std::printf(
        "IsOnRgn growth from 100 regions: x%.1f at 10,000, x%.1f at 100,000 "
        "(aim: at most x30 at 100,000)\n",
        at("IsOnRgn", 10000) / base, at("IsOnRgn", 100000) / base);
  const double idx = at("IsOnRgn", 100000);
  if (idx > 0)
    std::printf(
        "IsOnRgn at 100,000 regions: %.0f times faster than the plain scan "
        "(aim: at least 50)\n",
        at("PlainScan", 100000) / idx);

  using quorl::bench::MeasurePairs;
  using quorl::bench::PrintSummary;
  using quorl::bench::Timed;
  // Each trial asks for the next cursors of its scene in turn.
  const auto queries = [](int n, LRgn* (*query)(LLayer&, const LPoint&)) {
    return [n, query, next = std::size_t{0}]() mutable {
      Scene& sc = scene(n);
      benchmark::DoNotOptimize(query(sc.drawing.layer, sc.cursors[next++ % sc.cursors.size()]));
    };
  };
  LRgn* (*const indexed)(LLayer&, const LPoint&) = [](LLayer& l, const LPoint& p) {
    return l.IsOnRgn(p, 1);
  };
  LRgn* (*const plain)(LLayer&, const LPoint&) = [](LLayer& l, const LPoint& p) {
    return PlainIsOnRgn(l, p, 1);
  };
  const auto growth =
      MeasurePairs(Timed(queries(100000, indexed), 0.1), Timed(queries(100, indexed), 0.1));
  std::printf("IsOnRgn 100,000 / 100 regions, paired: %.2f (%.2f-%.2f)\n", growth.median,
              growth.low, growth.high);
  PrintSummary("IsOnRgn 100k / 100 regions", growth, "<= 30");
  // The plain scan is the "ours" of the pair, so the ratio is the speed-up.
  const auto speedup =
      MeasurePairs(Timed(queries(100000, plain), 0.0), Timed(queries(100000, indexed), 0.1), 5);
  std::printf("plain scan / IsOnRgn at 100,000 regions, paired: %.0f (%.0f-%.0f)\n", speedup.median,
              speedup.low, speedup.high);
  PrintSummary("plain PtInRgn scan / IsOnRgn, 100k regions", speedup, ">= 50");
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, print_summary); }
