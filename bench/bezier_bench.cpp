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
// ratio ours / lib2geom; then ours and lib2geom run in turn seven times for
// each work and the per-pair ratios give the summary rows; last, the
// crossings of the two sides by category (see print_crossings).
#include <quorl/geometry/LBezier.h>

#include <2geom/basic-intersection.h>
#include <2geom/bezier-curve.h>
#include <benchmark/benchmark.h>

#include "paired_runs.h"
#include "summary_reporter.h"

#include <algorithm>
#include <cstdio>
#include <limits>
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

// How the crossings of the two sides compare, point by point. Ours keeps
// every leaf of its subdivision that lies more than the merge distance from
// the last point kept, so one crossing may give several points; lib2geom
// gives one per crossing. Each point of ours falls in one category:
//   matched     lib2geom has a crossing within kMatchDistance;
//   same        lib2geom has a crossing within kSameCrossing (more points
//               of that one crossing, beyond the merge distance);
//   near pass   no lib2geom crossing that close, but the point lies within
//               kNearPass of the other curve (the curves touch or pass
//               close; lib2geom reports no crossing there);
//   away        farther than kNearPass from the other curve.
// Each crossing of lib2geom likewise: matched, only near a point of ours
// (within kSameCrossing), or with no point of ours within kSameCrossing.
constexpr double kSameCrossing = 4.0;
constexpr double kNearPass = 1.5;

struct CrossingTally {
  long ours = 0, matched = 0, same = 0, nearPass = 0, away = 0;
  long theirs = 0, theirsMatched = 0, theirsNear = 0, theirsMissed = 0, theirsRepeated = 0;
};

double nearest(const Geom::Point& q, const std::vector<Geom::Point>& set) {
  double best = std::numeric_limits<double>::infinity();
  for (const Geom::Point& f : set) best = std::min(best, Geom::distance(f, q));
  return best;
}

CrossingTally tally_crossings() {
  CrossingTally t;
  LPoint pts[LBezier::kMaxCrossings];
  for (const Pair& p : pairs()) {
    const int n = p.ours[0].Intersect(p.ours[1], pts);
    std::vector<Geom::Point> ours, theirs;
    for (int i = 0; i < n; ++i) ours.emplace_back(pts[i].x, pts[i].y);
    for (const auto& x : lib2geom_crossings(p)) theirs.push_back(p.theirs[0].pointAt(x.first));
    t.ours += n;
    for (const Geom::Point& q : ours) {
      const double d = nearest(q, theirs);
      if (d <= kMatchDistance) {
        ++t.matched;
      } else if (d <= kSameCrossing) {
        ++t.same;
      } else {
        const Geom::Point onOther = p.theirs[1].pointAt(p.theirs[1].nearestTime(q));
        ++(Geom::distance(q, onOther) <= kNearPass ? t.nearPass : t.away);
      }
    }
    t.theirs += static_cast<long>(theirs.size());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
      const std::vector<Geom::Point> before(theirs.begin(), theirs.begin() + i);
      if (nearest(theirs[i], before) <= kMatchDistance) ++t.theirsRepeated;
      const double d = nearest(theirs[i], ours);
      ++(d <= kMatchDistance  ? t.theirsMatched
         : d <= kSameCrossing ? t.theirsNear
                              : t.theirsMissed);
    }
  }
  return t;
}

void print_crossings() {
  const CrossingTally t = tally_crossings();
  std::printf("\nCrossings on the %d pairs, by category (distances in drawing units)\n", kPairs);
  std::printf("  ours:     %ld points\n", t.ours);
  std::printf("    %6ld with a lib2geom crossing within %.1f\n", t.matched, kMatchDistance);
  std::printf("    %6ld more points of a lib2geom crossing (within %.1f of it)\n", t.same,
              kSameCrossing);
  std::printf("    %6ld where the curves pass within %.1f without a lib2geom crossing\n",
              t.nearPass, kNearPass);
  std::printf("    %6ld farther than %.1f from the other curve\n", t.away, kNearPass);
  std::printf("  lib2geom: %ld crossings (%ld repeat one within %.1f)\n", t.theirs,
              t.theirsRepeated, kMatchDistance);
  std::printf("    %6ld with a point of ours within %.1f\n", t.theirsMatched, kMatchDistance);
  std::printf("    %6ld with a point of ours only within %.1f\n", t.theirsNear, kSameCrossing);
  std::printf("    %6ld with no point of ours within %.1f\n", t.theirsMissed, kSameCrossing);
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
