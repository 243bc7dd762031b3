// How fast are the cubic Bezier segment's intersection with another
// segment, its point evaluation and its split at 0.5, next to lib2geom's,
// and how many crossings does each intersection find?
//
// One fixed, seeded set of 1,000 pairs of cubic segments in a 1000-unit
// square, each pair crossing at least once (as lib2geom sees it). Side by
// side in one run:
//   Intersect  LBezier::Intersect(other, points) against
//              Geom::find_intersections on the two D2<Bezier>;
//   Point      1,000,000 evaluations LBezier::GetPt(t) against
//              Geom::CubicBezier::pointAt(t);
//   Split      LBezier::Split(first, second, 0.5) against
//              Geom::CubicBezier::subdivide(0.5), once per segment.
// The summary prints the time per pair (per evaluation, per split), the
// ratio ours / lib2geom, and how many crossings each finds and how many of
// them the other one finds within 0.5 units; then ours and lib2geom run in
// turn seven times for each work and the per-pair ratios give the summary
// rows.
#include <quorl/geometry/LBezier.h>

#include <2geom/basic-intersection.h>
#include <2geom/bezier-curve.h>
#include <benchmark/benchmark.h>

#include "paired_runs.h"
#include "summary_reporter.h"

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPairs = 1000;
constexpr double kSquare = 1000.0;
constexpr int kEvaluations = 1000000;
constexpr double kMatchDistance = 0.5;

struct Pair {
  LBezier ours[2];
  Geom::CubicBezier theirs[2];
};

Geom::CubicBezier to_2geom(const LBezier& b) {
  return Geom::CubicBezier(
      Geom::Point(b.m_ptCtrl[0].x, b.m_ptCtrl[0].y), Geom::Point(b.m_ptCtrl[1].x, b.m_ptCtrl[1].y),
      Geom::Point(b.m_ptCtrl[2].x, b.m_ptCtrl[2].y), Geom::Point(b.m_ptCtrl[3].x, b.m_ptCtrl[3].y));
}

std::vector<std::pair<double, double>> lib2geom_crossings(const Pair& p) {
  std::vector<std::pair<double, double>> xs;
  Geom::find_intersections(xs, p.theirs[0].fragment(), p.theirs[1].fragment());
  return xs;
}

const std::vector<Pair>& pairs() {
  static const std::vector<Pair> set = [] {
    std::vector<Pair> v;
    v.reserve(kPairs);
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> c(0, kSquare);
    while (static_cast<int>(v.size()) < kPairs) {
      Pair p;
      for (LBezier& b : p.ours) {
        b = LBezier(LPoint(c(rng), c(rng)), LPoint(c(rng), c(rng)), LPoint(c(rng), c(rng)),
                    LPoint(c(rng), c(rng)));
        b.Build();
      }
      for (int i = 0; i < 2; ++i) p.theirs[i] = to_2geom(p.ours[i]);
      if (lib2geom_crossings(p).empty()) continue;
      // A copied segment keeps its control points only: build it in place.
      v.push_back(p);
      for (LBezier& b : v.back().ours) b.Build();
    }
    return v;
  }();
  return set;
}

void BM_IntersectOurs(benchmark::State& state) {
  const auto& set = pairs();
  LPoint pts[LBezier::kMaxCrossings];
  for (auto _ : state)
    for (const Pair& p : set) benchmark::DoNotOptimize(p.ours[0].Intersect(p.ours[1], pts));
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_IntersectLib2geom(benchmark::State& state) {
  const auto& set = pairs();
  for (auto _ : state)
    for (const Pair& p : set) benchmark::DoNotOptimize(lib2geom_crossings(p));
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_PointOurs(benchmark::State& state) {
  const auto& set = pairs();
  for (auto _ : state)
    for (int i = 0; i < kEvaluations; ++i)
      benchmark::DoNotOptimize(set[i % kPairs].ours[0].GetPt((i % 997) / 997.0));
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_PointLib2geom(benchmark::State& state) {
  const auto& set = pairs();
  for (auto _ : state)
    for (int i = 0; i < kEvaluations; ++i)
      benchmark::DoNotOptimize(set[i % kPairs].theirs[0].pointAt((i % 997) / 997.0));
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_SplitOurs(benchmark::State& state) {
  const auto& set = pairs();
  LBezier first, second;
  for (auto _ : state)
    for (const Pair& p : set) {
      p.ours[0].Split(first, second, 0.5);
      benchmark::DoNotOptimize(first.m_ptCtrl[3].x);
      benchmark::DoNotOptimize(second.m_ptCtrl[1].y);
    }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_SplitLib2geom(benchmark::State& state) {
  const auto& set = pairs();
  for (auto _ : state)
    for (const Pair& p : set) benchmark::DoNotOptimize(p.theirs[0].subdivide(0.5));
  state.SetItemsProcessed(state.iterations() * kPairs);
}

BENCHMARK(BM_IntersectOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntersectLib2geom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointLib2geom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitLib2geom)->Unit(benchmark::kMicrosecond);

// How many crossings each side finds, and how many of those the other
// side finds within kMatchDistance.
void print_crossings() {
  long ours = 0, theirs = 0, oursMatched = 0, theirsMatched = 0;
  LPoint pts[LBezier::kMaxCrossings];
  for (const Pair& p : pairs()) {
    const int n = p.ours[0].Intersect(p.ours[1], pts);
    std::vector<Geom::Point> found;
    for (const auto& x : lib2geom_crossings(p)) found.push_back(p.theirs[0].pointAt(x.first));
    ours += n;
    theirs += static_cast<long>(found.size());
    for (int i = 0; i < n; ++i)
      for (const Geom::Point& f : found)
        if (Geom::distance(f, Geom::Point(pts[i].x, pts[i].y)) <= kMatchDistance) {
          ++oursMatched;
          break;
        }
    for (const Geom::Point& f : found)
      for (int i = 0; i < n; ++i)
        if (Geom::distance(f, Geom::Point(pts[i].x, pts[i].y)) <= kMatchDistance) {
          ++theirsMatched;
          break;
        }
  }
  std::printf("\nCrossings on the %d pairs (matched: the other side has one within %.1f units)\n",
              kPairs, kMatchDistance);
  std::printf("  lib2geom: %ld crossings, %ld of them found by ours\n", theirs, theirsMatched);
  std::printf("  ours:     %ld points,    %ld of them found by lib2geom\n", ours, oursMatched);
}

// Time per item (pair, evaluation, split), ours against lib2geom.
void print_summary(const SummaryReporter& r) {
  const auto row = [&](const char* what, const char* unit, double scale, const std::string& key,
                       const char* aim) {
    const double ours = r.SecondsPerItem(key + "Ours"), theirs = r.SecondsPerItem(key + "Lib2geom");
    std::printf("%-22s %10.3f %10.3f %8.2f   %s\n", what, ours * scale, theirs * scale,
                theirs > 0 ? ours / theirs : 0.0, aim);
    (void)unit;
  };
  std::printf("\n%-22s %10s %10s %8s   %s\n", "per item (us)", "ours", "lib2geom", "ratio", "aim");
  row("intersection, per pair", "us", 1e6, "Intersect", "<= 1.0");
  row("point at t", "us", 1e6, "Point", "<= 1.0");
  row("split at 0.5", "us", 1e6, "Split", "<= 0.2");

  using quorl::bench::MeasurePairs;
  using quorl::bench::PrintSummary;
  using quorl::bench::Timed;
  const auto& set = pairs();
  LPoint pts[LBezier::kMaxCrossings];
  const auto intersect =
      MeasurePairs(Timed([&] {
                     for (const Pair& p : set)
                       benchmark::DoNotOptimize(p.ours[0].Intersect(p.ours[1], pts));
                   }),
                   Timed([&] {
                     for (const Pair& p : set) benchmark::DoNotOptimize(lib2geom_crossings(p));
                   }));
  PrintSummary("Bezier intersection, 1,000 seeded pairs / lib2geom", intersect, "<= 1.0");
  const auto point = MeasurePairs(
      Timed([&] {
        for (int i = 0; i < kPairs * 100; ++i)
          benchmark::DoNotOptimize(set[i % kPairs].ours[0].GetPt((i % 997) / 997.0));
      }),
      Timed([&] {
        for (int i = 0; i < kPairs * 100; ++i)
          benchmark::DoNotOptimize(set[i % kPairs].theirs[0].pointAt((i % 997) / 997.0));
      }));
  PrintSummary("Bezier point at t / lib2geom", point, "<= 1.0");
  LBezier first, second;
  const auto split = MeasurePairs(Timed([&] {
                                    for (const Pair& p : set) {
                                      p.ours[0].Split(first, second, 0.5);
                                      benchmark::DoNotOptimize(first.m_ptCtrl[3].x);
                                      benchmark::DoNotOptimize(second.m_ptCtrl[1].y);
                                    }
                                  }),
                                  Timed([&] {
                                    for (const Pair& p : set)
                                      benchmark::DoNotOptimize(p.theirs[0].subdivide(0.5));
                                  }));
  PrintSummary("Bezier split at 0.5, both halves / lib2geom", split, "<= 0.2");
}

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithSummary(argc, argv, [](const SummaryReporter& r) {
    print_summary(r);
    print_crossings();
  });
}
