// A console reporter that also keeps each run's time per iteration, and
// per item where the run counts items, by benchmark and argument
// ("BM_IsOnLine/10000" as {"IsOnLine", 10000}), so that a program can
// print a summary of ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      const std::size_t slash = name.find('/');
      const Key key{name.substr(3, slash == std::string::npos ? std::string::npos : slash - 3),
                    slash == std::string::npos ? 0 : std::stoi(name.substr(slash + 1))};
      m_seconds[key] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      m_repetitions[key].push_back(m_seconds[key]);
      const auto items = r.counters.find("items_per_second");
      if (items != r.counters.end() && items->second.value > 0)
        m_secondsPerItem[key] = 1 / items->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of BM_<kind>/<n> (n 0 without an argument), or 0
  // when it did not run.
  double Seconds(const std::string& kind, int n = 0) const { return Find(m_seconds, kind, n); }
  // Seconds per iteration of every repetition of BM_<kind>/<n>, in the
  // order they ran; empty when it did not run.
  std::vector<double> Repetitions(const std::string& kind, int n = 0) const {
    const auto it = m_repetitions.find({kind, n});
    return it == m_repetitions.end() ? std::vector<double>() : it->second;
  }
  // Seconds per item of a run that counts items, or 0.
  double SecondsPerItem(const std::string& kind, int n = 0) const {
    return Find(m_secondsPerItem, kind, n);
  }

 private:
  using Key = std::pair<std::string, int>;
  static double Find(const std::map<Key, double>& m, const std::string& kind, int n) {
    const auto it = m.find({kind, n});
    return it == m.end() ? 0.0 : it->second;
  }

  std::map<Key, double> m_seconds;
  std::map<Key, double> m_secondsPerItem;
  std::map<Key, std::vector<double>> m_repetitions;
};

// The median of a set of per-repetition ratios with its spread (lowest and
// highest); all 0 for an empty set.
struct RatioSpread {
  double median = 0, low = 0, high = 0;
};

inline RatioSpread SpreadOf(std::vector<double> ratios) {
  if (ratios.empty()) return {};
  std::sort(ratios.begin(), ratios.end());
  const std::size_t n = ratios.size();
  const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  return {median, ratios.front(), ratios.back()};
}

// The main of a benchmark program: runs the benchmarks the command line
// names through a SummaryReporter, then prints summarise's figures.
template <class Summarise>
int RunBenchmarksWithSummary(int argc, char** argv, Summarise summarise) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summarise(reporter);
  benchmark::Shutdown();
  return 0;
}
