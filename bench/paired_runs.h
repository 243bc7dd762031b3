// Paired timing of a piece of work against its reference: the two run in
// turn, several times, and each pair gives one ratio (ours / reference).
// The host changes its clock speed from second to second, so only ratios
// taken close together in time say something; their median and spread are
// what a benchmark reports. Summary lines start with "summary|" so that
// scripts/bench.sh can gather them into one table.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace quorl::bench {

// Repetitions of each pair; the median of fewer says little.
constexpr int kPairs = 7;

struct RatioSpread {
  double median = 0;
  double low = 0;          // smallest per-pair ratio
  double high = 0;         // largest per-pair ratio
  double oursSeconds = 0;  // median time of one run of ours
  double refSeconds = 0;   // median time of one run of the reference
};

inline double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Seconds one call of work takes: the calls are repeated until they fill
// at least minSeconds, so that short work is not lost in the clock's grain.
template <class Work>
double seconds_per_call(Work& work, double minSeconds) {
  using Clock = std::chrono::steady_clock;
  int calls = 0;
  const Clock::time_point start = Clock::now();
  double elapsed = 0;
  do {
    work();
    ++calls;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < minSeconds);
  return elapsed / calls;
}

// A trial that times plain work by seconds_per_call.
template <class Work>
auto Timed(Work work, double minSeconds = 0.05) {
  return [work, minSeconds]() mutable { return seconds_per_call(work, minSeconds); };
}

// Runs the trials of ours and of the reference in turn (each returns the
// seconds it measured), alternating which goes first, and returns the
// spread of the per-pair ratios ours / reference.
template <class OursTrial, class ReferenceTrial>
RatioSpread MeasurePairs(OursTrial ours, ReferenceTrial reference, int pairs = kPairs) {
  std::vector<double> ratios, oursTimes, refTimes;
  for (int i = 0; i < pairs; ++i) {
    double o, r;
    if (i % 2 == 0) {
      o = ours();
      r = reference();
    } else {
      r = reference();
      o = ours();
    }
    oursTimes.push_back(o);
    refTimes.push_back(r);
    ratios.push_back(r > 0 ? o / r : 0);
  }
  RatioSpread s;
  s.median = median_of(ratios);
  s.low = *std::min_element(ratios.begin(), ratios.end());
  s.high = *std::max_element(ratios.begin(), ratios.end());
  s.oursSeconds = median_of(oursTimes);
  s.refSeconds = median_of(refTimes);
  return s;
}

// One row of the closing table: the work, the ratio's median and spread,
// and the aim it is held against.
inline void PrintSummary(const std::string& work, const RatioSpread& s, const std::string& aim) {
  std::printf("summary|%s|%.4g|%.4g-%.4g|%s\n", work.c_str(), s.median, s.low, s.high, aim.c_str());
  std::fflush(stdout);
}

}  // namespace quorl::bench
